// TAvansatSearch "Incasari" / "Alegere ROL": the debtor search, shown again and again by the
// "Incasari" command. The filters narrow the list as they are typed, a click on a title sorts
// it keeping the selected taxpayer, and Enter, a double-click or "&Am ales ROL-ul" chooses.
// DebtorList does the work; the window only shows it. RunCollections is the whole loop.
#pragma once

#include "collections/debtor_search.h"
#include "platform/base/edition.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::db {
class Settings;
}
namespace lirma::ui {
class TextRowsModel;
}

namespace lirma::collections {

class TAvansatSearch : public QDialog {
    Q_OBJECT
public:
    // The payments without debit and their history come with their own windows: an empty
    // action leaves its button disabled.
    struct Actions {
        std::function<void()> paymentWithoutDebit; // "Incasari fara debit"
        std::function<void()> historyWithoutDebit; // "Istoric chitante fara debit"
    };

    TAvansatSearch(DebtorList& list, const db::Settings& settings, Actions actions = {}, QWidget* parent = nullptr);
    ~TAvansatSearch() override;

    // The fiscal year whose lock hides "Incasari fara debit" (the edition's unless set).
    void setFiscalYear(int year) { fiscalYear_ = year; }

    // Shows the search modally; the chosen taxpayer, or nullopt when it was closed without a choice.
    std::optional<ChosenDebtor> ChooseDebtor();
    // What ChooseDebtor does before the modal run (tests): the filters cleared unless
    // "Pastreaza ultima cautare" is ticked, the lists, the rows with the last choice selected.
    void Prepare();

    // The list again from the filters (every change of a field calls it).
    void PuneFiltru();
    // A click on a column title.
    void TitleClick(int column);
    // "&Am ales ROL-ul", a double-click, Enter: chooses the selected row and closes, or the
    // balloon "Nu ati ales nimic!" when nothing is selected.
    void Choose();

    std::optional<ChosenDebtor> selected() const;
    std::optional<ChosenDebtor> chosen() const { return chosen_; }
    const std::vector<DebtorRow>& rows() const { return rows_; }
    DebtorFilter filter() const;
    std::optional<DebtorColumn> sortColumn() const { return sort_; }
    // Rebuilds of the list so far, and a hook run inside each (tests of the re-entrance guard).
    int rebuilds() const { return rebuilds_; }
    void setRebuildHook(std::function<void()> hook) { rebuildHook_ = std::move(hook); }

    QComboBox* SatCombo() const { return village_; }
    QComboBox* StradaCombo() const { return street_; }
    QLineEdit* NumeEd() const { return name_; }
    QLineEdit* CNPEd() const { return code_; }
    QLineEdit* ROLEd() const { return role_; }
    QLineEdit* AdresaEd() const { return address_; }
    QCheckBox* AdresaExacta() const { return exact_; }
    QComboBox* TipCombo() const { return type_; }
    QCheckBox* PastreazaCheck() const { return keep_; }
    QPushButton* FaraDebitBut() const { return withoutDebit_; }
    QPushButton* IstoricBut() const { return history_; }
    QPushButton* AlesBut() const { return choose_; }
    QTableView* Grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void clearFilters();
    void rebuild(std::optional<int64_t> select);
    bool selectId(int64_t idgos);
    int64_t selectedId() const;

    DebtorList& list_;
    const db::Settings& settings_;
    int fiscalYear_ = base::edition::FiscalYear;
    Actions actions_;
    std::vector<DebtorRow> rows_;
    std::optional<DebtorColumn> sort_;
    std::optional<ChosenDebtor> chosen_;
    std::optional<int64_t> lastChosen_;
    std::function<void()> rebuildHook_;
    bool opening_ = false;
    bool rebuilding_ = false;
    bool rebuildPending_ = false;
    int rebuilds_ = 0;

    QComboBox* village_ = nullptr;
    QComboBox* street_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* role_ = nullptr;
    QLineEdit* address_ = nullptr;
    QCheckBox* exact_ = nullptr;
    QComboBox* type_ = nullptr;
    QCheckBox* keep_ = nullptr;
    QPushButton* withoutDebit_ = nullptr;
    QPushButton* history_ = nullptr;
    QPushButton* choose_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::TextRowsModel* model_ = nullptr;
    QLabel* count_ = nullptr;
};

// What the "Incasari" command needs. `folders.temp` must be registered with the database.
struct CollectionsContext {
    storage::Database& db;
    const db::Settings& settings;
    base::Folders folders;
    QWidget* parent = nullptr;
    TAvansatSearch::Actions actions;
    QDate today; // the session's day: the arrears written back into the list are taken on it
    int fiscalYear = base::edition::FiscalYear;
};

// The "Incasari" command: prepares the debtor list (progress window), shows the search again
// and again, opens the collections window of each chosen taxpayer through
// `openCollectionsWindow` and then writes his new arrears into the list; deletes the list
// when the search is closed without a choice. A failure to build the list is told to the
// user and ends the command.
void RunCollections(CollectionsContext& context, const std::function<void(const ChosenDebtor&)>& openCollectionsWindow);

} // namespace lirma::collections
