/*
 * Builds the detailed "to collect" list. CollectLineOf turns one taxpayer's computed balance (its
 * impozite, debite and taxe rows) into a CollectLine: four yearly groups of arrears and current
 * amounts and penalties, plus levies in the order met. ListaDeIncasatDetaliata computes that line
 * for each selected taxpayer at the chosen date and filters it with keptRow. From the kept lines
 * it derives arrears-only lines and builds both text tables. It then fills the "DeIncasat"
 * template: the first sheet gets a four-column block per levy group, and a copy made before any
 * change, named "Ramasite", is cut down to the arrears columns.
 */
#include "lists/collect_list.h"

#include "cashregister/list_workbook.h"
#include "core/session.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <algorithm>

namespace lirma::lists {

namespace {

// The template "DeIncasat": headers in row 7 (sub-headers in 8 and 9), the data row 10; four yearly
// blocks of five columns from column 6, a spare levy block of four ("L.R.", "Curent", "Maj.",
// "Total") at 26, "TOTAL" at 30.
constexpr int kHeaderRow = 7;
constexpr int kTitleRow = 4;
constexpr int kTitleColumn = 4;
constexpr int kDataRow = 10;
constexpr int kFirstBlock = 6;
constexpr int kYearlyWidth = 5;
constexpr int kSpareBlock = 26;
// Spare block at 26 = 6 + 4 blocks × 5 columns; TOTAL follows it at 26 + 4 = 30.
constexpr int kLevyWidth = 4;

// Index 0–3 in this order picks both a CollectLine::yearly slot and a template block.
const QStringList& collectYearlyGroups()
{
    static const QStringList g = {QStringLiteral("Impozit pe cladiri"), QStringLiteral("Impozit pe teren intravilan"),
                                  QStringLiteral("Impozit pe teren extravilan"),
                                  QStringLiteral("Impozit pe mijloace de transport")};
    return g;
}

// The band, with inclusive bounds, applies only when `withBand` is set (the first sheet). With a
// band of [100, 500], a total of 50 is dropped. Negative totals need includeCredits; zero totals
// need includeZero.
bool keptRow(int64_t total, const CollectOptions& o, bool withBand)
{
    if (withBand && o.band && (total < o.bandFrom || total > o.bandTo))
        return false;
    if (!o.includeCredits && total < 0)
        return false;
    if (!o.includeZero && total == 0)
        return false;
    return true;
}

// The data row's copies hold no amount: a 0 is left as the empty cell it already is.
void putAmount(workbook::Sheet& s, int row, int column, int64_t v)
{
    if (v != 0)
        s.setInteger(row, column, v);
}

} // namespace

// Exact-name linear search; callers pass trimmed names. A new group is appended with zero amounts.
// The returned reference holds only until another group is appended.
CollectLine::Levy& CollectLine::levy(const QString& group)
{
    for (auto& [name, l] : levies)
        if (name == group)
            return l;
    levies.emplace_back(group, Levy{});
    return levies.back().second;
}

int CollectYearlyIndex(const QString& group)
{
    const QString g = group.trimmed();
    for (int i = 0; i < 4; ++i)
        if (collectYearlyGroups()[i].compare(g, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CollectLine CollectLineOf(const collections::Balance& balance, int fiscalYear)
{
    CollectLine line;
    const QDate first(fiscalYear, 1, 1);
    for (const auto& r : balance.impozite) {
        // The arrears penalties are min(MAJOR, MAJOR1) when both are nonzero, else 0, and the rest
        // of MAJOR1 is current. MAJOR 30 with MAJOR1 50 gives 30 and 20; MAJOR 30 with MAJOR1 20
        // gives 20 and 0.
        const int64_t lrPenalties = r.MAJOR1 != 0 ? (r.MAJOR == 0 ? 0 : std::min(r.MAJOR, r.MAJOR1)) : 0;
        const int i = CollectYearlyIndex(r.GRUPA);
        if (i < 0) {
            CollectLine::Levy& l = line.levy(r.GRUPA.trimmed());
            l.arrears += r.RAM1;
            l.current += r.CUR1;
            l.penalties += r.MAJOR1;
        } else {
            CollectLine::Yearly& y = line.yearly[size_t(i)];
            y.arrears += r.RAM1;
            y.arrearsPenalties += lrPenalties;
            y.current += r.CUR1;
            y.currentPenalties += r.MAJOR1 - lrPenalties;
        }
        // The line total adds the rows' DEPLATA; it is not summed from the per-group amounts.
        line.total += r.DEPLATA;
    }
    for (const auto& d : balance.debite) {
        // A debit with nothing to pay adds nothing, not even penalties.
        if (d.DEPLATA == 0)
            continue;
        // Only a date strictly before 1 January counts as arrears; an invalid date counts as
        // current.
        const bool old = d.DINDATA.isValid() && d.DINDATA < first;
        const int i = CollectYearlyIndex(d.GRUPA);
        if (i < 0) {
            CollectLine::Levy& l = line.levy(d.GRUPA.trimmed());
            (old ? l.arrears : l.current) += d.SUMAC;
            l.penalties += d.MAJOR;
        } else {
            CollectLine::Yearly& y = line.yearly[size_t(i)];
            (old ? y.arrears : y.current) += d.SUMAC;
            // A yearly group's debit penalties always go to the current penalties, whatever the
            // debit's date.
            y.currentPenalties += d.MAJOR;
        }
        line.total += d.DEPLATA;
    }
    for (const auto& t : balance.taxe) {
        if (t.DEPLATA == 0 && t.CUR1 == -t.REST1)
            continue; // a levy whose overpaid current year pays exactly its arrears
        CollectLine::Levy& l = line.levy(t.GRUPA.trimmed());
        l.arrears += t.REST1;
        // A levy's reduction comes off its current amount; these rows add no penalties.
        l.current += t.CUR1 - t.REDUC;
        line.total += t.DEPLATA;
    }
    return line;
}

ListOutput ListaDeIncasatDetaliata(core::Session& session, const CollectOptions& o)
{
    const ListHeading heading = HeadingOf(session);
    const std::vector<reg::Taxpayer> taxpayers = SelectTaxpayers(session.database(), o.filter, true);
    const QString title = QString::fromLatin1(kCollectTitle);
    if (taxpayers.empty()) {
        ui::ShowMessage(title, QStringLiteral("Nu exista nici un ROL in ") + o.filter.village + QStringLiteral("!"),
                        ui::BtnOk, ui::KindAtentie);
        return {};
    }
    const CommuneRows rows(session.database());
    // With no date chosen, the list is computed for today.
    const QDate date = o.date.isValid() ? o.date : heading.today;

    std::vector<CollectLine> lines;
    {
        ListProgress progress(QStringLiteral("Calculez Lista de incasat..."), int(taxpayers.size()));
        for (const reg::Taxpayer& t : taxpayers) {
            progress.step();
            CollectLine line = CollectLineOf(ListBalance(rows.of(t.idgos), t, date, heading.fiscalYear),
                                              heading.fiscalYear);
            // The pointer refers into `taxpayers`, which lives until the function returns.
            line.taxpayer = &t;
            if (keptRow(line.total, o, true))
                lines.push_back(std::move(line));
        }
    }

    // Levy groups of the first sheet in the order met; of the second, those whose arrears sum is not 0.
    QStringList levyGroups;
    // Only kept lines contribute groups, so a levy met only on dropped taxpayers gets no block.
    for (const CollectLine& l : lines)
        for (const auto& [g, v] : l.levies)
            if (!levyGroups.contains(g))
                levyGroups << g;

    // The second sheet: arrears only; a levy's negative current amount reduces its arrears.
    struct ArrearsLine {
        const CollectLine* line;
        std::array<int64_t, 8> yearly{}; // debit and penalties per yearly group
        std::vector<int64_t> levies;     // per levy group of the first sheet
        int64_t total = 0;
    };
    std::vector<ArrearsLine> arrearsLines;
    std::vector<int64_t> levySums(size_t(levyGroups.size()), 0);
    for (const CollectLine& l : lines) {
        ArrearsLine a;
        a.line = &l;
        a.levies.assign(size_t(levyGroups.size()), 0);
        // yearly[2i] holds group i's arrears debit and yearly[2i+1] its arrears penalties.
        for (size_t i = 0; i < 4; ++i) {
            a.yearly[2 * i] = l.yearly[i].arrears;
            a.yearly[2 * i + 1] = l.yearly[i].arrearsPenalties;
            a.total += l.yearly[i].arrears + l.yearly[i].arrearsPenalties;
        }
        for (const auto& [g, v] : l.levies) {
            // Arrears 100 with current -30 gives 70; with current +40 it stays 100. The levy's
            // penalties are left out.
            const int64_t arrears = v.arrears + std::min<int64_t>(v.current, 0);
            // indexOf always finds the group, since levyGroups was built from these same lines.
            a.levies[size_t(levyGroups.indexOf(g))] = arrears;
            a.total += arrears;
        }
        // The second sheet ignores the band but keeps the credits and zero rules, so a taxpayer
        // may appear on the first sheet and not on the second.
        if (!keptRow(a.total, o, false))
            continue;
        for (size_t k = 0; k < a.levies.size(); ++k)
            levySums[k] += a.levies[k];
        arrearsLines.push_back(std::move(a));
    }
    QStringList arrearsLevies;
    std::vector<size_t> arrearsLevyIndex;
    // A levy group gets an arrears column only when its sum over the kept arrears lines is not 0;
    // +50 and -50 cancel and drop the column.
    for (size_t k = 0; k < levySums.size(); ++k)
        if (levySums[k] != 0) {
            arrearsLevies << levyGroups[int(k)];
            arrearsLevyIndex.push_back(k);
        }

    // The rows as written.
    static const QStringList yearlyHeads = {QStringLiteral("L.R. Debit"), QStringLiteral("L.R. Maj."),
                                            QStringLiteral("Curent Debit"), QStringLiteral("Curent Maj."),
                                            QStringLiteral("Total")};
    ListOutput out;
    out.header << QStringLiteral("Nr. crt.") << QStringLiteral("ROL") << QStringLiteral("Nume si prenume / Denumire")
               << QStringLiteral("C.N.P. / C.U.I.") << QStringLiteral("Adresa");
    for (const QString& g : collectYearlyGroups())
        for (const QString& h : yearlyHeads)
            out.header << g + QLatin1Char(' ') + h;
    for (const QString& g : levyGroups)
        for (const char* h : {"L.R.", "Curent", "Maj.", "Total"})
            out.header << g + QLatin1Char(' ') + QLatin1String(h);
    out.header << QStringLiteral("TOTAL");
    auto personCells = [](int n, const reg::Taxpayer& t) {
        return QStringList{QString::number(n), t.rol, t.numep, t.cnp, base::FormatAddress(t.strada, t.adresa)};
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const CollectLine& l = lines[i];
        QStringList row = personCells(int(i) + 1, *l.taxpayer);
        for (const auto& y : l.yearly)
            row << AmountText(y.arrears) << AmountText(y.arrearsPenalties) << AmountText(y.current)
                << AmountText(y.currentPenalties) << QString::number(y.total());
        for (const QString& g : levyGroups) {
            // A group this taxpayer lacks is written as zeros.
            CollectLine::Levy v;
            for (const auto& [name, lv] : l.levies)
                if (name == g)
                    v = lv;
            row << AmountText(v.arrears) << AmountText(v.current) << AmountText(v.penalties)
                << QString::number(v.total());
        }
        row << QString::number(l.total);
        out.rows.push_back(row);
    }
    ListTable second;
    second.header << QStringLiteral("Nr. crt.") << QStringLiteral("ROL") << QStringLiteral("Nume si prenume / Denumire")
                  << QStringLiteral("C.N.P. / C.U.I.") << QStringLiteral("Adresa");
    for (const QString& g : collectYearlyGroups())
        second.header << g + QStringLiteral(" L.R. Debit") << g + QStringLiteral(" L.R. Maj.") << g + QStringLiteral(" Total");
    for (const QString& g : arrearsLevies)
        second.header << g + QStringLiteral(" L.R.");
    second.header << QStringLiteral("TOTAL");
    for (size_t i = 0; i < arrearsLines.size(); ++i) {
        const ArrearsLine& a = arrearsLines[i];
        QStringList row = personCells(int(i) + 1, *a.line->taxpayer);
        for (size_t g = 0; g < 4; ++g)
            row << AmountText(a.yearly[2 * g]) << AmountText(a.yearly[2 * g + 1])
                << QString::number(a.yearly[2 * g] + a.yearly[2 * g + 1]);
        for (size_t k : arrearsLevyIndex)
            row << AmountText(a.levies[k]);
        row << QString::number(a.total);
        second.rows.push_back(row);
    }

    const int levyCount = int(levyGroups.size());
    const int arrearsLevyCount = int(arrearsLevies.size());
    out.path = cashregister::FillListTemplate(
        session.folders(), QStringLiteral("DeIncasat"), QStringLiteral("DeIncas"),
        [&](documents::TExportXLSModel& x) {
            x.SetText(QStringLiteral("[UAT]"), QStringLiteral("U.A.T. ") + heading.unit);
            x.SetText(QStringLiteral("[LOCALITATEA]"), heading.locality);
            x.SetText(QStringLiteral("[INDOP]"), QStringLiteral("Ind.Op. ") + o.operatorText);
            x.SetText(QStringLiteral("[DATA]"), QStringLiteral("la data de ") + DateText(heading.today));
            x.SetText(QStringLiteral("[USER]"), heading.user);
            workbook::Workbook& book = x.book();
            // The copy is taken before sheet 0 changes, so both sheets start from the template's
            // layout; a negative index skips the second sheet below.
            const int sheet2 = book.copySheet(0, QStringLiteral("Ramasite"));

            // First sheet: levy blocks copied after the spare one, which then goes.
            workbook::Sheet& s = book.sheet(0);
            if (levyCount > 0) {
                // The copies go right after the spare block (from column 30), and each header is
                // set at its pre-deletion column. Deleting the spare block then shifts everything
                // left by 4. With 2 levies: blocks at 26 and 30, TOTAL at 34.
                s.copyColumns(kSpareBlock, kSpareBlock + kLevyWidth - 1, levyCount, kSpareBlock + kLevyWidth);
                for (int k = 0; k < levyCount; ++k)
                    s.setText(kHeaderRow, kSpareBlock + kLevyWidth * (k + 1), levyGroups[k]);
            }
            s.deleteColumns(kSpareBlock, kSpareBlock + kLevyWidth - 1);
            const int totalColumn = kSpareBlock + kLevyWidth * levyCount;
            if (lines.empty())
                s.deleteRows(kDataRow, kDataRow);
            else if (lines.size() > 1)
                s.insertRowCopies(kDataRow, int(lines.size()) - 1);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int r = kDataRow + int(i);
                const CollectLine& l = lines[i];
                // Only the four amount columns of each block and the TOTAL column are written; the
                // per-block total columns are not set here.
                s.setInteger(r, 1, int64_t(i) + 1);
                const QStringList& cells = out.rows[i];
                for (int c = 2; c <= 5; ++c)
                    s.setText(r, c, cells[c - 1]);
                for (int g = 0; g < 4; ++g) {
                    const int c = kFirstBlock + kYearlyWidth * g;
                    const auto& y = l.yearly[size_t(g)];
                    putAmount(s, r, c, y.arrears);
                    putAmount(s, r, c + 1, y.arrearsPenalties);
                    putAmount(s, r, c + 2, y.current);
                    putAmount(s, r, c + 3, y.currentPenalties);
                }
                for (const auto& [g, v] : l.levies) {
                    const int c = kSpareBlock + kLevyWidth * int(levyGroups.indexOf(g));
                    putAmount(s, r, c, v.arrears);
                    putAmount(s, r, c + 1, v.current);
                    putAmount(s, r, c + 2, v.penalties);
                }
                s.setInteger(r, totalColumn, l.total);
            }

            // Second sheet: the current columns go, a levy keeps its arrears column.
            if (sheet2 < 0)
                return;
            workbook::Sheet& a = book.sheet(sheet2);
            a.setText(kTitleRow, kTitleColumn, QStringLiteral("Lista de incasat - Ramasite"));
            // Deletions run from right to left, spare block first, then yearly blocks 3 down to 0,
            // so each one leaves the columns to its left where they were. Each yearly block keeps
            // 3 columns (6, 9, 12, 15), and the spare block's first column ends at 18.
            a.deleteColumns(kSpareBlock + 1, kSpareBlock + kLevyWidth - 1);
            for (int g = 3; g >= 0; --g) {
                const int c = kFirstBlock + kYearlyWidth * g;
                a.deleteColumns(c + 2, c + 3);
            }
            const int spare = kFirstBlock + 3 * 4;
            if (arrearsLevyCount > 0) {
                // As on the first sheet, the copies go after column 18 and the spare column is
                // then deleted; levies end at 18 onward and the total at 18 + count.
                a.copyColumns(spare, spare, arrearsLevyCount, spare + 1);
                for (int k = 0; k < arrearsLevyCount; ++k)
                    a.setText(kHeaderRow, spare + 1 + k, arrearsLevies[k]);
            }
            a.deleteColumns(spare, spare);
            const int total2 = spare + arrearsLevyCount;
            if (arrearsLines.empty())
                a.deleteRows(kDataRow, kDataRow);
            else if (arrearsLines.size() > 1)
                a.insertRowCopies(kDataRow, int(arrearsLines.size()) - 1);
            for (size_t i = 0; i < arrearsLines.size(); ++i) {
                const int r = kDataRow + int(i);
                const ArrearsLine& l = arrearsLines[i];
                a.setInteger(r, 1, int64_t(i) + 1);
                const QStringList& cells = second.rows[i];
                for (int c = 2; c <= 5; ++c)
                    a.setText(r, c, cells[c - 1]);
                for (int g = 0; g < 4; ++g) {
                    // Each 3-wide block gets its debit and penalties; its third, total column is
                    // not written here.
                    putAmount(a, r, kFirstBlock + 3 * g, l.yearly[size_t(2 * g)]);
                    putAmount(a, r, kFirstBlock + 3 * g + 1, l.yearly[size_t(2 * g + 1)]);
                }
                for (int k = 0; k < arrearsLevyCount; ++k)
                    putAmount(a, r, spare + k, l.levies[arrearsLevyIndex[size_t(k)]]);
                a.setInteger(r, total2, l.total);
            }
            // The workbook opens on the first sheet.
            book.setActiveSheet(0);
        });
    out.otherSheets.push_back(std::move(second));
    return out;
}

} // namespace lirma::lists
