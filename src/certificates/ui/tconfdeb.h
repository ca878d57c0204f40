// TConfDeb "Confirmare Debite": the register of debit receipt confirmations with its search, the add
// dialog (a taxpayer chooser with the confirmation panel) and "Stabileste numarul Confirmarii".
// Thin over certificates/confirmations.h.
#pragma once

#include "certificates/confirmations.h"
#include "cashregister/ui/selection_dialog.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::ui {
class TextRowsModel;
}

namespace lirma::certificates {

// "Stabileste numarul Confirmarii".
class TNrConfF : public QDialog {
    Q_OBJECT
public:
    // Keeps only a reference to the Confirmations it is given, so that object must outlive the
    // dialog; prepare and MemoreazaClick are ordinary public methods, not slots, and are called
    // directly.
    TNrConfF(Confirmations& confirmations, QWidget* parent = nullptr);
    void prepare();
    void MemoreazaClick();
    QLineEdit* NumberEdit() const { return number_; }

private:
    Confirmations& confirmations_;
    QLineEdit* number_;
};

// The add dialog: village, holder and the confirmation panel.
class TConfAddF : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    TConfAddF(Confirmations& confirmations, QWidget* parent = nullptr);
    void prepare(storage::Database& db);
    bool Ask(storage::Database& db);
    ConfirmationInput input() const;
    // The IDCONF added by the last accepted run.
    int64_t added() const { return added_; }
    // Dereferences numberDialog_ without a check, so the pointer must already hold the number
    // dialog when this is called.
    TNrConfF& numberDialog() { return *numberDialog_; }
    void ChangeNumberClick();

    QComboBox* Localitatea() const { return village_; }
    QComboBox* Titular() const { return holder_; }
    QLabel* NumberLabel() const { return number_; }
    QLineEdit* SumaEdit() const { return amount_; }
    QLineEdit* BorderouEdit() const { return dispatch_; }
    QLineEdit* AdresaNrEdit() const { return letter_; }
    QComboBox* CodClasificare() const { return account_; }
    QLineEdit* NumeDestinatar() const { return senderName_; }

protected:
    void acceptClicked() override;

private:
    void refillHolders();

    Confirmations& confirmations_;
    storage::Database* db_ = nullptr;
    // Starts at 0, which added() returns until an IDCONF is stored here.
    int64_t added_ = 0;
    // Owned by the add dialog through unique_ptr, so it is destroyed together with it.
    std::unique_ptr<TNrConfF> numberDialog_;
    QComboBox *village_, *holder_, *account_;
    QLabel* number_;
    QLineEdit *amount_, *dispatch_, *letter_, *senderName_, *senderPlace_, *senderAddress_;
    QDateEdit *date_, *dispatchDate_, *letterDate_;
};

class TConfDeb : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;
    explicit TConfDeb(core::Session& session, QWidget* parent = nullptr);
    ~TConfDeb() override;

    void Open();
    void Prepare();
    void setDialogRunner(DialogRunner runner);

    void AddClick();
    void DeleteClick();
    void PrintClick();
    // The search fields changed: the register filtered again.
    void applyFilter();

    // Returns a reference to rows_ itself, not a copy, so it follows any later change to that
    // vector.
    const std::vector<ConfirmRow>& shown() const { return rows_; }
    TConfAddF& addDialog() { return *addDialog_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* RolSearch() const { return rol_; }
    QLineEdit* NameSearch() const { return name_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* PrintButton() const { return print_; }

private:
    void reload(std::optional<int64_t> select);

    core::Session& session_;
    // TConfAddF takes a Confirmations reference. Declared before addDialog_, this member is
    // constructed first and destroyed last, so reordering the two would destroy it while the add
    // dialog still exists.
    Confirmations confirmations_;
    DialogRunner runDialog_;
    std::unique_ptr<TConfAddF> addDialog_;
    std::vector<ConfirmRow> rows_;
    ui::TextRowsModel* model_;
    QTableView* grid_;
    QLineEdit *rol_, *name_;
    QPushButton *add_, *delete_, *print_, *close_;
};

} // namespace lirma::certificates
