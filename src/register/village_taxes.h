// The village-wide commands of the register window without any window: a levy written for every
// taxpayer of a village that passes the dialog's filters, and one quantity of the "Alte taxe" page
// set for every taxpayer of a village. The dialog TFAddTaxaFixa and `lirma-cli village-levy` both
// run them.
#pragma once

#include "assessment/levies.h"
#include "platform/base/decimal.h"
#include "platform/base/edition.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lirma::storage {
class Database;
}
namespace lirma::db {
class Counters;
class Settings;
} // namespace lirma::db

namespace lirma::reg {

// What the dialog holds in the levy mode.
struct VillageLevyOptions {
    QString village;
    QString tax;             // "Taxa": a levy group of CodCL.dbf (TIP "T")
    base::Decimal value;     // "Valoare" as typed
    QDate date;              // "data adaugarii"
    bool withHouses = false; // "Adauga numai gospodariilor cu case"
    bool perSqm = false;     // "Valoarea este per mp constructie": only with withHouses
    bool byBirth = false;    // "Adauga numai persoanelor nascute in perioada"
    QDate bornFrom;          // Varsta0
    QDate bornTo;            // Varsta1
    bool bySex = false;      // "Adauga doar persoanelor de sex"
    bool female = false;     // "Feminin" (otherwise "Masculin")
    bool perMember = false;  // "Pretul este per membru de gospodarie (numai pers.fizice)"
    bool noMembers = false;  // "Adauga numai gospodariilor fara niciun membru"
};

// One taxpayer of the village as the filters see him (the work table DisTax).
struct VillageCandidate {
    int64_t idgos = 0;
    QString rol;
    QString cnp;
    int64_t members = 0;     // NRPERS
    QString type;            // TIP
    int64_t buildings = 0;   // NRC: buildings not sold before 1 January of the fiscal year
    base::Decimal builtArea; // SUPRAFD: their built areas
};

// The dialog's own refusals (balloons), checked before anything is read.
enum class VillageLevyProblem {
    None,
    NoVillage,       // "Alegeti mai intai o localitate!" on the village filter
    WrongPeriod,     // "Interval ales incorect!" on Varsta1
    MembersBoth,     // "Ori cu membri ori fara membri!!" on FaraMembri
    DateOutsideYear, // the date of adding lies outside the fiscal year
};
// The dialog's part: the birth period (ending before today) and the members boxes.
VillageLevyProblem CheckLevyFilters(const VillageLevyOptions& options, const QDate& today);
// All of them, in order: the village, the filters, the date of adding.
VillageLevyProblem CheckVillageLevy(const VillageLevyOptions& options, const QDate& today,
                                    int fiscalYear = base::edition::FiscalYear);
QString VillageLevyProblemText(VillageLevyProblem problem, const VillageLevyOptions& options,
                               int fiscalYear = base::edition::FiscalYear);

// The unit, quantity and amount of one candidate: per square metre wins over per member.
QString VillageLevyUnit(const VillageLevyOptions& options);
assessment::VillageLevyRow VillageLevyRowOf(const VillageLevyOptions& options, const VillageCandidate& c);

// The taxpayers of the village, each with the buildings not sold before 1 January of the
// fiscal year (a sale date before 1901 is no sale); a taxpayer whose buildings were all sold is
// there with none. Ordered by IDGOS.
std::vector<VillageCandidate> VillageCandidates(storage::Database& db, const QString& village,
                                                int fiscalYear = base::edition::FiscalYear);
// The candidates the options keep, in their order.
std::vector<VillageCandidate> FilterCandidates(const std::vector<VillageCandidate>& all,
                                               const VillageLevyOptions& options);

class VillageTaxes {
public:
    using LogFn = std::function<void(const QString& rol, const QString& action)>;

    VillageTaxes(storage::Database& db, db::Counters& counters, db::Settings& settings, LogFn log = {},
                 int fiscalYear = base::edition::FiscalYear);

    // Whether the administrator locked the year ([SERVER] ADMINBLOCAT + year is "DA").
    bool YearLocked() const;

    // The levy names of the levy mode: the distinct groups of CodCL.dbf with TIP "T".
    QStringList LevyTaxes();

    struct LevyResult {
        bool locked = false; // nothing written
        assessment::IdRange ids;
        int64_t rows = 0;
    };
    // "Adauga o taxa la to&ata localitatea" after the questions: one Datorii.dbf row per kept
    // taxpayer, in one transaction, then one log entry. The options must pass CheckVillageLevy
    // (std::invalid_argument otherwise).
    LevyResult AddLevy(const VillageLevyOptions& options, const QDate& today);

    struct QuantityResult {
        bool locked = false; // nothing written
        int64_t rows = 0;    // page rows changed
    };
    // "Adauga la Alte taxe o cantitate fi&xa": LIN`position` (1..6) of Pag7.dbf set to the whole
    // part of `quantity` for every taxpayer of the village who has that page row.
    QuantityResult SetQuantity(const QString& village, int position, const base::Decimal& quantity);

private:
    storage::Database& db_;
    db::Counters& counters_;
    db::Settings& settings_;
    LogFn log_;
    int fiscalYear_;
};

} // namespace lirma::reg
