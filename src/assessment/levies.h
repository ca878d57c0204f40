// Levies and fines entered by hand: the taxpayer's Datorii.dbf rows with TIP "M". Listing, the
// checks of the levy dialog, adding, modifying (by the difference typed, so that what was paid
// meanwhile stays paid) and deleting, without any window. The register's page of the year and
// the collections window both use it.
#pragma once

#include "assessment/debt_rows.h"
#include "platform/base/decimal.h"
#include "platform/base/edition.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::db {
class Counters;
}

namespace lirma::assessment {

// The taxpayer a levy belongs to: its rows copy the village and role.
struct LevyOwner {
    int64_t idgos = -1;
    QString satul;
    QString rol;
};

// What the levy dialog holds, amounts already whole lei.
struct LevyInput {
    QDate date;
    QString name;          // "Denumirea creantei": GRUPA and DENUM
    QString explanation;   // DOCJUS
    int64_t number = 0;    // NR
    int64_t current = 0;   // SUMA
    int64_t arrears = 0;   // REST
    int64_t reduction = 0; // REDUC
};

// A levy is a Datorii.dbf row with TIP "M".
using LevyRow = DatoriiRow;
// What the dialog shows of a levy.
LevyInput LevyInputOf(const DatoriiRow& row);

// One row of a levy added to a whole village: the taxpayer, his amount and quantity.
struct VillageLevyRow {
    int64_t idgos = 0;
    QString rol;
    int64_t amount = 0;     // SUMA and SUMA2
    base::Decimal quantity; // CANT
};

// What every row of a village-wide levy shares.
struct VillageLevy {
    QDate date;      // DINDATA
    QString village; // SATUL
    QString name;    // GRUPA and DENUM
    QString unit;    // UM: "pers", "mp" or "buc"
};

// The identifiers a village-wide levy was stored under (first..last; none when no row).
struct IdRange {
    int64_t first = 0;
    int64_t last = 0;
    int64_t count() const { return first > 0 ? last - first + 1 : 0; }
};

// The widths the dialog keeps to.
inline constexpr int kExplanationWidth = 50;
inline constexpr int kLevyAmountDigits = 6;
inline constexpr int kDocumentNumberDigits = 10;

enum class LevyProblem {
    None,
    NoName,          // balloon on "Denumirea creantei"
    BothAmounts,     // balloon on "Reducere"
    NoAmount,        // error message
    DateOutsideYear, // balloon on "Din data de" (base::OutsideFiscalYearText)
};

// The checks of "&Memoreaza", in order; the explanation is cleaned (CleanSpaces) and cut to its
// width in place. Accepted: a name, not both current and arrears above 0, and arrears or
// reduction not 0 or a current amount above 0.
// The date must lie in the fiscal year; a debt of earlier years (arrears only) may be dated before
// it, and a row being modified keeps the date it had (`keptDate`).
LevyProblem CheckLevy(LevyInput& input, int fiscalYear = base::edition::FiscalYear, const QDate& keptDate = {});
bool LevyDateAllowed(const LevyInput& input, int fiscalYear, const QDate& keptDate = {});

// trunc(reduction / (current + arrears) * 100), or 0 when current + arrears is 0.
int64_t ReductionPercent(int64_t current, int64_t arrears, int64_t reduction);

class Levies {
public:
    // Rows dated as LevyDateAllowed refuses are not stored (std::invalid_argument).
    Levies(storage::Database& db, db::Counters& counters, int fiscalYear = base::edition::FiscalYear);

    // The taxpayer's levies ordered by GRUPA, DINDATA (IDDAT last).
    std::vector<LevyRow> List(int64_t idgos);
    std::optional<LevyRow> Find(int64_t iddat);
    int fiscalYear() const { return fiscalYear_; }
    void setFiscalYear(int year) { fiscalYear_ = year; }
    // The names the dialog offers.
    QStringList Names();

    // REDUCP of a new row: 0 from the register, computed from the amounts by the collections window.
    enum class Percent { Zero, FromAmounts };
    // Inserts the row and returns its IDDAT.
    int64_t Add(const LevyOwner& owner, const LevyInput& input, Percent percent = Percent::Zero);

    // One row per taxpayer of `rows` (TIP "M", no explanation, number 0, nothing paid), all in
    // one transaction with the identifiers drawn as one block: every row is stored or none.
    // The date must lie in the fiscal year (std::invalid_argument).
    IdRange AddToVillage(const VillageLevy& levy, const std::vector<VillageLevyRow>& rows);

    enum class Outcome { Done, Paid, Missing };
    // `shown`: the row as the dialog was loaded with it; `typed`: what was confirmed. SUMA and
    // REST (and SUMA2, RESTINI) move by what was typed minus what was shown, so a payment taken
    // meanwhile elsewhere is kept. Paid: the row is paid and the name was changed; nothing stored.
    Outcome Modify(const LevyRow& shown, const LevyInput& typed);
    // Deletes the taxpayer's row unless it is paid.
    Outcome Delete(int64_t idgos, int64_t iddat);

private:
    storage::Database& db_;
    db::Counters& counters_;
    int fiscalYear_;
};

} // namespace lirma::assessment
