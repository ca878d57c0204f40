// TFIstoricChit: the documents stored for one taxpayer (or for the payments without debit), with
// their lines, and what can be done to one of them (reprint, modify, cancel, delete a cancelled
// one); TFModiChit "Modificare", the dialog that changes a document's date, series and number.
// The work is done by ReceiptCancellation; the windows only show it.
#pragma once

#include "collections/cancellation.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::ui {
class TextRowsModel;
}
namespace lirma::core {
class Session;
}

namespace lirma::collections {

// What the history and the cancelled list work with. The user is the current one of the run.
struct CancellationContext {
    storage::Database* db = nullptr;
    const db::Settings* settings = nullptr;
    core::ActivityLog* log = nullptr;
    std::function<void(int64_t idchit)> printReceipt; // "Listeaza chitanta"
    QString unitName;                                 // "U.A.T.", heading the printed list
    int fiscalYear = base::edition::FiscalYear;
    QDate today; // the session's day: what the date of a receipt without one is changed from

    // The session's tables, settings, log, unit name, fiscal year and day (printReceipt stays unset).
    static CancellationContext Of(core::Session& session);
};

class TFModiChit : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TFModiChit(QWidget* parent = nullptr);

    // The receipt's date (`today` when it has none), series and number.
    void Load(const QDate& date, const QString& series, int64_t number, const QDate& today);
    // True when "Modifica" accepted the fields.
    bool ShowDialog();
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    ReceiptChange change() const;

    void ModificaClick();

    QDateEdit* DinData() const { return date_; }
    QLineEdit* Seria() const { return series_; }
    QLineEdit* Numarul() const { return number_; }
    QPushButton* ModificaButton() const { return modify_; }
    QPushButton* InchideButton() const { return close_; }

private:
    QDateEdit* date_;
    QLineEdit* series_;
    QLineEdit* number_;
    QPushButton* modify_;
    QPushButton* close_;
    DialogRunner runDialog_;
};

class TFIstoricChit : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TFIstoricChit(QWidget* parent = nullptr);
    ~TFIstoricChit() override;

    // The window of the run, made on first use.
    static TFIstoricChit& Shared();

    void use(const CancellationContext& context);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // Fills the lists for the scope and shows the window modally; true when a document was cancelled.
    bool ShowHistory(const QString& title, const HistoryScope& scope, bool mayModify);
    // The part of ShowHistory before the modal run.
    void Prepare(const QString& title, const HistoryScope& scope, bool mayModify);
    bool cancelledSomething() const { return cancelled_; }

    // Reads the documents again and selects `idchit` (the last document when it is gone or 0).
    void Refresh(int64_t idchit = 0);
    void SelectDocument(int64_t idchit);
    // The selected document; nullptr when none.
    const HistoryDocument* selected() const;
    const std::vector<HistoryDocument>& shownDocuments() const { return shown_; }

    void ModificaClick();
    void AnuleazaClick();
    void ListeazaClick();
    void StergeClick();
    void FilterChanged();

    QLabel* titleLine() const { return title_; }
    QTableView* Documents() const { return documents_; }
    QTableView* Content() const { return content_; }
    QComboBox* Platitor() const { return payer_; }
    QComboBox* Casier() const { return cashier_; }
    QPushButton* ModificaButton() const { return modify_; }
    QPushButton* AnuleazaButton() const { return cancel_; }
    QPushButton* ListeazaButton() const { return print_; }
    QPushButton* StergeButton() const { return delete_; }
    TFModiChit& modiChit() { return *modi_; }

private:
    void fillFilters();
    void showDocuments(int64_t select);
    void selectionChanged();
    void updateButtons();
    Actor actor() const;
    ReceiptCancellation cancellation() const;
    void showRefusal(const DocumentResult& r);

    CancellationContext ctx_;
    HistoryScope scope_;
    bool mayModify_ = false;
    bool cancelled_ = false;
    bool printing_ = false;
    std::vector<StoredReceiptRow> rows_;
    std::vector<HistoryDocument> documents_all_;
    std::vector<HistoryDocument> shown_;

    QLabel* title_;
    QComboBox* payer_;
    QComboBox* cashier_;
    QTableView* documents_;
    QTableView* content_;
    ui::TextRowsModel* documentModel_;
    ui::TextRowsModel* contentModel_;
    QPushButton* modify_;
    QPushButton* cancel_;
    QPushButton* print_;
    QPushButton* delete_;
    QPushButton* close_;
    TFModiChit* modi_;
    DialogRunner runDialog_;
};

// The history of a taxpayer ("<name> - Istoric chitante.") or, for nullopt, of the payments without
// debit ("FARA DEBIT - Istoric chitante."). A cashier may not modify; without debit neither may
// anybody while the year is locked. True when a document was cancelled: the caller recomputes.
bool ShowReceiptHistory(const CancellationContext& ctx, const HistoryScope& idgos);
// The title of that window.
QString ReceiptHistoryTitle(storage::Database& db, const HistoryScope& idgos);

} // namespace lirma::collections
