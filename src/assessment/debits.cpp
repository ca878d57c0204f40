/*
 * Supplies the debit dialog's fixed lists, checks and prepares its input, converts between that
 * input and a Debit row, and stores rows through Debits. The usual path is CheckDebit on the
 * input, BuildDebit to get the row, then Debits::Add or Debits::Modify; InputOf goes the other
 * way, reading the panel's item and quantities back from DENUM and the first pairs. The vehicle
 * list is built once; its positions are the indices DebitInput::vehicle holds, while InputOf finds
 * a stored row's entry by its text. Debits draws each new IDDEB from the counters inside the
 * transaction that inserts it.
 */
#include "assessment/debits.h"

#include "assessment/levies.h"
#include "assessment/levy_texts.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/storage/qt_values.h"

#include <algorithm>

#include <stdexcept>

namespace lirma::assessment {

using storage::TextOf;
using storage::TextValue;
using storage::DateValue;

using storage::Params;
using storage::Transaction;
using storage::Value;

namespace {

// Converts the UTF-8 group names held as std::string_view into QString with the length given, so
// the views need no terminating zero.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The five category names, shared by the category list and by every test on a category, so a name
// changed here changes both.
const QString kCumparare = QStringLiteral("Cumparare");
const QString kVanzare = QStringLiteral("Vanzare");
const QString kReducere = QStringLiteral("Reducere");
const QString kMajorare = QStringLiteral("Majorare");
const QString kTaxa = QStringLiteral("Taxa");

// CheckDebit uses this to refuse a trade of buildings and to clear or require the panel's
// quantities.
bool isTrade(const QString& category) { return category == kCumparare || category == kVanzare; }

std::vector<VehicleEntry> buildVehicleEntries()
{
    std::vector<VehicleEntry> v;
    // The reserve matches the 137 entries pushed below: 48 before the heavy vehicles, 78 heavy
    // ones (39 bands, two each) and 11 unregistered ones.
    v.reserve(137);
    const QString pag5 = QStringLiteral("PAG5");
    const QString cmc = yeartext::Cmc();
    // cap records only a capacity column, count only a count column and both one of each; all
    // three use the yeartext::Cmc() unit, and cap and count write to PAG5 unless given another
    // table.
    auto cap = [&](const QString& text, const QString& column, const QString& table = QStringLiteral("PAG5")) {
        v.push_back({text, table, column, QString(), cmc});
    };
    auto count = [&](const QString& text, const QString& column, const QString& table = QStringLiteral("PAG5")) {
        v.push_back({text, table, QString(), column, cmc});
    };
    auto both = [&](const QString& text, const QString& capColumn, const QString& countColumn) {
        v.push_back({text, pag5, capColumn, countColumn, cmc});
    };
    for (int k = 1; k <= 4; ++k)
        cap(QStringLiteral("Alte autovehicule cu masa pana in 12 t (%1)").arg(k), QStringLiteral("ALTE%1").arg(k));
    for (int k = 1; k <= 4; ++k)
        both(QStringLiteral("Autobuze,autocare,microbuze (%1)").arg(k), QStringLiteral("ATB%1").arg(k),
             QStringLiteral("ATBNR%1").arg(k));
    const QString car = QStringLiteral("Autoturisme cap.cil. ");
    // The car bands are count-only entries, and their columns do not follow the band order, so
    // each text carries its own column here.
    const struct {
        const char* band;
        const char* column;
    } bands[] = {
        {"  201 -   400 cmc", "AUTO15"}, {"  401 -   600 cmc", "AUTO14"}, {"  601 -   800 cmc", "AUTO13"},
        {"  801 - 1000 cmc", "AUTO12"},  {"1001 - 1200 cmc", "AUTO11"},   {"1201 - 1400 cmc", "AUTO1"},
        {"1401 - 1600 cmc", "AUTO2"},    {"1601 - 1800 cmc", "AUTO3"},    {"1801 - 2000 cmc", "AUTO4"},
        {"2001 - 2200 cmc", "AUTO5"},    {"2201 - 2400 cmc", "AUTO6"},    {"2401 - 2600 cmc", "AUTO7"},
        {"2601 - 2800 cmc", "AUTO8"},    {"2801 - 3000 cmc", "AUTO9"},    {"pana in  200 cmc", "AUTO16"},
    };
    for (const auto& b : bands)
        count(car + QLatin1String(b.band), QLatin1String(b.column));
    for (int k = 1; k <= 4; ++k)
        cap(QStringLiteral("Autoturisme cap.cil.peste 3000 cmc (%1)").arg(k), QStringLiteral("P3000%1").arg(k));
    const struct {
        const char* text;
        const char* column;
    } water[] = {
        {"Barca cu motor", "APA3"},
        {"Barca fara motor", "APA2"},
        {"Ceam,slep,barja 1500-3000to", "APA12"},
        {"Ceam,slep,barja pana la 1500to", "APA11"},
        {"Ceam,slep,barja peste 3000to", "APA13"},
        {"Luntre,barca,scuter,uz personal", "APA1"},
        {"Nave de sport si agrement", "APA4"},
        {"Remorcher pana la 2000CP", "APA7"},
        {"Remorcher pana la 4000CP", "APA8"},
        {"Remorcher pana la 500CP", "APA6"},
        {"Remorcher peste 4000CP", "APA9"},
    };
    for (const auto& w : water)
        count(QLatin1String(w.text), QLatin1String(w.column));
    const char* trailers[] = {"Remorci, rulote pana la 1 tona inclusiv", "Remorci, rulote peste 1 tona, pana la 3 tone",
                              "Remorci, rulote peste 3 tone, pana la 5 tone", "Remorci, rulote peste 5 tone"};
    for (int k = 1; k <= 4; ++k)
        count(QLatin1String(trailers[k - 1]), QStringLiteral("REM%1").arg(k));
    count(QStringLiteral("Scutere de apa"), QStringLiteral("APA5"));
    for (int k = 1; k <= 4; ++k)
        both(QStringLiteral("Tractoare inmatriculate (%1)").arg(k), QStringLiteral("TRAC%1").arg(k),
             QStringLiteral("TBUC%1").arg(k));
    // The only entry with the total tdw unit; it records a capacity and no count.
    v.push_back({QStringLiteral("Vapoare"), pag5, QStringLiteral("APA10"), QString(), yeartext::TotalTdw()});

    // Heavy vehicles: within each mass band the entry without pneumatic suspension ("B" column)
    // comes before the one with it ("A" column).
    const char* g[] = {"Vehicule 2 axe,12-13t,",    "Vehicule 2 axe,13-14t,", "Vehicule 2 axe,14-15t,",
                       "Vehicule 2 axe,peste 15t,", "Vehicule 3 axe,15-17t,", "Vehicule 3 axe,17-19t,",
                       "Vehicule 3 axe,19-21t,",    "Vehicule 3 axe,21-23t,", "Vehicule 3 axe,23-25t,",
                       "Vehicule 3 axe,peste 25t,", "Vehicule 4 axe,23-25t,", "Vehicule 4 axe,25-27t,",
                       "Vehicule 4 axe,27-29t,",    "Vehicule 4 axe,29-31t,", "Vehicule 4 axe,peste 31t,"};
    const char* gc[] = {"Vehicule 2+1 axe,12-14t,",    "Vehicule 2+1 axe,14-16t,",    "Vehicule 2+1 axe,16-18t,",
                        "Vehicule 2+1 axe,18-20t,",    "Vehicule 2+1 axe,20-22t,",    "Vehicule 2+1 axe,22-23t,",
                        "Vehicule 2+1 axe,23-25t,",    "Vehicule 2+1 axe,peste 25t,", "Vehicule 2+2 axe,23-25t,",
                        "Vehicule 2+2 axe,25-26t,",    "Vehicule 2+2 axe,26-28t,",    "Vehicule 2+2 axe,28-29t,",
                        "Vehicule 2+2 axe,29-31t,",    "Vehicule 2+2 axe,31-33t,",    "Vehicule 2+2 axe,33-36t,",
                        "Vehicule 2+2 axe,peste 36t,", "Vehicule 2+3 axe,36-38t,",    "Vehicule 2+3 axe,peste 38t,",
                        "Vehicule 3+2 axe,36-38t,",    "Vehicule 3+2 axe,38-40t,",    "Vehicule 3+2 axe,peste 40t,",
                        "Vehicule 3+3 axe,36-38t,",    "Vehicule 3+3 axe,38-40t,",    "Vehicule 3+3 axe,peste 40t,"};
    // For each band n in [from, to] pushes the entry with column prefix+n+"B", then the one with
    // prefix+n+"A": heavy(g, "G", 1, 4) starts with "G1B" and "G1A". The calls below interleave
    // the two tables so the list runs by axle layout.
    auto heavy = [&](const char* const* rows, const char* prefix, int from, int to) {
        for (int n = from; n <= to; ++n) {
            const QString row = QLatin1String(rows[n - 1]);
            count(row + QStringLiteral("fara susp.pneum."), QStringLiteral("%1%2B").arg(QLatin1String(prefix)).arg(n));
            count(row + QStringLiteral("susp.pneum."), QStringLiteral("%1%2A").arg(QLatin1String(prefix)).arg(n));
        }
    };
    heavy(g, "G", 1, 4);     // 2 axles
    heavy(gc, "GC", 1, 8);   // 2+1 axles
    heavy(gc, "GC", 9, 16);  // 2+2 axles
    heavy(gc, "GC", 17, 18); // 2+3 axles
    heavy(g, "G", 5, 10);    // 3 axles
    heavy(gc, "GC", 19, 21); // 3+2 axles
    heavy(gc, "GC", 22, 24); // 3+3 axles
    heavy(g, "G", 11, 15);   // 4 axles

    const QString pag6 = QStringLiteral("PAG6");
    // The second loop offsets k by 5, so its five entries take VN6..VN10 after the first loop's
    // VN1..VN5.
    for (int k = 1; k <= 5; ++k)
        cap(QStringLiteral("Vehicule neinmatriculate pana la 4800 cmc(%1)").arg(k), QStringLiteral("VN%1").arg(k),
            pag6);
    for (int k = 1; k <= 5; ++k)
        cap(QStringLiteral("Vehicule neinmatriculate peste 4800 cmc(%1)").arg(k), QStringLiteral("VN%1").arg(k + 5),
            pag6);
    count(QStringLiteral("Vehicule neinmatriculate cu cap.neevidentiata"), QStringLiteral("VN11"), pag6);
    return v;
}

// GRUPA, DOCJUS, NR, CATEG, DINDATA, PENDATA, DENUM, FISIER, the pairs.
void appendRecord(Params& p, const DebitRow& r)
{
    // Pushes in the exact order of the SET list in Debits::Modify, eight fields then each pair's
    // column and value, so the number of pairs must equal kDebitPairs for the placeholders to line
    // up.
    p.emplace_back(TextValue(r.GRUPA));
    p.emplace_back(TextValue(r.DOCJUS));
    p.emplace_back(r.NR);
    p.emplace_back(TextValue(r.CATEG));
    p.push_back(DateValue(r.DINDATA));
    p.push_back(DateValue(r.PENDATA));
    p.emplace_back(TextValue(r.DENUM));
    p.emplace_back(TextValue(r.FISIER));
    for (const DebitPair& pair : r.pairs) {
        p.emplace_back(TextValue(pair.column));
        p.emplace_back(TextValue(pair.value));
    }
}

std::string pairAssignments()
{
    // Builds ", CAMP1 = ?, VAL1 = ?" and so on up to kDebitPairs, matching the column-then-value
    // pairs appendRecord binds.
    std::string s;
    for (int i = 1; i <= kDebitPairs; ++i)
        s += ", CAMP" + std::to_string(i) + " = ?, VAL" + std::to_string(i) + " = ?";
    return s;
}

} // namespace

const QStringList& DebitGroups()
{
    static const QStringList groups = {qs(db::kGroupBuildings), qs(db::kGroupLandInside), qs(db::kGroupLandOutside),
                                       qs(db::kGroupVehicles)};
    return groups;
}

DebitPanel PanelOf(const QString& group)
{
    // Group indices 2 to 4 map to panels 1 to 3; every other index, 1 included, gives Buildings.
    switch (base::GroupIndex(group)) {
    case 2:
        return DebitPanel::LandInside;
    case 3:
        return DebitPanel::LandOutside;
    case 4:
        return DebitPanel::Vehicles;
    default:
        return DebitPanel::Buildings;
    }
}

const QStringList& DebitCategories()
{
    static const QStringList categories = {kCumparare, kVanzare, kReducere, kMajorare, kTaxa};
    return categories;
}

bool LowersObligations(const QString& category) { return category == kVanzare || category == kReducere; }

QString BorderouKind(const QString& category)
{
    // Every category other than a purchase or an increase, Taxa included, gets the write-offs
    // text.
    return category == kCumparare || category == kMajorare ? yeartext::Debits() : yeartext::WriteOffs();
}

const QStringList& InsideLandCategories()
{
    static const QStringList list = {
        QStringLiteral("Curti-constructii"), QStringLiteral("Teren arabil"), QStringLiteral("Pasune"),
        QStringLiteral("Faneata"),           QStringLiteral("Vie"),          QStringLiteral("Livada"),
        QStringLiteral("Neproductiv"),       QStringLiteral("Padure"),       QStringLiteral("Teren cu ape")};
    return list;
}

const QStringList& OutsideLandCategories()
{
    static const QStringList list = {QStringLiteral("Teren arabil"),
                                     QStringLiteral("Pasuni - fanete"),
                                     QStringLiteral("Vie pe rod"),
                                     QStringLiteral("Vie pana la intrarea pe rod"),
                                     QStringLiteral("Livada pe rod"),
                                     QStringLiteral("Livada pana la intrarea pe rod"),
                                     QStringLiteral("Fond forestier sau alt teren"),
                                     QStringLiteral("Teren de constructii"),
                                     QStringLiteral("Teren neproductiv"),
                                     QStringLiteral("Teren cu apa, fara amenajari piscicole"),
                                     QStringLiteral("Teren cu amenajari piscicole")};
    return list;
}

const QStringList& InsideZones()
{
    static const QStringList zones = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E")};
    return zones;
}

const QStringList& OutsideZones()
{
    static const QStringList zones = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};
    return zones;
}

