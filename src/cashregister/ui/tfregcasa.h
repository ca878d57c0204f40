// TFRegCasa "Registrul de casa": the register of one day and one cashier (or all), with the hand-typed
// operations added, modified and deleted through TFAddOper, and the register page, the payments list
// and the service note. The work is done by CashRegister; the window only shows it.
#pragma once

#include "cashregister/cash_register.h"
#include "cashregister/ui/tfaddoper.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace lirma::core {
class AdminValues;
class Session;
} // namespace lirma::core

namespace lirma::cashregister {

// What the window needs from the program.
struct CashRegisterContext {
    storage::Database* db = nullptr;
    db::Counters* counters = nullptr;
    base::Folders folders;
    const core::AdminValues* admin = nullptr;   // required
    int fiscalYear = base::edition::FiscalYear; // the days the register may show
    QDate today;                                // the session's day, proposed within the fiscal year
    // The collection summaries ("Incasari Ramasite" and the group "Centralizatoare") by button caption,
    // each given the operator chosen in the register; a button without one stays greyed.
    std::map<QString, std::function<void(const QString& chosenOperator)>> summaries;

    static CashRegisterContext Of(core::Session& session);
};

class TFRegCasa : public QDialog {
    Q_OBJECT
public:
    // A period chosen by the user; nullopt when he gave up.
    using PeriodChooser = std::function<std::optional<Period>()>;

    explicit TFRegCasa(const CashRegisterContext& context, QWidget* parent = nullptr);
    ~TFRegCasa() override;

    // Opens the register (work table, operator list, today), shows the window modally and closes the
    // register when the window closes. False when the register could not be opened.
    bool ShowCashRegister();
    // The parts of it around the modal run.
    bool Prepare();
    void Finish();

    // The day filter: previous balance, the day's lines, the totals.
    void ApplyFilter();

    void AdaugaClick();
    void ModificaClick();
    void StergeClick();
    void ListeazaRegistruClick();
    void ListaPlatiClick();
    void NotaServiciuClick();

    // The period dialogs ("Lista plati": TFAlegePerioada without transfers; "Nota de serviciu":
    // TSelPerPF without person type); tests put their own in their place.
    void setPaymentsPeriodChooser(PeriodChooser chooser) { paymentsPeriod_ = std::move(chooser); }
    void setNotePeriodChooser(PeriodChooser chooser) { notePeriod_ = std::move(chooser); }
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    TFAddOper& dialog() { return *dialog_; }

    CashRegister& cashRegister() { return *register_; }
    const DayView& view() const { return view_; }
    // The operator chosen ("" for " * indiferent *") and the one the lists are made for.
    QString chosenOperator() const;
    // The line selected in the grid, nullptr when the day shows none.
    const RegisterLine* selectedLine() const;
    bool selectId(int64_t idrc);

    QDateEdit* DinData() const { return day_; }
    QComboBox* Operator() const { return operator_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QLabel* SoldPrecedent() const { return previous_; }
    QLabel* TotalIncasat() const { return received_; }
    QLabel* TotalPlatit() const { return paid_; }
    QLabel* DeReportat() const { return carry_; }
    QPushButton* button(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillOperators();
    void showError(const std::exception& e);

    CashRegisterContext context_;
    std::unique_ptr<CashRegister> register_;
    DayView view_;
    QDateEdit* day_;
    QComboBox* operator_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QLabel* previous_;
    QLabel* received_;
    QLabel* paid_;
    QLabel* carry_;
    std::unique_ptr<TFAddOper> dialog_;
    DialogRunner runDialog_;
    PeriodChooser paymentsPeriod_;
    PeriodChooser notePeriod_;
    bool filling_ = false;
};

// Opens the cash register window on the program's data folder.
void ShowCashRegister(const CashRegisterContext& context);

} // namespace lirma::cashregister
