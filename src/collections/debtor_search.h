// The debtor search without any window: the list of every taxpayer with the arrears he owes
// (a work table "Gospo" in the temporary folder, built once per "Incasari" command), the
// filter condition of the search fields with the typed values bound as parameters, the
// orders of the grid's titles, and the arrears of one taxpayer written back after his
// collections window closes.
#pragma once

#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lirma::db {
class Settings;
}
namespace lirma::ui {
class Progress;
}

namespace lirma::collections {

namespace search_texts {
inline QString Caption() { return QStringLiteral("Incasari"); }
inline QString Title() { return QStringLiteral("Alegere ROL"); }
inline QString Preparing() { return QStringLiteral("Calculez Restantele..."); }
inline QString NothingChosen() { return QStringLiteral("Nu ati ales nimic!"); }
// The first entry of the person-type list (the village and street lists start with db::AnyVillage()).
inline QString AnyType() { return QStringLiteral("* indiferent *"); }
inline QString NaturalPerson() { return QStringLiteral("FIZICA"); }
inline QString LegalPerson() { return QStringLiteral("JURIDICA"); }
} // namespace search_texts

// Columns of the work table; TDATOR is wider than the register's arrears column so that a
// debt over 999,999 lei fits.
const std::vector<storage::FieldDef>& DebtorListLayout();
inline constexpr int kDebtDigits = 12;

// ROL and ADRESA as numbers for sorting (ROLN, ADRESAN): the trimmed text when it is a whole
// number of at most ten digits, 0 for anything else ("5A", "nr.5", "").
int64_t SortNumber(const QString& text);

// One row of the list.
struct DebtorRow {
    int64_t IDGOS = 0;
    QString SATUL, ROL;
    int64_t ROLN = 0;
    QString NUMEP, CNP, STRADA, ADRESA;
    int64_t ADRESAN = 0;
    QString TIP;
    int64_t TDATOR = 0;
};

// The search fields as the user left them. Empty texts (or only spaces), the "any" entries
// of the village, street and type lists mean no condition.
struct DebtorFilter {
    QString village, street, name, code, role, address, type;
    bool exactAddress = false;
};

// A condition with its values: `sql` empty means no condition.
struct Condition {
    std::string sql;
    storage::Params params;
};

// The non-empty filters joined with AND, every typed value bound (quotes, "%" and "_" are
// searched as typed): village (upper-cased) and street equal, name anywhere in the
// upper-cased name, code as a prefix, role equal, address equal when exact and anywhere
// otherwise, type equal.
Condition JoinFilters(const DebtorFilter& filter);

// The grid's columns, in order, and what a click on each title sorts by.
enum class DebtorColumn { Satul, Rol, Numep, Cnp, Strada, Adresa, Tip, Tdator, Count };
inline constexpr int kDebtorColumnCount = int(DebtorColumn::Count);
QStringList DebtorColumnTitles();
// "ROLN, ROL" for the role, "ADRESAN, ADRESA" for the address, the column otherwise; the
// list opens ordered by NUMEP.
std::string DebtorOrder(std::optional<DebtorColumn> column);

// The taxpayer chosen in the search.
struct ChosenDebtor {
    int64_t IDGOS = 0;
    QString SATUL, ROL;
};

class DebtorList {
public:
    // `folders.temp` must be registered with the database (private).
    DebtorList(storage::Database& db, base::Folders folders);
    ~DebtorList(); // drops the work table
    DebtorList(const DebtorList&) = delete;
    DebtorList& operator=(const DebtorList&) = delete;

    // Builds the work table in four steps shown on the progress window (when given): the
    // arrears of the yearly groups and of the levies as the balance counts them (ListArrears),
    // the register row, and the sorting numbers. A previous table is dropped first. Throws
    // storage::StorageError, or std::runtime_error when no work file name is free.
    void PrepareDebtorList(ui::Progress* progress = nullptr);
    // Deletes the work table (nothing when there is none).
    void DropDebtorList();

    // SQL name of the work table, empty when there is none.
    const std::string& table() const { return table_; }

    // " * indiferent *" followed by the distinct non-empty villages / streets of the list.
    QStringList Villages();
    QStringList Streets();

    // The rows that pass the filter, in the order of the column (NUMEP when none).
    std::vector<DebtorRow> Rows(const DebtorFilter& filter, std::optional<DebtorColumn> order = std::nullopt);

    // The arrears shown for one taxpayer.
    void SetDebt(int64_t idgos, int64_t debt);
    // After the collections window of a taxpayer closed: his arrears computed again as the
    // window shows them (positive RAM1 plus positive REST1) and written into TDATOR. A
    // taxpayer no longer in the register keeps his row as it was. Returns the new debt.
    std::optional<int64_t> RefreshDebt(const db::Settings& settings, int64_t idgos, const QDate& date);

private:
    storage::Database& db_;
    base::Folders folders_;
    std::string table_;
};

} // namespace lirma::collections
