/*
 * Builds the debit and reduction document lists and the asset lists from the stored rows.
 * DebitDocumentLines merges the hand-entered levies (Datorii rows of TIP "M") and the Debit rows
 * into one stream of lines. ListaBorderouri, CentralizatorBorderouri and BorderouriCumulate filter
 * that stream by period, number and taxpayer, sum it per group, and then write a workbook: the
 * first two write cell by cell through XlsxWriter into a free report path, and the third fills the
 * three sheets of the "BDBS" template. ListaScutiri and TerenuriIntrariIesiri read the exemptions
 * and the Debit rows, and they fill their templates through xlsOf, which turns each text cell into
 * a typed value.
 */
#include "lists/debit_lists.h"

#include "cashregister/list_workbook.h"
#include "core/session.h"
#include "documents/workbook_output.h"
#include "platform/base/decimal.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/xlsx_writer.h"

#include <algorithm>
#include <map>
#include <set>

namespace lirma::lists {

namespace {

// An invalid day is never within the period; an invalid bound leaves that side open, so with no
// "from" every valid day up to "to" counts.
bool within(const QDate& d, const DocumentPeriod& p)
{
    return d.isValid() && (!p.from.isValid() || d >= p.from) && (!p.to.isValid() || d <= p.to);
}

// Compares the trimmed text without case, so " vanzare " counts; any other category, "" included,
// is on the debit side.
bool reductionCategory(const QString& categ)
{
    const QString c = categ.trimmed();
    return c.compare(QLatin1String("Vanzare"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("Reducere"), Qt::CaseInsensitive) == 0;
}

QString periodText(const DocumentPeriod& p) { return DateText(p.from) + QStringLiteral(" - ") + DateText(p.to); }

// The cell-by-cell workbooks keep the page of the ROL workbook.
void pageOf(workbook::XlsxWriter& w)
{
    w.setPaperA4();
    w.setMargins(0.6, 0.4, 0.3, 0.4);
    w.setHeaderFooter(QString(), QString());
}

// Saves a cell-by-cell workbook, opens it; the path or "" (the user told).
QString saveAndOpen(workbook::XlsxWriter& w, const QString& path)
{
    // If the file cannot be closed, the user sees a message and the empty path tells the caller no
    // list was saved; in that case nothing is opened.
    if (!w.close()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle), documents::ListNotSavedText(path),
                        ui::BtnOk, ui::KindEroare);
        return {};
    }
    documents::OpenList(path);
    return path;
}

// An empty result means no free report name was found; the message is shown here, so callers only
// test for emptiness and return their rows without a file.
QString reportPath(core::Session& s)
{
    const QString path = documents::NextReportPath(s.folders());
    if (path.isEmpty())
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle),
                        documents::NoFreeNameText(s.folders().program), ui::BtnOk, ui::KindEroare);
    return path;
}