const std::vector<VehicleEntry>& VehicleEntries()
{
    static const std::vector<VehicleEntry> entries = buildVehicleEntries();
    return entries;
}

QDate DueDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Moves to the first of the month before adding two months, so no day is clipped and a
    // November date carries into January of the next year; an invalid date gives an invalid due
    // date.
    return QDate(date.year(), date.month(), 1).addMonths(2);
}

QString FormatQuantity(const base::Decimal& quantity) { return quantity.toQString(); }

DebitProblem CheckDebit(DebitInput& input, int fiscalYear, const QDate& keptDate)
{
    // Computed first but tested only after the buildings check and the explanation clean-up, so a
    // date outside the year still leaves the explanation cleaned.
    const bool dateAllowed =
        base::InFiscalYear(input.date, fiscalYear) || (keptDate.isValid() && input.date == keptDate);
    const DebitPanel panel = PanelOf(input.group);
    const bool trade = isTrade(input.category);
    // Buildings cannot be bought or sold here; this is the one problem returned before the
    // explanation is cleaned.
    if (panel == DebitPanel::Buildings && trade)
        return DebitProblem::BuildingsTrade;
    input.explanation = base::CleanSpaces(input.explanation).left(kExplanationWidth);
    if (!dateAllowed)
        return DebitProblem::DateOutsideYear;
    switch (panel) {
    case DebitPanel::LandInside:
        if (!trade)
            input.area = {};
        else if (input.area <= base::Decimal())
            return DebitProblem::NoArea;
        break;
    case DebitPanel::LandOutside:
        // Kept to four decimals by the type itself; no check.
        break;
    case DebitPanel::Vehicles: {
        if (!trade) {
            input.capacity = 0;
            input.count = 0;
            break;
        }
        const auto& entries = VehicleEntries();
        // An out-of-range vehicle index is reset to 0 in place, so the first entry is the one
        // checked and later built.
        if (input.vehicle < 0 || input.vehicle >= int(entries.size()))
            input.vehicle = 0;
        const VehicleEntry& e = entries[size_t(input.vehicle)];
        // Only the quantities the chosen entry records are required; for a count-only car band a
        // zero capacity passes.
        if (!e.capacityColumn.isEmpty() && input.capacity <= 0)
            return DebitProblem::NoCapacity;
        if (!e.countColumn.isEmpty() && input.count <= 0)
            return DebitProblem::NoCount;
        break;
    }
    case DebitPanel::Buildings:
        break;
    }
    if (input.amount < 0)
        return DebitProblem::NegativeAmount;
    return DebitProblem::None;
}

