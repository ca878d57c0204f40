// TGospodarieF "Incasari": the collections window of one taxpayer. It shows the taxpayer, the
// balance at the calculation date in three grids over the work tables (yearly taxes, levies
// and fines, debits of the year), takes the amounts paid in their "ACHITA" columns and operates
// them ("&OPEREAZA": allocation, confirmation in TChitantaF, storing).
#pragma once

#include "collections/balance_store.h"
#include "collections/payment_store.h"
#include "collections/ui/tchitantaf.h"
#include "collections/work_table_model.h"
#include "platform/base/files.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace lirma::core {
class ActivityLog;
class AdminValues;
} // namespace lirma::core
namespace lirma::db {
class Counters;
class Settings;
} // namespace lirma::db

namespace lirma::collections {

class TGospodarieF : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    // `folders.temp` must be registered with `db` (the work tables live there).
    TGospodarieF(storage::Database& db, db::Settings& settings, db::Counters& counters, core::AdminValues& admin,
                 base::Folders folders, core::ActivityLog* log = nullptr, QWidget* parent = nullptr,
                 int fiscalYear = base::edition::FiscalYear);
    ~TGospodarieF() override;

    // The session's day: the calculation date proposed at each opening (within the fiscal year) and
    // the day a levy added here proposes.
    void setToday(const QDate& today) { today_ = today; }

    // Shows the window modally for the taxpayer (`village`: the one chosen in the search, the
    // taxpayer's own when empty) and returns the debt the search list shows afterwards.
    int64_t Open(int64_t idgos, const QString& village = {});
    // The parts around the modal run: opening (date, taxpayer, balance, lock) and closing
    // (the debt, the work tables deleted).
    void Prepare(int64_t idgos, const QString& village = {});
    int64_t Finish();
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // Called with IDCHIT after a document was stored (prints the receipt); may be empty.
    std::function<void(int64_t idchit)> printReceipt;
    // "&Istoric chitante": shows the taxpayer's receipts, true when one was cancelled. The
    // button is offered only when this is set.
    std::function<bool(int64_t idgos)> showReceiptHistory;

    // "&Detalii debite": the debit details of the taxpayer (title: his name). Offered when set.
    std::function<void(const QString& name, int64_t idgos)> showDebitDetails;
    // "Incasari fara debit": a payment without debit with the taxpayer's name, code, person type,
    // street and address filled in. Offered when set; disabled while the year is locked.
    std::function<void(const QString& name, const QString& code, bool naturalPerson, const QString& street,
                       const QString& address)>
        payWithoutDebit;
    // "Certificat Fiscal": the certificate of the taxpayer with the balance the window shows and the
    // village chosen. Offered when set; disabled while the year is locked.
    std::function<void(int64_t idgos, const QString& village, const Balance& balance)> issueCertificate;
    // "Detalii auto": the taxpayer's vehicle records, read-only. Offered when set.
    std::function<void(int64_t idgos, const QString& rol)> showVehicles;

    // The items of the menus "Executare silita" (disabled while the year is locked) and "Alte
    // formulare", each run with the taxpayer's IDGOS. A menu is offered when one of its items is set.
    struct MenuItem {
        QString text;
        std::function<void(int64_t idgos)> run;
    };
    std::vector<MenuItem> enforcementItems;
    std::vector<MenuItem> otherForms;
    QPushButton* ExecutareButton() const { return executare_; }
    QPushButton* AlteFormulareButton() const { return alteFormulare_; }

    // "Pagina de &ROL": the taxpayer's ROL page in the report preview (role number and village of
    // the window's taxpayer). Offered when set; the button is disabled while the page is built.
    std::function<void(int64_t idgos, const QString& rol, const QString& village)> showRolPage;

    // The balance again at the calculation date; the amounts typed are discarded.
    void CalcOm();
    void setCalculationDate(const QDate& date);
    QDate calculationDate() const;
    // Double-click on a row: its total, or 0 when it already holds it.
    void ToggleAmount(WorkTableModel& grid, int row);
    // "&OPEREAZA". True when a document was stored.
    bool OperButClick();

