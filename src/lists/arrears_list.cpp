/*
 * Builds the list of what each selected taxpayer carried into the year, either what is owed
 * ("ramasite") or what is held as credit ("plusuri"). OpeningBalanceOf turns one taxpayer's
 * commune rows into opening parts. ListaRamasite folds those parts into a Line per taxpayer: four
 * template groups of two columns each (amount and penalties), plus one column for each other
 * group. It can sort the lines by address and give each address a total. It then builds the header
 * and rows as text and fills the "ModelRam" template from those same rows, so the text columns
 * must line up with the sheet columns once the extra groups replace the spare block.
 */
#include "lists/arrears_list.h"

#include "cashregister/list_workbook.h"
#include "core/session.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <algorithm>
#include <map>

namespace lirma::lists {

namespace {

// The template's layout: headers in row 7 and 8, the data row 9; the four yearly groups hold two
// columns each from column 6, then a one-column spare block and "TOTAL".
constexpr int kHeaderRow = 7;
constexpr int kSubHeaderRow = 8;
constexpr int kDataRow = 9;
constexpr int kFirstGroupColumn = 6;
// 14 = 6 + 4 groups × 2 columns, so the spare block follows the last yearly penalties column (13).
constexpr int kSpareColumn = 14;

// One written row. `taxpayer` points into the vector returned by SelectTaxpayers, so that vector
// must outlive every Line.
struct Line {
    const reg::Taxpayer* taxpayer = nullptr;
    std::map<int, int64_t> cells; // column (before any inserted column) -> amount
    std::map<QString, std::pair<int64_t, int64_t>> extra; // levy group -> (amount, 0)
    int64_t total = 0;
};

} // namespace

// Every SoldCalc row becomes a yearly part. The flags come from the raw fields, not from the net
// amount: DATORI 100 with DEPOZI 150 gives amount -50 and sets both hasArrears and hasCredit.
OpeningBalance OpeningBalanceOf(const collections::BalanceInput& input, int fiscalYear)
{
    OpeningBalance b;
    const QDate first(fiscalYear, 1, 1);
    for (const auto& r : input.soldCalc) {
        OpeningPart p;
        p.group = r.GRUPA;
        p.amount = r.DATORI - r.DEPOZI;
        p.penalties = r.MAJORI;
        p.yearly = true;
        if (r.MAJORI > 0 || r.DATORI > 0)
            b.hasArrears = true;
        if (r.DEPOZI > 0)
            b.hasCredit = true;
        b.parts.push_back(p);
    }
    for (const auto& r : input.datorii) {
        // Only levies dated on or before 1 January count; yearly groups are skipped here because
        // SoldCalc already supplies them, and an invalid date drops the row.
        if (!r.DINDATA.isValid() || r.DINDATA > first || collections::IsYearlyTaxGroup(r.GRUPA))
            continue;
        OpeningPart p;
        p.group = r.GRUPA;
        p.amount = r.RESTINI;
        if (r.RESTINI > 0)
            b.hasArrears = true;
        if (r.RESTINI < 0)
            b.hasCredit = true;
        b.parts.push_back(p);
    }
    return b;
}

QString ArrearsKindWord(ArrearsKind kind)
{
    return kind == ArrearsKind::Arrears ? QStringLiteral("ramasite") : QStringLiteral("plusuri");
}

ListOutput ListaRamasite(core::Session& session, const ArrearsOptions& options)
{
    const ListHeading heading = HeadingOf(session);
    const bool arrears = options.kind == ArrearsKind::Arrears;
    const QString word = ArrearsKindWord(options.kind);
    const QString title = QStringLiteral("Lista cu ") + word;
    // The address variant always takes the village ordering from SelectTaxpayers and always drops
    // taxpayers with nothing of the chosen kind.
    const bool byVillage = options.byVillage || options.addressGroups;
    const bool exclude = options.excludeEmpty || options.addressGroups;

    const std::vector<reg::Taxpayer> taxpayers = SelectTaxpayers(session.database(), options.filter, byVillage);
    if (taxpayers.empty()) {
        ui::ShowMessage(title, QString::fromLatin1(kArrearsNoRole), ui::BtnOk, ui::KindAtentie);
        return {};
    }
    const CommuneRows rows(session.database());

    // The template's group columns by name, in row 7.
    static const std::vector<std::pair<QString, int>> templateGroups = {
        {QStringLiteral("Impozit pe teren extravilan"), 6},
        {QStringLiteral("Impozit pe teren intravilan"), 8},
        {QStringLiteral("Impozit pe cladiri"), 10},
        {QStringLiteral("Impozit pe mijloace de transport"), 12}};
    // Matching trims the group name and ignores case; 0 is never a template column, so it means
    // "no column".
    auto templateColumn = [](const QString& group) {
        for (const auto& [name, column] : templateGroups)
            if (name.compare(group.trimmed(), Qt::CaseInsensitive) == 0)
                return column;
        return 0;
    };

    std::vector<Line> lines;
    QStringList extraGroups; // groups without a template column, in the order met
    {
        ListProgress progress(QStringLiteral("Calculez Lista cu ") + word + QStringLiteral("..."),
                              int(taxpayers.size()));
        for (const reg::Taxpayer& t : taxpayers) {
            progress.step();
            const OpeningBalance ob = OpeningBalanceOf(rows.of(t.idgos), heading.fiscalYear);
            if (ob.parts.empty())
                continue; // no balance row at all: no line
            if (exclude && !(arrears ? ob.hasArrears : ob.hasCredit))
                continue;
            Line line;
            line.taxpayer = &t;
            for (const OpeningPart& p : ob.parts) {
                // Arrears keep only positive amounts plus the penalties of yearly parts. Credits
                // keep only negative amounts, negated, and no penalties. An amount of -250 gives 0
                // in the arrears list and 250 in the credits list.
                int64_t a = p.amount;
                int64_t pen = arrears && p.yearly ? p.penalties : 0;
                if (arrears)
                    a = std::max<int64_t>(a, 0);
                else
                    a = a > 0 ? 0 : -a;
                // A part with nothing to show adds no extra group. A taxpayer whose parts all
                // vanish still gets an all-zero line when `exclude` is off.
                if (a == 0 && pen == 0)
                    continue;
                line.total += a + pen;
                const int column = templateColumn(p.group);
                if (column) {
                    line.cells[column] += a;
                    line.cells[column + 1] += pen;
                } else {
                    const QString g = p.group.trimmed();
                    if (!extraGroups.contains(g))
                        extraGroups << g;
                    // A group outside the four template columns gets a single cell, so a yearly
                    // group among them holds its amount and penalties together.
                    line.extra[g].first += a + pen;
                }
            }
            lines.push_back(std::move(line));
        }
    }

    if (options.addressGroups) {
        // The sort is stable, so lines at the same address keep the order SelectTaxpayers gave
        // them.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return base::FormatAddress(a.taxpayer->strada, a.taxpayer->adresa) <
                   base::FormatAddress(b.taxpayer->strada, b.taxpayer->adresa);
        });
    }

    // Columns of the finished sheet: the extra groups go before the spare block, which is removed.
    const int extraCount = int(extraGroups.size());
    // The copies for the extra groups are inserted at column 14, pushing the spare block and TOTAL
    // right; deleting the shifted spare block pulls TOTAL back. With 2 extra groups: extras at 14
    // and 15, TOTAL at 16.
    const int totalColumn = kSpareColumn + extraCount; // once the spare block is gone
    const int addressTotalColumn = totalColumn + 1;
    const QString soldText = arrears ? QStringLiteral("Sold") : QStringLiteral("Plus");

    ListOutput out;
    out.header << QStringLiteral("ROL") << QStringLiteral("TITULAR") << QStringLiteral("TIP Pers")
               << QStringLiteral("ADRESA") << QStringLiteral("CNP");
    for (const auto& [name, column] : templateGroups) {
        Q_UNUSED(column);
        out.header << name + QLatin1Char(' ') + soldText << name + QStringLiteral(" Major.");
    }
    for (const QString& g : extraGroups)
        out.header << g + QLatin1Char(' ') + soldText;
    out.header << QStringLiteral("TOTAL");
    if (options.addressGroups)
        out.header << QStringLiteral("Total pe adresa");

    // The cells of every line as written, and the address groups' totals.
    std::vector<std::vector<QString>> texts;
    std::vector<int64_t> addressTotals(lines.size(), 0);
    std::vector<bool> addressShown(lines.size(), true);
    // This relies on the sort above putting equal addresses next to each other. Only a group's
    // first line shows the address, and only its last line gets the group's sum, written only when
    // positive. Totals 100, 0 and 50 at one address leave 150 on the third line.
    if (options.addressGroups) {
        int64_t running = 0;
        QString previous;
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString address = base::FormatAddress(lines[i].taxpayer->strada, lines[i].taxpayer->adresa);
            if (i > 0 && address == previous)
                addressShown[i] = false;
            else
                running = 0;
            running += lines[i].total;
            previous = address;
            const bool lastOfGroup =
                i + 1 == lines.size() ||
                base::FormatAddress(lines[i + 1].taxpayer->strada, lines[i + 1].taxpayer->adresa) != address;
            if (lastOfGroup && running > 0)
                addressTotals[i] = running;
        }
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const reg::Taxpayer& t = *l.taxpayer;
        QStringList row;
        // "F" marks a natural person, "J" any other.
        row << t.rol << t.numep << (t.naturalPerson() ? QStringLiteral("F") : QStringLiteral("J"))
            << (addressShown[i] ? base::FormatAddress(t.strada, t.adresa) : QString()) << t.cnp;
        // Columns 6–13 come from `cells`; a column with no amount is written as 0.
        for (int c = kFirstGroupColumn; c < kSpareColumn; ++c) {
            const auto it = l.cells.find(c);
            row << AmountText(it == l.cells.end() ? 0 : it->second);
        }
        for (const QString& g : extraGroups) {
            const auto it = l.extra.find(g);
            row << AmountText(it == l.extra.end() ? 0 : it->second.first);
        }
        // The total is written with QString::number, not AmountText.
        row << QString::number(l.total);
        if (options.addressGroups)
            row << AmountText(addressTotals[i]);
        out.rows.push_back(row);
    }

    out.path = cashregister::FillListTemplate(
        session.folders(), QStringLiteral("ModelRam"), QStringLiteral("ListRam"),
        [&](documents::TExportXLSModel& x) {
            x.SetText(QStringLiteral("#PRIMARIA"), QStringLiteral("Primaria ") + heading.unit);
            x.SetText(QStringLiteral("#LOCALIT"), QStringLiteral("Localitatea ") + options.villageText);
            x.SetText(QStringLiteral("#LISTARAMASITE"),
                      QStringLiteral("LISTA ") + word.toUpper() + QLatin1Char(' ') + QString::number(heading.fiscalYear));
            x.SetText(QStringLiteral("#LADATA"),
                      QStringLiteral("la data de ") + DateText(QDate(heading.fiscalYear, 1, 1).addDays(-1)));
            workbook::Sheet& s = x.sheet();
            if (extraCount > 0) {
                s.copyColumns(kSpareColumn, kSpareColumn, extraCount, kSpareColumn);
                for (int i = 0; i < extraCount; ++i) {
                    s.setText(kHeaderRow, kSpareColumn + i, extraGroups[i]);
                    s.setText(kSubHeaderRow, kSpareColumn + i, soldText);
                }
            }
            s.deleteColumns(kSpareColumn + extraCount, kSpareColumn + extraCount);
            // In the credits list, the template's "Sold" sub-headers become "Plus"; the extra
            // groups already got soldText above.
            if (!arrears)
                for (int c = kFirstGroupColumn; c < totalColumn; ++c)
                    if (s.text(kSubHeaderRow, c) == QLatin1String("Sold"))
                        s.setText(kSubHeaderRow, c, soldText);
            // With no lines, the data row is removed and the sheet keeps only its headers.
            if (lines.empty()) {
                s.deleteRows(kDataRow, kDataRow);
                return;
            }
            // The copies give one data row per line, from row 9 on.
            if (lines.size() > 1)
                s.insertRowCopies(kDataRow, int(lines.size()) - 1);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int r = kDataRow + int(i);
                const QStringList& row = out.rows[i];
                for (int c = 1; c <= 5; ++c)
                    s.setText(r, c, row[c - 1]);
                // Text index c-1 matches sheet column c, because the five person cells fill
                // columns 1–5 and the group columns follow in header order. The loop stops before
                // totalColumn, so this loop does not write TOTAL.
                for (int c = kFirstGroupColumn; c < totalColumn; ++c) {
                    // The data row's copies hold no amount: an empty one stays empty.
                    const QString& v = row[c - 1];
                    if (!v.isEmpty())
                        s.setInteger(r, c, v.toLongLong());
                }
                if (options.addressGroups && addressTotals[i] > 0)
                    s.setInteger(r, addressTotalColumn, addressTotals[i]);
            }
            if (options.addressGroups) {
                // Only the address variant clears row 3, columns 1–5.
                for (int c = 1; c <= 5; ++c)
                    s.clearCell(3, c);
                s.setText(kHeaderRow, addressTotalColumn, QStringLiteral("Total pe adresa"));
            }
        });
    return out;
}

} // namespace lirma::lists