DebitRow BuildDebit(const DebitInput& input)
{
    DebitRow r;
    r.GRUPA = input.group;
    r.DOCJUS = input.explanation;
    r.CATEG = input.category;
    r.NR = input.number;
    r.DINDATA = input.date;
    r.PENDATA = DueDate(input.date);
    // SUMAINI carries the sign: an amount of 500 for a sale is stored as -500, for a purchase as
    // 500.
    r.SUMAINI = LowersObligations(input.category) ? -input.amount : input.amount;
    switch (PanelOf(input.group)) {
    case DebitPanel::Buildings:
        r.DENUM = yeartext::BuildingsItem();
        r.FISIER = QStringLiteral("PAG2");
        break;
    case DebitPanel::LandInside: {
        const QStringList& cats = InsideLandCategories();
        // The index is clamped into the list, so a bad index stores the nearest category rather
        // than failing.
        const int k = std::clamp(input.landCategory, 0, int(cats.size()) - 1);
        r.DENUM = cats[k];
        r.FISIER = QStringLiteral("PAG4");
        // Category 0 stores "CC"+zone, the others "AL"+index+zone: index 3 ("Faneata") in zone B
        // gives "AL3B". InputOf parses these same forms back.
        r.pairs[0].column = k == 0 ? QStringLiteral("CC") + input.zone : QStringLiteral("AL%1").arg(k) + input.zone;
        r.pairs[0].value = FormatQuantity(input.area);
        break;
    }
    case DebitPanel::LandOutside: {
        const QStringList& cats = OutsideLandCategories();
        const int k = std::clamp(input.landCategory, 0, int(cats.size()) - 1);
        r.DENUM = cats[k];
        r.FISIER = QStringLiteral("PAG1");
        // The column number is the index plus 1, so index 9 ("Teren cu apa, fara amenajari
        // piscicole") in zone D gives "L10D".
        r.pairs[0].column = QStringLiteral("L%1").arg(k + 1) + input.zone;
        r.pairs[0].value = FormatQuantity(input.area);
        break;
    }
    case DebitPanel::Vehicles: {
        const auto& entries = VehicleEntries();
        const VehicleEntry& e = entries[size_t(std::clamp(input.vehicle, 0, int(entries.size()) - 1))];
        r.DENUM = e.text;
        r.FISIER = e.table;
        // Pairs fill from the first: a recorded capacity takes pair 0 and the count then pair 1,
        // while a count-only entry puts its count in pair 0. InputOf reads them in this same
        // order.
        size_t i = 0;
        if (!e.capacityColumn.isEmpty())
            r.pairs[i++] = {e.capacityColumn, QString::number(input.capacity)};
        if (!e.countColumn.isEmpty())
            r.pairs[i++] = {e.countColumn, QString::number(input.count)};
        break;
    }
    }
    return r;
}

