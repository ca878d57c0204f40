/*
 * Lists the non-residential buildings whose valuation has lapsed, for one person type. The
 * taxpayers of that type go into a map by IDGOS. A building is kept when its owner is there, its
 * TIPC is "N", it was entered before the fiscal year and ValuationExpired holds; its tax is then
 * computed. The lines are sorted, turned into text rows and written into the "NeCladiri" template
 * from its data row down.
 */
#include "lists/unvalued_buildings.h"

#include "assessment/building_tax.h"
#include "assessment/building_texts.h"
#include "cashregister/list_workbook.h"
#include "core/session.h"
#include "register/buildings.h"

#include <algorithm>
#include <map>

namespace lirma::lists {

namespace {

// The template's data row and its columns.
constexpr int kDataRow = 6;

} // namespace

bool ValuationExpired(const QDate& dataeval, int fiscalYear, int years)
{
    // An invalid date always counts as expired. Otherwise the cutoff is January 1 of fiscalYear -
    // years: for year Y and 5 years, a date on the last day of Y-6 is expired and January 1 of Y-5
    // is not.
    return !dataeval.isValid() || dataeval < QDate(fiscalYear - years, 1, 1);
}

ListOutput CladiriNeevaluate(core::Session& session, bool naturalPersons)
{
    storage::Database& db = session.database();
    const int year = session.fiscalYear();
    ListProgress progress(QStringLiteral("Calculez Lista..."), 2);
    const assessment::BuildingTaxSettings settings = assessment::BuildingTaxSettings::FromAdmin(session.admin());
    const int years = naturalPersons ? 5 : settings.evalPJAni;
    // std::map keeps node addresses stable, so the Line pointers into it stay valid while lines is
    // used.
    std::map<int64_t, reg::Taxpayer> taxpayers;
    TaxpayerFilter filter;
    filter.personType = naturalPersons ? QStringLiteral("FIZICA") : QStringLiteral("JURIDICA");
    for (reg::Taxpayer& t : SelectTaxpayers(db, filter, false))
        taxpayers.emplace(t.idgos, std::move(t));
    struct Line {
        const reg::Taxpayer* t;
        assessment::BuildingRow b;
        int64_t tax;
    };
    std::vector<Line> lines;
    const QDate first(year, 1, 1);
    for (const assessment::BuildingRow& b : reg::ReadAllBuildings(db)) {
        const auto it = taxpayers.find(b.IDGOS);
        if (it == taxpayers.end() || b.TIPC.trimmed() != QLatin1String("N"))
            continue;
        // A building without an entry date is kept; one entered on or after January 1 of the
        // fiscal year is skipped.
        if (b.DATAIN.isValid() && b.DATAIN >= first)
            continue;
        if (!ValuationExpired(b.DATAEVAL, year, years))
            continue;
        const auto tax = assessment::ComputeBuildingTax(
            b, naturalPersons ? assessment::PersonType::Fizica : assessment::PersonType::Juridica, settings, year);
        lines.push_back({&it->second, b, tax.taxLei});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        const int64_t ra = RoleNumber(a.t->rol).value_or(-1), rb = RoleNumber(b.t->rol).value_or(-1);
        // Lines are ordered by village, then role number (a role without digits as -1), then
        // IDMANUAL; stable_sort keeps the read order among equal keys.
        return std::tie(a.t->satul, ra, a.b.IDMANUAL) < std::tie(b.t->satul, rb, b.b.IDMANUAL);
    });
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("ROL"),          QStringLiteral("NUMEP"), QStringLiteral("CNP"),
                             QStringLiteral("Mixta"),        QStringLiteral("Destinatie"),
                             QStringLiteral("Data evaluarii"), QStringLiteral("Valoare"),
                             QStringLiteral("Activ. agricola"), QStringLiteral("Impozit")};
    int64_t previous = -1;
    for (const Line& l : lines) {
        // ROL, name and CNP are written only on a taxpayer's first line; previous starts at -1, so
        // the very first line always shows them.
        const bool firstOfTaxpayer = l.t->idgos != previous;
        previous = l.t->idgos;
        const base::Decimal value = l.b.VALOAREN;
        out.rows.push_back(QStringList{firstOfTaxpayer ? l.t->rol : QString(), firstOfTaxpayer ? l.t->numep : QString(),
                                       firstOfTaxpayer ? l.t->cnp : QString(), l.b.MIXTA.trimmed(),
                                       assessment::DestinationText(l.b.DESTINATIE),
                                       l.b.DATAEVAL.isValid() ? DateText(l.b.DATAEVAL) : QString(),
                                       value.toQString(2), l.b.ACTAGR.trimmed() == QLatin1String("DA") ? "X" : "",
                                       QString::number(l.tax)});
    }
    const QString kind = naturalPersons ? QStringLiteral("Persoane Fizice") : QStringLiteral("Persoane Juridice");
    out.path = cashregister::FillListTemplate(
        session.folders(), QStringLiteral("NeCladiri"), QStringLiteral("NeCladiri"), [&](documents::TExportXLSModel& x) {
            workbook::Sheet& s = x.sheet();
            s.setText(2, 1, QStringLiteral("(cladiri nerezidentiale a caror evaluare a expirat) - ") + kind);
            // With no rows, the template's single data row is removed and nothing else is filled.
            if (out.rows.empty()) {
                s.deleteRows(kDataRow, kDataRow);
                return;
            }
            if (out.rows.size() > 1)
                s.insertRowCopies(kDataRow, int(out.rows.size()) - 1);
            for (size_t i = 0; i < out.rows.size(); ++i) {
                const int r = kDataRow + int(i);
                const QStringList& row = out.rows[i];
                // Columns 1 to 5 take the first five texts; date, value, agricultural mark and tax
                // go to columns 12 to 15.
                for (int c = 0; c < 5; ++c)
                    s.setText(r, c + 1, row[c]);
                s.setText(r, 12, row[5]);
                s.setNumber(r, 13, row[6].toDouble());
                s.setText(r, 14, row[7]);
                s.setInteger(r, 15, lines[i].tax);
            }
        });
    return out;
}

} // namespace lirma::lists