// Keyed by idgos, so lookups can test whether a line's taxpayer exists; with a duplicate id
// emplace keeps the first taxpayer read.
std::map<int64_t, reg::Taxpayer> taxpayersById(storage::Database& db)
{
    std::map<int64_t, reg::Taxpayer> m;
    for (reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        m.emplace(t.idgos, std::move(t));
    return m;
}

// Turns the text rows into typed values, one per cell, using the kind at the same column index;
// `kinds` therefore needs an entry for every column of every row. The header is copied from `out`.
documents::XlsRows xlsOf(const ListOutput& out, const std::vector<documents::XlsRows::Kind>& kinds,
                         const std::vector<QStringList>& rows)
{
    documents::XlsRows x(std::vector<QString>(out.header.begin(), out.header.end()), kinds);
    for (const QStringList& r : rows) {
        std::vector<storage::Value> values;
        for (int c = 0; c < r.size(); ++c) {
            switch (kinds[size_t(c)]) {
            case documents::XlsRows::Kind::Number:
                // "12.5" becomes a double and "1250" becomes an integer; text that is not a number
                // gives 0.
                if (r[c].contains(QLatin1Char('.')))
                    values.emplace_back(r[c].toDouble());
                else
                    values.emplace_back(int64_t(r[c].toLongLong()));
                break;
            case documents::XlsRows::Kind::Date:
                // Reformats "dd.MM.yyyy" text as ISO "yyyy-MM-dd"; text that does not match that
                // pattern gives an invalid date, whose text is empty.
                values.emplace_back(
                    QDate::fromString(r[c], QStringLiteral("dd.MM.yyyy")).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
                break;
            default:
                values.emplace_back(r[c].toStdString());
            }
        }
        x.addRow(std::move(values));
    }
    return x;
}

} // namespace

// The lines come in read order, first all levies and then all Debit rows; a single levy row can
// give two lines.
std::vector<DebitDocumentLine> DebitDocumentLines(storage::Database& db)
{
    std::vector<DebitDocumentLine> out;
    for (const auto& d : assessment::ReadAllDatorii(db)) {
        if (d.TIP.trimmed() != QLatin1String("M"))
            continue;
        // RESTINI 100 and SUMA2 50 give one BD line of 150, with the same value as amount and
        // signed amount. RESTINI 100 and SUMA2 -20 give 80.
        if (d.RESTINI > 0 || d.SUMA2 > 0)
            out.push_back({d.IDGOS, QStringLiteral("BD"), d.NR, d.DINDATA, d.GRUPA.trimmed(), QString(), false,
                           d.RESTINI + d.SUMA2, d.RESTINI + d.SUMA2});
        // A reduction keeps a positive amount and a negative signed amount, so signed sums net it
        // against the debits.
        if (d.REDUC > 0)
            out.push_back({d.IDGOS, QStringLiteral("BS"), d.NR, d.DINDATA, d.GRUPA.trimmed(), QString(), false, d.REDUC,
                           -d.REDUC});
    }
    for (const auto& d : assessment::ReadAllDebits(db)) {
        // A zero SUMAINI yields no line; its sign picks BD or BS. For example, SUMAINI -300 gives
        // a BS line with amount 300 and signed amount -300.
        if (d.SUMAINI == 0)
            continue;
        out.push_back({d.IDGOS, d.SUMAINI > 0 ? QStringLiteral("BD") : QStringLiteral("BS"), d.NR, d.DINDATA,
                       d.GRUPA.trimmed(), d.CATEG.trimmed(), true, d.SUMAINI > 0 ? d.SUMAINI : -d.SUMAINI, d.SUMAINI});
    }
    return out;
}

ListOutput ListaBorderouri(core::Session& session, const QString& kind, int64_t nr, const DocumentPeriod& period)
{
    ListProgress progress(QStringLiteral("Prelucrare date ..."), 2);
    const auto taxpayers = taxpayersById(session.database());
    const bool reduction = kind == QLatin1String("BS");
    // Per taxpayer (by name, then id): the first day and the signed sums per group.
    struct Row {
        QDate first;
        std::map<QString, int64_t> groups;
    };
    std::map<std::pair<QString, int64_t>, Row> rows;
    std::set<QString> groups;
    for (const DebitDocumentLine& l : DebitDocumentLines(session.database())) {
        // Lines with another number, outside the period, or whose taxpayer is unknown are dropped.
        if (l.nr != nr || !within(l.day, period) || !taxpayers.count(l.idgos))
            continue;
        // Levy lines belong by their kind. Debit lines belong by their category alone, so a
        // positive Debit row of category "Vanzare" still goes to the BS document.
        const bool belongs = l.fromDebit ? reductionCategory(l.categ) == reduction : l.kind == kind;
        if (!belongs)
            continue;
        // The key (name, id) sorts the rows by name and keeps apart two taxpayers who share a
        // name.
        Row& r = rows[{taxpayers.at(l.idgos).numep, l.idgos}];
        if (!r.first.isValid() || l.day < r.first)
            r.first = l.day;
        // Debit lines add their signed amount, so a debit and a reduction in one group net out;
        // levy lines add their positive amount.
        r.groups[l.group] += l.fromDebit ? l.signedAmount : l.amount;
        groups.insert(l.group);
    }
    progress.step();
    // The set gives the group columns in sorted, duplicate-free order; the header, the totals and
    // the workbook columns all use this same order.
    const QStringList groupList(groups.begin(), groups.end());
    ListOutput out;
    out.header << QStringLiteral("ROL") << QStringLiteral("NUMELE SI PRENUMELE") << QStringLiteral("DATA");
    out.header += groupList;
    out.header << QStringLiteral("TOTAL");
    std::vector<int64_t> totals(size_t(groupList.size()), 0);
    int64_t grand = 0;
    for (const auto& [key, r] : rows) {
        QStringList row{taxpayers.at(key.second).rol, key.first, DateText(r.first)};
        int64_t total = 0;
        for (int g = 0; g < groupList.size(); ++g) {
            const auto it = r.groups.find(groupList[g]);
            // Each group cell shows the absolute sum, but the row total takes the absolute value
            // only after adding the signed sums. Group A +100 and group B -40 give cells 100 and
            // 40 and a total of 60. The column totals therefore need not add up to `grand`.
            const int64_t v = it == r.groups.end() ? 0 : std::llabs(it->second);
            row << AmountText(v);
            totals[size_t(g)] += v;
            total += it == r.groups.end() ? 0 : it->second;
        }
        total = std::llabs(total);
        grand += total;
        row << AmountText(total);
        out.rows.push_back(row);
    }
    const QString path = reportPath(session);
    if (path.isEmpty())
        return out;
    workbook::XlsxWriter w(path);
    pageOf(w);
    workbook::CellStyle plain;
    workbook::CellStyle bold = plain.withBold();
    workbook::CellStyle boxed = plain;
    boxed.borders = workbook::BorderAll;
    workbook::CellStyle head = boxed.withBold();
    head.align = workbook::CellStyle::Align::Center;
    head.wrap = true;
    w.setColumnWidth(1, 7);
    w.setColumnWidth(2, 26);
    w.setColumnWidth(3, 12);
    // The group columns start at 4 and TOTAL follows them: with 3 groups they use columns 4 to 6
    // and TOTAL uses 7.
    const int first = 4, totalColumn = first + int(groupList.size());
    w.setColumnWidths(first, totalColumn, 9);
    w.writeText(1, 1, QStringLiteral("Primaria ") + HeadingOf(session).unit, bold);
    w.writeText(3, 2, reduction ? QStringLiteral("BORDEROU DE SCADERI") : QStringLiteral("BORDEROU DE DEBITE"),
                bold.withSize(12));
    w.writeText(4, 2, QStringLiteral("Nr.") + QString::number(nr), bold);
    w.writeText(6, 1, QStringLiteral("NR"), head);
    w.writeText(7, 1, QStringLiteral("ROL"), head);
    w.writeText(6, 2, QStringLiteral("NUMELE SI PRENUMELE"), head);
    w.writeBlank(7, 2, head);
    w.writeText(6, 3, QStringLiteral("DATA"), head);
    w.writeBlank(7, 3, head);
    // "S U M A" is merged over the group columns only when there are at least two; a single group
    // gets plain text, and no group gets no title.
    if (!groupList.isEmpty()) {
        if (groupList.size() > 1)
            w.merge(workbook::Range{6, first, 6, totalColumn - 1}, QStringLiteral("S U M A"), head);
        else
            w.writeText(6, first, QStringLiteral("S U M A"), head);
    }
    for (int g = 0; g < groupList.size(); ++g)
        w.writeText(7, first + g, groupList[g], head);
    w.writeText(6, totalColumn, QStringLiteral("TOTAL"), head);
    w.writeBlank(7, totalColumn, head);
    // The data starts below the two header rows, 6 and 7.
    int r = 8;
    for (const QStringList& row : out.rows) {
        w.writeText(r, 1, row[0], boxed);
        w.writeText(r, 2, row[1], boxed);
        // Parses row[2] back with the "dd.MM.yyyy" pattern so the cell holds a date value rather
        // than text.
        w.writeDate(r, 3, QDate::fromString(row[2], QStringLiteral("dd.MM.yyyy")), boxed);
        // Sheet column c shows list column c-1; list column 3 is the first group, shown in sheet
        // column 4. An empty amount text becomes a blank boxed cell.
        for (int c = first; c <= totalColumn; ++c) {
            if (row[c - 1].isEmpty())
                w.writeBlank(r, c, boxed);
            else
                w.writeInteger(r, c, row[c - 1].toLongLong(), boxed);
        }
        ++r;
    }
    // The totals row follows the last data row directly.
    w.writeText(r, 2, QStringLiteral("TOTAL"), head);
    for (int g = 0; g < groupList.size(); ++g)
        w.writeInteger(r, first + g, totals[size_t(g)], head);
    w.writeInteger(r, totalColumn, grand, head);
    out.path = saveAndOpen(w, path);
    return out;
}

ListOutput CentralizatorBorderouri(core::Session& session, const DocumentPeriod& period)
{
    ListProgress progress(QStringLiteral("Prelucrare date ..."), 2);
    std::map<std::pair<QDate, int64_t>, std::map<QString, int64_t>> docs;
    std::set<QString> groups;
    for (const DebitDocumentLine& l : DebitDocumentLines(session.database())) {
        if (!within(l.day, period))
            continue;
        // The levies' debits and every Debit.dbf row with its sign.
        if (!l.fromDebit && l.kind != QLatin1String("BD"))
            continue;
        // Each (day, number) pair forms its own row, sorted by day and then number, so one number
        // used on two days shows twice.
        docs[{l.day, l.nr}][l.group] += l.signedAmount;
        groups.insert(l.group);
    }
    progress.step();
    const QStringList groupList(groups.begin(), groups.end());
    ListOutput out;
    out.header << QStringLiteral("Nr. crt.") << QStringLiteral("Borderou");
    out.header += groupList;
    out.header << QStringLiteral("TOTAL");
    std::vector<int64_t> totals(size_t(groupList.size()), 0);
    int64_t grand = 0;
    for (const auto& [key, amounts] : docs) {
        // "Nr. crt." counts from 1 in row order; the document is shown as "number / day".
        QStringList row{QString::number(out.rows.size() + 1), QString::number(key.second) + QStringLiteral(" / ") +
                                                                   DateText(key.first)};
        int64_t total = 0;
        for (int g = 0; g < groupList.size(); ++g) {
            const auto it = amounts.find(groupList[g]);
            // The values are signed and not made absolute, so a row total is a plain sum and
            // `grand` equals the sum of the column totals.
            const int64_t v = it == amounts.end() ? 0 : it->second;
            row << AmountText(v);
            totals[size_t(g)] += v;
            total += v;
        }
        grand += total;
        row << QString::number(total);
        out.rows.push_back(row);
    }
    const QString path = reportPath(session);
    if (path.isEmpty())
        return out;
    workbook::XlsxWriter w(path);
    pageOf(w);
    workbook::CellStyle plain;
    workbook::CellStyle bold = plain.withBold();
    workbook::CellStyle boxed = plain;
    boxed.borders = workbook::BorderAll;
    workbook::CellStyle head = boxed.withBold();
    head.align = workbook::CellStyle::Align::Center;
    head.wrap = true;
    w.setColumnWidth(1, 6);
    w.setColumnWidth(2, 18);
    // The groups start at column 3 here, since this list has no name and day columns.
    const int first = 3, totalColumn = first + int(groupList.size());
    w.setColumnWidths(first, totalColumn, 11);
    w.writeText(1, 1, QStringLiteral("Primaria ") + HeadingOf(session).unit, bold);
    w.writeText(3, 2, QStringLiteral("BORDEROU CENTRALIZATOR ") + periodText(period), bold.withSize(12));
    w.writeText(5, 1, QStringLiteral("Nr."), head);
    w.writeText(6, 1, QStringLiteral("crt."), head);
    w.writeText(5, 2, QStringLiteral("Borderou"), head);
    w.writeBlank(6, 2, head);
    if (groupList.size() > 1)
        w.merge(workbook::Range{5, first, 5, totalColumn - 1}, QStringLiteral("S U M A"), head);
    else if (!groupList.isEmpty())
        w.writeText(5, first, QStringLiteral("S U M A"), head);
    for (int g = 0; g < groupList.size(); ++g)
        w.writeText(6, first + g, groupList[g], head);
    w.writeText(5, totalColumn, QStringLiteral("TOTAL"), head);
    w.writeBlank(6, totalColumn, head);
    // The data starts at row 7, below the two header rows 5 and 6.
    int r = 7;
    for (const QStringList& row : out.rows) {
        w.writeInteger(r, 1, row[0].toLongLong(), boxed);
        w.writeText(r, 2, row[1], boxed);
        for (int c = first; c <= totalColumn; ++c) {
            if (row[c - 1].isEmpty())
                w.writeBlank(r, c, boxed);
            else
                w.writeInteger(r, c, row[c - 1].toLongLong(), boxed);
        }
        ++r;
    }
    w.writeText(r, 2, QStringLiteral("TOTAL"), head);
    for (int g = 0; g < groupList.size(); ++g)
        w.writeInteger(r, first + g, totals[size_t(g)], head);
    w.writeInteger(r, totalColumn, grand, head);
    out.path = saveAndOpen(w, path);
    return out;
}

ListOutput BorderouriCumulate(core::Session& session, const DocumentPeriod& period)
{
    ListProgress progress(QStringLiteral("Prelucrare date ..."), 3);
    const auto taxpayers = taxpayersById(session.database());
    // The full key gives one row per document (day, number) and taxpayer, sorted by day, number
    // and then name.
    struct Key {
        QDate day;
        int64_t nr;
        QString numep, rol, adresa;
        int64_t idgos;
        bool operator<(const Key& o) const
        {
            return std::tie(day, nr, numep, rol, adresa, idgos) < std::tie(o.day, o.nr, o.numep, o.rol, o.adresa, o.idgos);
        }
    };
    // For each group, the first value sums the BD amounts and the second sums the BS amounts, both
    // positive.
    std::map<Key, std::map<QString, std::pair<int64_t, int64_t>>> docs; // group -> (BD, BS)
    std::set<QString> groups;
    for (const DebitDocumentLine& l : DebitDocumentLines(session.database())) {
        if (!within(l.day, period) || !taxpayers.count(l.idgos))
            continue;
        const reg::Taxpayer& t = taxpayers.at(l.idgos);
        auto& v = docs[{l.day, l.nr, t.numep, t.rol, base::FormatAddress(t.strada, t.adresa), l.idgos}][l.group];
        (l.kind == QLatin1String("BD") ? v.first : v.second) += l.amount;
        groups.insert(l.group);
    }
    progress.step();
    const QStringList groupList(groups.begin(), groups.end());
    ListOutput out;
    out.header << QStringLiteral("NR") << QStringLiteral("DINDATA") << QStringLiteral("ROL") << QStringLiteral("NUMEP")
               << QStringLiteral("ADRESA");
    for (int g = 0; g < groupList.size(); ++g)
        out.header << QStringLiteral("A%1BD").arg(g + 1) << QStringLiteral("A%1BS").arg(g + 1);
    out.header << QStringLiteral("TOTAL");
    std::vector<QStringList> debits, reductions;
    for (const auto& [k, amounts] : docs) {
        QStringList row{QString::number(k.nr), DateText(k.day), k.rol, k.numep, k.adresa};
        int64_t total = 0;
        for (const QString& g : groupList) {
            const auto it = amounts.find(g);
            const auto v = it == amounts.end() ? std::pair<int64_t, int64_t>{} : it->second;
            row << QString::number(v.first) << QString::number(v.second);
            // The row total is BD minus BS over all groups.
            total += v.first - v.second;
        }
        row << QString::number(total);
        out.rows.push_back(row);
        (total > 0 ? debits : reductions).push_back(row);
    }
    out.otherSheets.push_back({out.header, debits});
    out.otherSheets.push_back({out.header, reductions});
    progress.setText(QStringLiteral("Finalizez..."));
    progress.step();
    using Kind = documents::XlsRows::Kind;
    // There are five leading columns, then a pair for each group, then TOTAL, matching the header
    // built above.
    std::vector<Kind> kinds = {Kind::Number, Kind::Date, Kind::Text, Kind::Text, Kind::Text};
    for (int g = 0; g < 2 * groupList.size(); ++g)
        kinds.push_back(Kind::Number);
    kinds.push_back(Kind::Number);
    // Index 0 holds all rows, 1 the debits and 2 the reductions, in the order of the template's
    // sheets.
    const std::array<documents::XlsRows, 3> sheets = {xlsOf(out, kinds, out.rows), xlsOf(out, kinds, debits),
                                                       xlsOf(out, kinds, reductions)};
    const QString unit = HeadingOf(session).unit;
    // The template's "Cont" block: columns 7 and 8 (group name in row 6), markers in row 8.
    constexpr int kBlock = 7;
    out.path = cashregister::FillListTemplate(
        session.folders(), QStringLiteral("BDBS"), QStringLiteral("BDBS"), [&](documents::TExportXLSModel& x) {
            // At most three sheets are filled, and fewer if the template has fewer.
            for (int s = 0; s < 3 && s < x.book().sheetCount(); ++s) {
                x.SelectSheet(s);
                x.SetText(QStringLiteral("#PRIMARIA"), unit);
                x.SetText(QStringLiteral("#PERIOADA"), QStringLiteral("perioada ") + periodText(period));
                workbook::Sheet& sh = x.sheet();
                const int n = int(groupList.size());
                // With n groups the two-column block is needed n times: for 3 groups the pairs sit
                // at columns 7-8, 9-10 and 11-12, as the loop below addresses them.
                if (n > 1)
                    sh.copyColumns(kBlock, kBlock + 1, n - 1, kBlock + 2);
                // With no group, the block's two columns are removed.
                if (n == 0)
                    sh.deleteColumns(kBlock, kBlock + 1);
                for (int g = 0; g < n; ++g) {
                    const int c = kBlock + 2 * g;
                    sh.setText(6, c, groupList[g]);
                    // The markers "#A1BD", "#A1BS" and so on match the header names, for example
                    // "A2BD" when g is 1.
                    sh.setText(8, c, QStringLiteral("#A%1BD").arg(g + 1));
                    sh.setText(8, c + 1, QStringLiteral("#A%1BS").arg(g + 1));
                }
                x.WriteRows(sheets[size_t(s)]);
            }
            // Leaves the first sheet both selected and active once all sheets are filled.
            x.SelectSheet(0);
            x.book().setActiveSheet(0);
        });
    return out;
}

ListOutput ListaScutiri(core::Session& session)
{
    storage::Database& db = session.database();
    const auto taxpayers = taxpayersById(db);
    struct Row {
        QString tip, satul, rol, numep;
        int64_t idgos;
        std::array<int64_t, 5> p{}, v{};
    };
    std::vector<Row> rows;
    // Exemptions whose taxpayer is not found are skipped.
    for (const auto& e : assessment::ReadAllExemptions(db)) {
        const auto it = taxpayers.find(e.IDGOS);
        if (it == taxpayers.end())
            continue;
        const reg::Taxpayer& t = it->second;
        // The five p values come from the taxpayer and the five v values from the exemption, in
        // the same order of five.
        rows.push_back({t.tip, t.satul, t.rol, t.numep, t.idgos,
                        {t.scclad, t.sccc, t.scti, t.scte, t.scauto},
                        {e.SCCLAD, e.SCCC, e.SCTI, e.SCTE, e.SCAUTO}});
    }
    // The stable sort keeps the read order among rows with equal type, village and name.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.tip, a.satul, a.numep) < std::tie(b.tip, b.satul, b.numep);
    });
    ListOutput out;
    out.header = QStringList{QStringLiteral("TIP"), QStringLiteral("SATUL"), QStringLiteral("ROL"),
                             QStringLiteral("NUMEP")};
    // The header interleaves P1 V1 through P5 V5, as each row writes p[i] before v[i].
    for (int i = 1; i <= 5; ++i)
        out.header << QStringLiteral("P%1").arg(i) << QStringLiteral("V%1").arg(i);
    for (const Row& r : rows) {
        QStringList row{r.tip, r.satul, r.rol, r.numep};
        for (size_t i = 0; i < 5; ++i)
            row << QString::number(r.p[i]) << QString::number(r.v[i]);
        out.rows.push_back(row);
    }
    using Kind = documents::XlsRows::Kind;
    // Four text columns are followed by ten number columns, fourteen in all.
    std::vector<Kind> kinds(4, Kind::Text);
    kinds.resize(14, Kind::Number);
    const auto xls = xlsOf(out, kinds, out.rows);
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("Scutiri"), QStringLiteral("Scut"),
                                              [&](documents::TExportXLSModel& x) { x.WriteRows(xls); });
    return out;
}