DebitInput InputOf(const DebitRow& row)
{
    const DebitRow& r = row;
    DebitInput in;
    in.date = r.DINDATA;
    in.group = r.GRUPA;
    in.category = r.CATEG;
    in.number = r.NR;
    in.explanation = r.DOCJUS;
    // An increase keeps its stored amount as it is, sign included; every other category is read
    // back as the absolute value, undoing the negation BuildDebit applied.
    in.amount = r.CATEG == kMajorare ? row.SUMAINI : (row.SUMAINI < 0 ? -row.SUMAINI : row.SUMAINI);
    const QString column = r.pairs[0].column;
    const QString value = r.pairs[0].value;
    auto quantity = [](const QString& text) {
        return base::Decimal::parse(QStringView(text)).value_or(base::Decimal());
    };
    auto whole = [&](const QString& text) { return quantity(text).trunc(); };
    switch (PanelOf(r.GRUPA)) {
    case DebitPanel::Buildings:
        break;
    case DebitPanel::LandInside: {
        // Starts from DENUM's place in the list (0 when not found), then lets a well-formed column
        // override it: "CC" plus a one-letter zone gives category 0, "AL3B" gives category 3 and
        // zone B; any other column keeps the default zone "A".
        in.landCategory = std::max<int>(0, int(InsideLandCategories().indexOf(r.DENUM)));
        if (column.startsWith(QLatin1String("CC")) && column.size() == 3) {
            in.landCategory = 0;
            in.zone = column.mid(2);
        } else if (column.startsWith(QLatin1String("AL")) && column.size() == 4 && column[2].isDigit()) {
            in.landCategory = column[2].digitValue();
            in.zone = column.mid(3);
        }
        in.area = quantity(value);
        break;
    }
    case DebitPanel::LandOutside: {
        in.landCategory = std::max<int>(0, int(OutsideLandCategories().indexOf(r.DENUM)));
        // The digits between "L" and the last character are the category plus 1: "L10D" reads
        // mid(1, 2) as 10, giving index 9 and zone D; a number outside 1..11 leaves the DENUM
        // index and zone "A".
        if (column.startsWith(QLatin1Char('L')) && column.size() >= 3) {
            bool ok = false;
            const int k = column.mid(1, column.size() - 2).toInt(&ok);
            if (ok && k >= 1 && k <= int(OutsideLandCategories().size())) {
                in.landCategory = k - 1;
                in.zone = column.right(1);
            }
        }
        in.area = quantity(value);
        break;
    }
    case DebitPanel::Vehicles: {
        const auto& entries = VehicleEntries();
        // The entry is found by its text, not by position; a text not in the list falls back to
        // entry 0.
        in.vehicle = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == r.DENUM) {
                in.vehicle = int(i);
                break;
            }
        const VehicleEntry& e = entries[size_t(in.vehicle)];
        // Pairs are read in the order BuildDebit wrote them; whole() truncates the decimals, and
        // an unreadable value gives the default Decimal.
        if (!e.capacityColumn.isEmpty()) {
            in.capacity = whole(r.pairs[0].value);
            if (!e.countColumn.isEmpty())
                in.count = whole(r.pairs[1].value);
        } else if (!e.countColumn.isEmpty()) {
            in.count = whole(r.pairs[0].value);
        }
        break;
    }
    }
    return in;
}