    bool yearLocked() const { return locked_; }
    // The debt of the search list: arrears of the yearly groups and of the levies.
    int64_t arrears() const;
    const std::optional<CalcResult>& computed() const { return calc_; }
    const BalanceWorkTables& workTables() const { return *tables_; }
    TChitantaF& confirmation() { return *confirmation_; }

    WorkTableModel* impoziteModel() const { return impoziteModel_; }
    WorkTableModel* taxeModel() const { return taxeModel_; }
    WorkTableModel* debiteModel() const { return debiteModel_; }
    QTableView* impoziteGrid() const { return impoziteGrid_; }
    QTableView* taxeGrid() const { return taxeGrid_; }
    QTableView* debiteGrid() const { return debiteGrid_; }
    QDateEdit* DataCalcularii() const { return date_; }
    QLabel* TotalDatorie() const { return totalDatorie_; }
    QLabel* ValoareChitanta() const { return valoareChitanta_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* remarksLabel() const { return remarks_; }
    QLabel* noPenaltyCaption() const { return noPenaltyCaption_; }
    QLabel* noPenaltyValue() const { return noPenalty_; }
    QPushButton* OpereazaButton() const { return opereaza_; }
    QPushButton* AdaugaTaxaButton() const { return adaugaTaxa_; }
    QPushButton* IstoricButton() const { return istoric_; }
    QPushButton* DetaliiButton() const { return detalii_; }
    QPushButton* FaraDebitButton() const { return faraDebit_; }
    QPushButton* CertificatButton() const { return certificat_; }
    QPushButton* AutoButton() const { return auto_; }
    void CertificatClick();
    void AutoClick();
    QPushButton* RolPageButton() const { return rolPage_; }
    void IstoricClick();
    void DetaliiClick();
    void FaraDebitClick();
    void RolPageClick();

public slots:
    void reject() override;

private:
    QTableView* makeGrid(WorkTableModel* model, const char* name);
    void showTaxpayer();
    void amountsChanged();
    void AdaugaTaxaClick();
    int64_t workTableSum(const std::string& field) const;

    storage::Database& db_;
    db::Settings& settings_;
    db::Counters& counters_;
    core::AdminValues& admin_;
    base::Folders folders_;
    core::ActivityLog* log_;
    int fiscalYear_;
    QDate today_;
    std::unique_ptr<BalanceWorkTables> tables_;
    std::unique_ptr<TChitantaF> confirmation_;
    DialogRunner runDialog_;

    int64_t idgos_ = 0;
    QString village_;
    std::optional<Taxpayer> taxpayer_;
    std::optional<CalcResult> calc_;
    bool locked_ = false;
    bool inAfterSave_ = false;

    WorkTableModel* impoziteModel_;
    WorkTableModel* taxeModel_;
    WorkTableModel* debiteModel_;
    QTableView* impoziteGrid_;
    QTableView* taxeGrid_;
    QTableView* debiteGrid_;
    QDateEdit* date_;
    QLabel* name_;
    QLabel* rol_;
    QLabel* satul_;
    QLabel* cnp_;
    QLabel* tip_;
    QLabel* scClad_;
    QLabel* scCC_;
    QLabel* scAuto_;
    QLabel* scTI_;
    QLabel* scTE_;
    QLabel* adresa_;
    QLabel* strada_;
    QLabel* indop_;
    QLabel* nrpers_;
    QLabel* most_;
    QLabel* remarks_;
    QLabel* noPenaltyCaption_;
    QLabel* noPenalty_;
    QLabel* totalDatorie_;
    QLabel* valoareChitanta_;
    QPushButton* opereaza_;
    QPushButton* adaugaTaxa_;
    QPushButton* istoric_;
    QPushButton* detalii_;
    QPushButton* faraDebit_;
    QPushButton* executare_;
    QPushButton* alteFormulare_;
    QPushButton* certificat_;
    QPushButton* auto_;
    QPushButton* rolPage_;
};

} // namespace lirma::collections