int LandClass(const QString& denum)
{
    // Built once. The names are matched after trimming, whole and without case, so " vie pe rod "
    // gives 2.
    static const std::vector<std::pair<int, QStringList>> classes = {
        {1, {QStringLiteral("Teren arabil")}},
        {2, {QStringLiteral("Vie"), QStringLiteral("Vie pe rod"), QStringLiteral("Vie pana la intrarea pe rod")}},
        {3, {QStringLiteral("Pasune"), QStringLiteral("Faneata"), QStringLiteral("Pasuni - fanete")}},
        {4, {QStringLiteral("Padure"), QStringLiteral("Fond forestier sau alt teren")}},
        {5, {QStringLiteral("Livada"), QStringLiteral("Livada pe rod"), QStringLiteral("Livada pana la intrarea pe rod")}},
    };
    const QString d = denum.trimmed();
    for (const auto& [c, names] : classes)
        if (names.contains(d, Qt::CaseInsensitive))
            return c;
    return 0;
}

ListOutput TerenuriIntrariIesiri(core::Session& session, const DocumentPeriod& period)
{
    storage::Database& db = session.database();
    ListProgress progress(QStringLiteral("Calculez ..."), 2);
    const auto taxpayers = taxpayersById(db);
    struct Row {
        QString denum, categ, satul, rol, docjus;
        int64_t nr;
        QDate day;
        int column; // 0..9: I1 E1 I2 E2 ... in the template's order
        base::Decimal area;
    };
    std::vector<Row> rows;
    for (const auto& d : assessment::ReadAllDebits(db)) {
        const QString g = d.GRUPA.trimmed();
        // Only these two group names, compared exactly after trimming, are taken; `extra`
        // separates extravilan from intravilan.
        const bool extra = g == QLatin1String("Impozit pe teren extravilan");
        if (!extra && g != QLatin1String("Impozit pe teren intravilan"))
            continue;
        const QString categ = d.CATEG.trimmed();
        // Here the categories are compared with case, unlike in reductionCategory; only "Vanzare"
        // and "Cumparare" pass.
        const bool sale = categ == QLatin1String("Vanzare");
        if (!within(d.DINDATA, period) || (!sale && categ != QLatin1String("Cumparare")))
            continue;
        const int cls = LandClass(d.DENUM);
        if (cls == 0)
            continue;
        // The area comes from the first pair's value; text that does not parse gives a default
        // Decimal.
        const std::optional<base::Decimal> read = base::Decimal::parse(d.pairs[0].value.trimmed());
        base::Decimal area = read.value_or(base::Decimal());
        // A sale becomes a negative area, an exit.
        if (sale)
            area = -area;
        const auto it = taxpayers.find(d.IDGOS);
        // A row with an unknown taxpayer is kept, with an empty village and an empty rol.
        rows.push_back({d.DENUM.trimmed(), categ, it == taxpayers.end() ? QString() : it->second.satul,
                        it == taxpayers.end() ? QString() : it->second.rol, d.DOCJUS, d.NR, d.DINDATA,
                        2 * (cls - 1) + (extra ? 1 : 0), area});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.denum, a.categ, a.satul, a.rol) < std::tie(b.denum, b.categ, b.satul, b.rol);
    });
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("LOCALIT"), QStringLiteral("ROL"), QStringLiteral("DOCJUS"),
                             QStringLiteral("NR"), QStringLiteral("DINDATA")};
    for (int c = 1; c <= 5; ++c)
        out.header << QStringLiteral("I%1").arg(c) << QStringLiteral("E%1").arg(c);
    for (const Row& r : rows) {
        QStringList row{r.satul, r.rol, r.docjus, QString::number(r.nr), DateText(r.day)};
        // The area goes only into its own column and every other column gets "0"; an area with a
        // decimal point becomes a double in xlsOf.
        for (int c = 0; c < 10; ++c)
            row << (c == r.column ? r.area.toQString() : QStringLiteral("0"));
        out.rows.push_back(row);
    }
    using Kind = documents::XlsRows::Kind;
    // Five leading columns plus ten I/E columns make 15.
    std::vector<Kind> kinds = {Kind::Text, Kind::Text, Kind::Text, Kind::Number, Kind::Date};
    kinds.resize(15, Kind::Number);
    const auto xls = xlsOf(out, kinds, out.rows);
    const QString unit = HeadingOf(session).unit;
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("TE"), QStringLiteral("RTES"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("#UAT"), QStringLiteral("U.A.T. ") + unit);
                                                  x.SetText(QStringLiteral("#PERIOADA"),
                                                            QStringLiteral("perioada ") + periodText(period));
                                                  x.WriteRows(xls);
                                              });
    return out;
}

} // namespace lirma::lists