Debits::Debits(storage::Database& db, db::Counters& counters, int fiscalYear)
    : db_(db), counters_(counters), fiscalYear_(fiscalYear)
{}

std::vector<DebitRow> Debits::List(int64_t idgos)
{
    const storage::ResultSet rs = db_.query(
        "SELECT " + DebitColumnList() + " FROM Debit WHERE IDGOS = ? ORDER BY IDGOS, GRUPA, DINDATA, IDDEB", {idgos});
    std::vector<DebitRow> rows;
    rows.reserve(rs.size());
    for (const auto& r : rs.rows)
        rows.push_back(DebitRowOf(r));
    return rows;
}

std::optional<DebitRow> Debits::Find(int64_t iddeb)
{
    const storage::ResultSet rs = db_.query("SELECT " + DebitColumnList() + " FROM Debit WHERE IDDEB = ?", {iddeb});
    if (rs.empty())
        return std::nullopt;
    return DebitRowOf(rs.rows[0]);
}

int64_t Debits::Add(int64_t idgos, const DebitRow& record)
{
    // The date is checked again here even after CheckDebit, since Add has no kept date to allow;
    // the message is the one OutsideFiscalYearText builds.
    if (!base::InFiscalYear(record.DINDATA, fiscalYear_))
        throw std::invalid_argument(base::OutsideFiscalYearText(record.DINDATA, fiscalYear_).toStdString());
    Transaction tx(db_);
    // Drawn inside the transaction that stores it (the counter re-seeding relies on it).
    DebitRow row = record;
    row.IDDEB = counters_.NextId(db::keys::IDDEB).toLongLong();
    row.IDGOS = idgos;
    // SUMAC starts equal to the signed amount; Modify later shifts it by any change of SUMAINI.
    row.SUMAC = row.SUMAINI;
    db_.exec(InsertDebitSql(), DebitValues(row));
    tx.commit();
    return row.IDDEB;
}

