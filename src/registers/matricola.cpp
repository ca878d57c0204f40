/*
 * Builds the matricola registers (land, buildings, vehicles, the cumulated totals, and the
 * PSI/guard fees) as workbook listings. BuildMatricola selects the taxpayers of the chosen range
 * and reads each one's assets, debt rows or veteran exemptions. It turns them into a
 * MatricolaTable: text markers plus either typed XlsRows or, for Cladiri, one string list per
 * building. FillMatricola writes such a table into an opened template model. WriteMatricola does
 * so on a temporary copy of the template and saves the result to a path. RunMatricola builds the
 * table under a progress display, refuses an empty result for the kinds that have an empty-result
 * title, and hands the filling to the list template helper.
 */
#include "registers/matricola.h"

#include "registers/register_texts.h"

#include "assessment/building_tax.h"
#include "assessment/debt_rows.h"
#include "assessment/land_tax.h"
#include "assessment/taxpayer_taxes.h"
#include "cashregister/list_workbook.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "documents/template_store.h"
#include "documents/texportxlsmodel.h"
#include "documents/workbook_output.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/cell_ref.h"
#include "platform/workbook/extension.h"
#include "platform/workbook/xlsx_template.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <map>

namespace lirma::registers {

namespace {

using base::Decimal;
using documents::XlsRows;
using Kind = documents::XlsRows::Kind;
using storage::Value;

// This option caption is shared by the four kinds whose option keeps taxpayers with no assets or
// no tax.
const QString kInclPatrimoniu = QStringLiteral("Inclusiv gospodariile fara patrimoniu");

Value Text(const QString& s) { return Value(s.toStdString()); }
// A decimal is passed as its text, so it never goes through a double here.
Value Number(const Decimal& d) { return Value(d.toString()); }
// The role number as the registers print it: a number when it is one, otherwise its text.
Value RoleValue(const QString& rol)
{
    // A role that RoleNumber reads as 12.0 becomes the integer 12, one read as 12.5 stays a
    // double, and one it cannot read is written as its trimmed text.
    const std::optional<double> n = reg::RoleNumber(rol);
    if (!n)
        return Text(rol.trimmed());
    if (*n == double(int64_t(*n)))
        return Value(int64_t(*n));
    return Value(*n);
}

// The chosen taxpayers sorted by role number (a role that is no number first), ties as chosen.
void SortByRole(std::vector<reg::Taxpayer>& taxpayers)
{
    // Roles that are not numbers come before numeric ones, and numeric roles are ordered by value.
    // Two non-numbers compare equal, so stable_sort keeps them in the order of selection.
    std::stable_sort(taxpayers.begin(), taxpayers.end(), [](const reg::Taxpayer& a, const reg::Taxpayer& b) {
        const auto x = reg::RoleNumber(a.rol), y = reg::RoleNumber(b.rol);
        if (x.has_value() != y.has_value())
            return !x.has_value();
        return x && *x < *y;
    });
}

QString LocalityMarker(const MatricolaChoice& choice, const MatricolaContext& context)
{
    // An empty village means the whole locality, so the locality's own name fills #LOC.
    return choice.range.village.isEmpty() ? context.locality : choice.range.village;
}

// --- Terenuri ---

// Extra-muros categories listed, in column order (4 and 6, the young vineyards and orchards, are not).
constexpr int kOutsideCategories[9] = {1, 2, 3, 5, 7, 8, 9, 10, 11};

// Both arrays are indexed 1..20, and index 0 is unused. c holds the area of each column, except
// c[10] and c[20], which hold the intra-muros and extra-muros tax totals. i holds each column's
// tax; i[10] and i[20] stay 0.
struct LandLine {
    Decimal c[21];
    int64_t i[21] = {};
};

LandLine LandOf(const assessment::TaxpayerAssets& a, const assessment::LandRates& rates)
{
    LandLine l;
    const assessment::InsideLand in = assessment::InsideLand::FromRow(a.pag4);
    std::vector<std::pair<Decimal, Decimal>> cells;
    // Column 1 is the yards, summed over their six sub-columns. Columns 2..9 are the eight
    // intra-muros categories.
    for (int x = 0; x < 6; ++x) {
        l.c[1] += in.yards[x];
        cells.push_back({in.yards[x], rates.yards[x]});
    }
    l.i[1] = RegisterTax(cells);
    for (int r = 1; r <= 8; ++r) {
        cells.clear();
        for (int x = 0; x < 6; ++x) {
            l.c[r + 1] += in.area[r - 1][x];
            cells.push_back({in.area[r - 1][x], rates.inside[r - 1][x]});
        }
        l.i[r + 1] = RegisterTax(cells);
    }
    int64_t inside = 0;
    for (int k = 1; k <= 9; ++k)
        inside += l.i[k];
    // The sum of the taxes i[1..9], not of the areas.
    l.c[10] = Decimal(inside);

    const assessment::OutsideLand out = assessment::OutsideLand::FromRow(a.pag1);
    int64_t outside = 0;
    // Columns 11..19 follow the categories of kOutsideCategories, each summed over five
    // sub-columns. c[20] collects their taxes.
    for (int k = 0; k < 9; ++k) {
        const int n = kOutsideCategories[k];
        cells.clear();
        for (int x = 0; x < 5; ++x) {
            l.c[11 + k] += out.area[n - 1][x];
            cells.push_back({out.area[n - 1][x], rates.outside[n - 1][x]});
        }
        l.i[11 + k] = RegisterTax(cells);
        outside += l.i[11 + k];
    }
    l.c[20] = Decimal(outside);
    return l;
}

XlsRows LandRows()
{
    // The order is C1, I1, ..., C9, I9, C10, C11, I11, ..., C19, I19, C20, giving 41 columns.
    // BuildMatricola pushes the values in the same order.
    std::vector<QString> columns{"ROL", "NUMEP", "CNP"};
    std::vector<Kind> kinds{Kind::Number, Kind::Text, Kind::Text};
    for (int k = 1; k <= 20; ++k) {
        columns.push_back(QStringLiteral("C%1").arg(k));
        kinds.push_back(Kind::Number);
        if (k != 10 && k != 20) {
            columns.push_back(QStringLiteral("I%1").arg(k));
            kinds.push_back(Kind::Number);
        }
    }
    return XlsRows(columns, kinds);
}

// --- Cladiri ---

QString UseText(int destinatie)
{
    // A destination outside 1..4 leaves the use cell empty.
    switch (destinatie) {
    case 1:
        return QStringLiteral("locuinta");
    case 2:
        return QStringLiteral("anexa");
    case 3:
        return QStringLiteral("mansrd.loc.");
    case 4:
        return QStringLiteral("mansrd.neloc.");
    default:
        return {};
    }
}

// Valued within `months` before 1 January of the fiscal year.
bool ValuedWithin(const QDate& dataeval, int months, int year)
{
    // With year 2024 and 36 months, 2021-01-01 plus 36 months reaches 2024-01-01 and counts, while
    // 2020-12-31 gives 2023-12-31 and does not. An invalid date never counts.
    return dataeval.isValid() && dataeval.addMonths(months) >= QDate(year, 1, 1);
}

QStringList BuildingCells(const reg::Taxpayer& t, const assessment::BuildingRow* b, bool first,
                          const assessment::BuildingTaxSettings& settings, int year)
{
    // There are 18 cells, indices 0..17, which FillMatricola writes to sheet columns 1..18. A cell
    // left empty leaves the template cell as it is.
    QStringList c(18);
    // Only a taxpayer's first building row carries the role, name and CNP.
    if (first) {
        c[0] = RoleValue(t.rol).toText().c_str();
        c[1] = t.numep;
        c[2] = t.cnp;
    }
    // A null building gives a row with only the taxpayer's identity. It is used for taxpayers
    // without buildings when the option asks for them.
    if (!b)
        return c;
    const QString x = QStringLiteral("X");
    c[3] = b->MIXTA;
    c[4] = UseText(b->DESTINATIE);
    const bool natural = t.tip.trimmed().toUpper() == QLatin1String("FIZICA");
    const assessment::BuildingUse use = assessment::BuildingUseOf(b->TIPC);
    if (natural && use == assessment::BuildingUse::Residential) {
        // A non-zero CODMAT is printed as "lemn", a zero one as "beton".
        c[5] = b->CODMAT != 0 ? QStringLiteral("lemn") : QStringLiteral("beton");
        c[6] = b->SUPRAFD.toQString();
        c[7] = QString::number(b->ANUL);
        c[8] = b->CUUTIL == QLatin1String("DA") ? x : QString();
        c[9] = b->ZONA;
        c[10] = QString::number(b->RANG);
    } else if (use == assessment::BuildingUse::NonResidential) {
        // Non-residential buildings count as recently valued within 60 months for natural persons
        // and within 36 months for others.
        c[13] = ValuedWithin(b->DATAEVAL, natural ? 60 : 36, year) ? x : QString();
        c[14] = b->VALOAREN.toQString();
        c[15] = b->ACTAGR == QLatin1String("DA") ? x : QString();
    } else if (!natural && use == assessment::BuildingUse::Residential) {
        c[13] = ValuedWithin(b->DATAEVAL, 36, year) ? x : QString();
        c[14] = b->VALOAREJR.toQString();
    }
    // The tax is computed only when the person type is not blank.
    if (!t.tip.trimmed().isEmpty())
        c[16] =
            QString::number(assessment::ComputeBuildingTax(*b, assessment::PersonTypeOf(t.tip), settings, year).taxLei);
    c[17] = b->ADRESA;
    return c;
}

// Columns of "Cladiri" written as numbers.
bool NumberColumn(int column)
{
    // The column numbers are 1-based: role, area, year, rank, value and tax. A cell that does not
    // parse as a decimal is written as text.
    return column == 1 || column == 7 || column == 8 || column == 11 || column == 15 || column == 17;
}

// --- Cumulat ---

constexpr int kCumulated = 28;

} // namespace

// Each cell's tax is summed, then half a unit is added and the result truncated, which rounds the
// sum half-up to whole lei. For example, 12.50 becomes 13.00 and gives 13, while 12.49 becomes
// 12.99 and gives 12.
int64_t RegisterTax(const std::vector<std::pair<Decimal, Decimal>>& cells)
{
    Decimal sum;
    for (const auto& [area, rate] : cells)
        sum += assessment::CellTax(area, rate);
    sum += Decimal::fromUnits(Decimal::Scale / 2);
    return sum.trunc();
}

const MatricolaInfo& MatricolaInfoOf(MatricolaKind kind)
{
    // The table is indexed by int(kind), so its entries must stay in the order of MatricolaKind's
    // values.
    static const MatricolaInfo infos[] = {
        {MatricolaKind::Terenuri, "Terenuri", "Registrul Matricol", kInclPatrimoniu, "RMTeren", "RMTeren", "",
         "Calculez Matricole Teren..."},
        {MatricolaKind::Cladiri, "Cladiri", "Registrul Matricol", kInclPatrimoniu, "RMCladiri", "RMCladiri",
         "Listare Matricola", "Calculez Matricola Cladiri..."},
        {MatricolaKind::Auto, "Mijloace de transport", "Registrul Matricol", kInclPatrimoniu, "RMAuto", "RMAuto",
         "Matricola Auto", "Calculez Matricola Auto..."},
        {MatricolaKind::Cumulat, "Cumulat", "Registrul Matricol", kInclPatrimoniu, "MatricTot", "XLSTmp", "",
         "Calculez matricola..."},
        {MatricolaKind::Psi, "PSI / Paza", "Matricola PSI/Paza", "Inclusiv gospodariile fara datorii", "PazaPSI", "PSI",
         "", " Calculez ..."},
    };
    return infos[int(kind)];
}

MatricolaTable BuildMatricola(storage::Database& db, const core::AdminValues& admin, const db::Settings& settings,
                              MatricolaKind kind, const MatricolaChoice& choice, const MatricolaContext& context,
                              const std::function<void()>& step)
{
    MatricolaTable table;
    table.kind = kind;
    const int year = context.fiscalYear;
    std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(db, choice.range);
    // This counts every selected taxpayer, including those that get no row later. The Psi case
    // replaces it with its own selection's count.
    table.taxpayers = int(taxpayers.size());
    // Calls the progress step only when one is given.
    auto tick = [&] {
        if (step)
            step();
    };

    switch (kind) {
    case MatricolaKind::Terenuri: {
        const assessment::LandRates rates = assessment::AssessmentSettings::Load(admin, settings).land;
        table.markers = {{"#LOC", LocalityMarker(choice, context)}};
        table.rows = LandRows();
        // Land is sorted by role; the Cladiri and Auto lists keep the order of selection.
        SortByRole(taxpayers);
        for (const reg::Taxpayer& t : taxpayers) {
            tick();
            const std::optional<assessment::TaxpayerAssets> a = assessment::ReadTaxpayerAssets(db, t.idgos);
            // A taxpayer whose assets cannot be read gets no row, even with the option on.
            if (!a)
                continue;
            const LandLine l = LandOf(*a, rates);
            // With the option off, a taxpayer is skipped when both tax totals are 0. A taxpayer
            // with areas but zero rates is skipped too.
            if (!choice.option && l.c[10].isZero() && l.c[20].isZero())
                continue;
            std::vector<Value> row{RoleValue(t.rol), Text(t.numep), Text(t.cnp)};
            for (int k = 1; k <= 20; ++k) {
                row.push_back(Number(l.c[k]));
                if (k != 10 && k != 20)
                    row.push_back(Value(l.i[k]));
            }
            table.rows.addRow(std::move(row));
        }
        break;
    }
    case MatricolaKind::Cladiri: {
        const assessment::BuildingTaxSettings building = assessment::BuildingTaxSettings::FromAdmin(admin);
        table.markers = {{"#LOC", LocalityMarker(choice, context)}, {"#AN", QString::number(year)}};
        for (const reg::Taxpayer& t : taxpayers) {
            tick();
            const std::optional<assessment::TaxpayerAssets> a = assessment::ReadTaxpayerAssets(db, t.idgos);
            std::vector<const assessment::BuildingRow*> inRecords;
            // Only buildings entered before 1 January of the fiscal year count. Buildings with no
            // entry date are left out.
            if (a)
                for (const assessment::BuildingRow& b : a->buildings)
                    if (b.DATAIN.isValid() && b.DATAIN < QDate(year, 1, 1))
                        inRecords.push_back(&b);
            if (inRecords.empty()) {
                // With the option on, a taxpayer without counted buildings still gets an
                // identity-only row.
                if (choice.option)
                    table.buildings.push_back(BuildingCells(t, nullptr, true, building, year));
                continue;
            }
            bool first = true;
            for (const assessment::BuildingRow* b : inRecords) {
                table.buildings.push_back(BuildingCells(t, b, first, building, year));
                first = false;
            }
        }
        break;
    }
    case MatricolaKind::Auto: {
        table.markers = {{"#LOC", LocalityMarker(choice, context)}};
        table.rows =
            XlsRows({"ROL", "NUMEP", "CNP", "DENUM", "UM", "CANT", "SUMA"},
                    {Kind::Number, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Number, Kind::Number});
        const QString vehicles = QStringLiteral("Impozit pe mijloace de transport");
        for (const reg::Taxpayer& t : taxpayers) {
            tick();
            for (const assessment::DatoriiRow& d : assessment::ReadDatorii(db, t.idgos)) {
                // Only assessed rows (TIP "A") of the vehicle group, or named "Alte autovehicule",
                // are listed.
                if (d.TIP != QLatin1String("A") ||
                    (d.GRUPA != vehicles && d.DENUM != QLatin1String("Alte autovehicule")))
                    continue;
                // The amount assessed: a vehicle paid since stays in the register.
                if (!choice.option && d.SUMA2 == 0)
                    continue;
                table.rows.addRow({RoleValue(t.rol), Text(t.numep), Text(t.cnp), Text(d.DENUM), Text(d.UM),
                                   Number(d.CANT), Value(d.SUMA2)});
            }
            const std::optional<assessment::ScVeteraniRow> e = assessment::ReadScVeterani(db, t.idgos);
            // With no exemption row the amount is 0. The option then still adds a "Scutire
            // veterani" line with 0.
            const int64_t exempted = e ? e->SCAUTO : 0;
            if (choice.option || exempted != 0)
                table.rows.addRow({RoleValue(t.rol), Text(t.numep), Text(t.cnp), Text("Scutire veterani"), Text("-"),
                                   Value(int64_t(1)), Value(exempted)});
        }
        break;
    }
    case MatricolaKind::Cumulat: {
        table.markers = {{"#ANUL", QString::number(year)}, {"#Localitatea", context.locality}};
        std::vector<QString> columns{"ROL", "NUMEP", "CNP"};
        std::vector<Kind> kinds{Kind::Number, Kind::Text, Kind::Text};
        for (int k = 1; k <= kCumulated; ++k) {
            columns.push_back(QStringLiteral("A%1").arg(k));
            kinds.push_back(Kind::Number);
        }
        table.rows = XlsRows(columns, kinds);
        SortByRole(taxpayers);
        static const std::array<QString, 4> groups = {"Impozit pe cladiri", "Impozit pe teren intravilan",
                                                      "Impozit pe teren extravilan",
                                                      "Impozit pe mijloace de transport"};
        for (const reg::Taxpayer& t : taxpayers) {
            tick();
            // A taxpayer with a blank role gets no row.
            if (t.rol.trimmed().isEmpty())
                continue;
            const std::optional<assessment::TaxpayerAssets> a = assessment::ReadTaxpayerAssets(db, t.idgos);
            if (!a)
                continue;
            // The array is indexed 1..28, with index 0 unused. A[2], A[4], A[6] and A[8] are never
            // set and stay 0.
            Decimal A[kCumulated + 1];
            for (const assessment::BuildingRow& b : a->buildings) {
                if (!b.DATAIN.isValid() || b.DATAIN >= QDate(year, 1, 1))
                    continue;
                const assessment::BuildingUse use = assessment::BuildingUseOf(b.TIPC);
                const bool dwelling = b.DESTINATIE == 1;
                // Residential buildings count in A1 (dwellings) or A3 (others); non-residential
                // ones count in A5 or A7.
                if (use == assessment::BuildingUse::Residential)
                    A[dwelling ? 1 : 3] += Decimal(1);
                else if (use == assessment::BuildingUse::NonResidential)
                    A[dwelling ? 5 : 7] += Decimal(1);
            }
            for (const assessment::DatoriiRow& d : assessment::ReadDatorii(db, t.idgos)) {
                if (d.TIP != QLatin1String("A"))
                    continue;
                // Only the building tax is filtered, keeping positive amounts unless the option is
                // on. The other three groups add every amount, including zero and negative ones.
                if (d.GRUPA == groups[0] && (choice.option || d.SUMA2 > 0))
                    A[9] += Decimal(d.SUMA2);
                else if (d.GRUPA == groups[1])
                    A[17] += Decimal(d.SUMA2);
                else if (d.GRUPA == groups[2])
                    A[26] += Decimal(d.SUMA2);
                else if (d.GRUPA == groups[3])
                    A[27] += Decimal(d.SUMA2);
            }
            // The veteran exemptions are added to the same tax columns: A9 buildings, A17
            // intra-muros land (SCCC + SCTI), A26 extra-muros land, A27 vehicles.
            if (const auto e = assessment::ReadScVeterani(db, t.idgos)) {
                A[9] += Decimal(e->SCCLAD);
                A[17] += Decimal(e->SCCC + e->SCTI);
                A[26] += Decimal(e->SCTE);
                A[27] += Decimal(e->SCAUTO);
            }
            const assessment::InsideLand in = assessment::InsideLand::FromRow(a->pag4);
            auto inside = [&in](int r) {
                Decimal s;
                for (int x = 0; x < 6; ++x)
                    s += in.area[r - 1][x];
                return s;
            };
            for (int x = 0; x < 6; ++x)
                A[10] += in.yards[x];
            // Categories 2 and 3 share A12, and category 6 goes last, to A28.
            A[11] = inside(1);
            A[12] = inside(2) + inside(3);
            A[13] = inside(4);
            A[14] = inside(5);
            A[15] = inside(7);
            A[16] = inside(8);
            A[28] = inside(6);
            const assessment::OutsideLand out = assessment::OutsideLand::FromRow(a->pag1);
            auto outside = [&out](int n) {
                Decimal s;
                for (int x = 0; x < 5; ++x)
                    s += out.area[n - 1][x];
                return s;
            };
            // Categories 4, 6 and 9 are left out here, filling A18..A25 from the other eight.
            const int outsideColumns[8] = {1, 2, 3, 5, 7, 8, 10, 11};
            for (int k = 0; k < 8; ++k)
                A[18 + k] = outside(outsideColumns[k]);
            std::vector<Value> row{RoleValue(t.rol), Text(t.numep), Text(t.cnp)};
            for (int k = 1; k <= kCumulated; ++k)
                row.push_back(Number(A[k]));
            table.rows.addRow(std::move(row));
        }
        break;
    }
    case MatricolaKind::Psi: {
        QString title = QStringLiteral("MATRICOLA PSI / Paza");
        if (!choice.range.personType.isEmpty())
            title += QStringLiteral(", persoana ") + choice.range.personType.toLower();
        table.markers = {{"#TITLU", title}};
        table.rows = XlsRows({"SATUL", "ROL", "PAZACURENT", "PAZAREST", "PSICURENT", "PSIREST"},
                             {Kind::Text, Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number});
        // Each bound applies on its own; a role that is no number passes no bound.
        reg::TaxpayerRange range = choice.range;
        // The range bounds are cleared, so the selection ignores them; they are checked per
        // taxpayer below.
        range.from = range.to = 0;
        std::vector<reg::Taxpayer> chosen = reg::SelectTaxpayers(db, range);
        table.taxpayers = int(chosen.size());
        const QDate jan1(year, 1, 1);
        for (const reg::Taxpayer& t : chosen) {
            tick();
            const std::optional<double> n = reg::RoleNumber(t.rol);
            // With from 10 and to 20, the role "15" passes and "25" fails. A role that is not a
            // number fails whenever either bound is set.
            if ((choice.range.from > 0 && (!n || *n < double(choice.range.from))) ||
                (choice.range.to > 0 && (!n || *n > double(choice.range.to))))
                continue;
            int64_t psic = 0, psir = 0, pazac = 0, pazar = 0;
            bool any = false;
            for (const assessment::DatoriiRow& d : assessment::ReadDatorii(db, t.idgos)) {
                // "PSI" must match exactly, while the guard group matches in any case.
                const bool psi = d.GRUPA == QLatin1String("PSI");
                const bool paza = d.GRUPA.toUpper() == QLatin1String("PAZA");
                if (!psi && !paza)
                    continue;
                // With the option off, rows with neither an amount nor an initial balance are
                // skipped.
                if (!choice.option && d.SUMA2 == 0 && d.RESTINI == 0)
                    continue;
                any = true;
                // A fee levied during the year counts as the year's own.
                const bool current = !d.DINDATA.isValid() || d.DINDATA >= jan1;
                int64_t& cur = psi ? psic : pazac;
                int64_t& rest = psi ? psir : pazar;
                if (current) {
                    cur += d.SUMA2;
                    rest += d.RESTINI;
                } else {
                    // A fee levied before 1 January counts wholly as remainder. For example, an
                    // amount of 50 with an initial balance of 20 adds 70.
                    rest += d.SUMA2 + d.RESTINI;
                }
            }
            // A taxpayer with no qualifying PSI or guard row gets no line.
            if (any)
                table.rows.addRow(
                    {Text(t.satul), Text(t.rol.trimmed()), Value(pazac), Value(pazar), Value(psic), Value(psir)});
        }
        break;
    }
    }
    return table;
}

bool RefusedWhenEmpty(const MatricolaTable& table)
{
    // Only kinds with an empty-result title are refused, and only when they have no rows.
    return !MatricolaInfoOf(table.kind).emptyTitle.isEmpty() && RowCount(table) == 0;
}

int RowCount(const MatricolaTable& table)
{
    // For Cladiri the count is the building rows, including identity-only ones.
    return table.kind == MatricolaKind::Cladiri ? int(table.buildings.size()) : table.rows.rowCount();
}

void FillMatricola(documents::TExportXLSModel& model, const MatricolaTable& table)
{
    for (const auto& [key, text] : table.markers)
        model.SetText(key, text);
    if (table.kind != MatricolaKind::Cladiri) {
        model.WriteRows(table.rows);
        return;
    }
    // "Cladiri" has no marker row: copies of row 8, one per building, then the totals over them.
    constexpr int first = 8;
    workbook::Sheet& sheet = model.sheet();
    const int n = int(table.buildings.size());
    // Row 8 itself is the first building, so n-1 copies give n rows.
    if (n > 1)
        sheet.insertRowCopies(first, n - 1);
    for (int i = 0; i < n; ++i) {
        const QStringList& cells = table.buildings[size_t(i)];
        for (int c = 0; c < cells.size(); ++c) {
            // An empty cell keeps what the template's row holds.
            if (cells[c].isEmpty())
                continue;
            if (NumberColumn(c + 1)) {
                if (const auto d = Decimal::parse(QStringView(cells[c])))
                    sheet.setValue(first + i, c + 1, workbook::CellValue::Literal(d->toString()));
                else
                    sheet.setText(first + i, c + 1, cells[c]);
            } else {
                sheet.setText(first + i, c + 1, cells[c]);
            }
        }
    }
    // For example, 3 buildings fill rows 8..10, and row 11 sums 8..10. With no building, the
    // totals row is 9 and sums row 8 alone.
    const int total = first + std::max(n, 1);
    for (int column : {7, 15, 17}) {
        const QString letters = QString::fromStdString(workbook::ColumnLetters(column));
        sheet.setFormula(total, column, QStringLiteral("SUM(%1%2:%1%3)").arg(letters).arg(first).arg(total - 1));
    }
}

bool WriteMatricola(const base::Folders& folders, const MatricolaTable& table, const QString& path, QString* error)
{
    const MatricolaInfo& info = MatricolaInfoOf(table.kind);
    QDir().mkpath(folders.temp);
    const QString copy = base::NextTempFile(folders, info.workName, QString::fromLatin1(workbook::WorkbookExtension));
    // A failure to get a temporary name or to extract the template returns false; on an extraction
    // failure, ExtractTemplate sets the error.
    if (copy.isEmpty() || !documents::ExtractTemplate(info.templateName, QStringLiteral("MODEL"), copy, error))
        return false;
    bool saved = false;
    {
        documents::TExportXLSModel model(folders);
        if (model.Open(copy)) {
            FillMatricola(model, table);
            saved = model.book().save(path);
            model.book().close();
        }
    }
    // The copy is removed whether or not the save worked.
    QFile::remove(copy);
    if (!saved && error)
        *error = documents::ListNotSavedText(path);
    return saved;
}

QString RunMatricola(core::Session& session, MatricolaKind kind, const MatricolaChoice& choice)
{
    const MatricolaInfo& info = MatricolaInfoOf(kind);
    MatricolaContext context;
    context.fiscalYear = session.fiscalYear();
    context.locality = session.admin().text(QString::fromLatin1(core::admin_names::LocalitateaLab));
    ui::Progress& progress = ui::interaction().progress();
    progress.Begin();
    progress.setText(info.progress);
    MatricolaTable table;
    try {
        table = BuildMatricola(session.database(), session.admin(), session.settings(), kind, choice, context,
                               [&progress] { progress.Step(); });
    } catch (...) {
        progress.End();
        throw;
    }
    progress.End();
    // An empty result shows the kind's empty title and returns an empty string without filling a
    // template.
    if (RefusedWhenEmpty(table)) {
        ui::interaction().message(info.emptyTitle, text::NothingChosen(), ui::BtnOk, ui::KindEroare);
        return {};
    }
    return cashregister::FillListTemplate(session.folders(), info.templateName, info.workName,
                                          [&table](documents::TExportXLSModel& model) { FillMatricola(model, table); });
}

} // namespace lirma::registers