Debits::Outcome Debits::Modify(int64_t iddeb, const DebitRow& record)
{
    if (!base::InFiscalYear(record.DINDATA, fiscalYear_)) {
        // Only the date the row already had may stay outside the year.
        const std::optional<DebitRow> now = Find(iddeb);
        // A missing row is refused here too, with the same out-of-year message.
        if (!now || now->DINDATA != record.DINDATA)
            throw std::invalid_argument(base::OutsideFiscalYearText(record.DINDATA, fiscalYear_).toStdString());
    }
    // Binds the eight fields and the pairs, then the new SUMAINI twice (once for the SUMAC
    // expression, once for SUMAINI itself) and IDDEB last, in the order of the placeholders.
    Params p;
    appendRecord(p, record);
    p.emplace_back(record.SUMAINI);
    p.emplace_back(record.SUMAINI);
    p.emplace_back(iddeb);
    // The right-hand sides see the row as it was: SUMAC moves by the change of SUMAINI.
    const int64_t changed = db_.exec("UPDATE Debit SET GRUPA = ?, DOCJUS = ?, NR = ?, CATEG = ?, DINDATA = ?, "
                                     "PENDATA = ?, DENUM = ?, FISIER = ?" +
                                         pairAssignments() +
                                         ", SUMAC = COALESCE(SUMAC, 0) + (? - COALESCE(SUMAINI, 0)), SUMAINI = ? "
                                         "WHERE IDDEB = ?",
                                     p);
    // Missing when no row has that IDDEB; the update runs without a transaction of its own.
    return changed > 0 ? Outcome::Done : Outcome::Missing;
}

Debits::Outcome Debits::Delete(int64_t iddeb)
{
    // The read and the delete run in one transaction; returning Missing or Collected leaves it
    // without commit.
    Transaction tx(db_);
    const std::optional<DebitRow> now = Find(iddeb);
    if (!now)
        return Outcome::Missing;
    // A debit that lowers the obligations may go whatever was done with it.
    if (now->SUMAINI > 0 && now->collected())
        return Outcome::Collected;
    db_.exec("DELETE FROM Debit WHERE IDDEB = ?", {iddeb});
    tx.commit();
    return Outcome::Done;
}

} // namespace lirma::assessment
