/*
 * Builds four collection summaries from the taxpayer register and the balance tables.
 * SummaryPartsOf turns one taxpayer's Balance into per-group parts. ListaDeIncasatRezumat sums
 * those parts per group and person type, and PlusuriPeConturi keeps only the parts that are
 * credits. ListaDeIncasatPeConturi and GradulDeColectare sum stored tables directly. Each report
 * first fills a ListOutput with a header and text rows, keyed through std::map so the rows come
 * out sorted by key. It then either converts the rows with rowsOf and hands them to
 * FillListTemplate, or writes an xlsx file cell by cell and sets out.path only when that file
 * closes without error.
 */
#include "lists/collect_summaries.h"

#include "assessment/classification_codes.h"
#include "cashregister/list_workbook.h"
#include "collections/receipt_rows.h"
#include "core/session.h"
#include "documents/workbook_output.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/xlsx_writer.h"

#include <algorithm>
#include <map>
#include <set>

namespace lirma::lists {

namespace {

// Any tip other than exactly "FIZICA", including an empty one, becomes "JURIDICA", so
// GradulDeColectare keys carry at most two person types per group.
QString shortType(const QString& tip) { return tip == QLatin1String("FIZICA") ? QStringLiteral("FIZICA") : QStringLiteral("JURIDICA"); }

// Rows of a list summed per key, in key order.
template <typename Key, typename Value>
using Sums = std::map<Key, Value>;

// Converts the text rows back into typed cells, column by column. kinds is indexed by column
// without a bounds check, so it needs at least as many entries as the longest row. Number cells
// are parsed with toLongLong, so text that is not a number becomes 0. The reports build these
// cells with QString::number, so the values survive the round trip.
documents::XlsRows rowsOf(const ListOutput& out, const std::vector<documents::XlsRows::Kind>& kinds)
{
    // XlsRows takes its column names as a std::vector, so the QStringList header is copied into
    // one.
    std::vector<QString> columns(out.header.begin(), out.header.end());
    documents::XlsRows rows(columns, kinds);
    for (const QStringList& r : out.rows) {
        std::vector<storage::Value> values;
        for (int c = 0; c < r.size(); ++c) {
            if (kinds[size_t(c)] == documents::XlsRows::Kind::Number)
                values.emplace_back(int64_t(r[c].toLongLong()));
            else
                values.emplace_back(r[c].toStdString());
        }
        rows.addRow(std::move(values));
    }
    return rows;
}

} // namespace

// Works in three passes. First it sums the debits per trimmed group. Then each yearly row
// (impozite) takes its group's debits and removes them from the map. Finally the levies (taxe) and
// any leftover debits merge into one levy per group. The output lists the yearly parts in impozite
// order, then the levy parts in the order their groups were first met. Levy parts keep yearly ==
// false.
std::vector<SummaryPart> SummaryPartsOf(const collections::Balance& balance)
{
    std::vector<SummaryPart> parts;
    std::set<QString> yearlyGroups;
    // The debits of each group: still due, their penalties, their total.
    struct DebitSum {
        int64_t sumac = 0, major = 0, deplata = 0;
        bool any = false;
    };
    // Keyed by the trimmed group, so "X" and "X " merge into one entry.
    std::map<QString, DebitSum> debits;
    for (const auto& d : balance.debite) {
        DebitSum& s = debits[d.GRUPA.trimmed()];
        s.sumac += d.SUMAC;
        s.major += d.MAJOR;
        s.deplata += d.DEPLATA;
        s.any = true;
    }
    // If two impozite rows share a group, only the first gets the debits, because they are erased
    // once taken.
    for (const auto& r : balance.impozite) {
        const QString g = r.GRUPA.trimmed();
        yearlyGroups.insert(g);
        // Uses count before operator[] so that a group with no debits is not inserted just to be
        // read; it then gets an empty DebitSum with any == false.
        const DebitSum ds = debits.count(g) ? debits[g] : DebitSum{};
        // Erasing here means the leftover-debit loop below only sees groups that have no yearly
        // row.
        debits.erase(g);
        // A group is listed when it owes or holds a credit, or when debits of it are outstanding.
        if (r.DEPLATA == 0 && !ds.any)
            continue;
        SummaryPart p;
        p.group = g;
        p.yearly = true;
        // u is the debits' summed SUMAC; a negative u is a credit.
        int64_t u = ds.sumac;
        p.arrears = r.RAM1;
        // The credit clears the arrears only when it covers them in full. For example, SUMAC -300
        // and RAM1 200 give arrears 0, u -100 and current CUR1 - 100. SUMAC -150 and RAM1 200
        // leave arrears at 200 and give current CUR1 - 150. With no debits (u 0) and RAM1 -50, the
        // test 0 >= -50 holds, so the negative arrears move into current as -50.
        if (-u >= r.RAM1) {
            // The debits' credit pays the arrears first.
            p.arrears = 0;
            u += r.RAM1;
        }
        p.current = r.CUR1 + u;
        // The penalties add the yearly row's MAJOR1 to the debits' MAJOR.
        p.penalties = r.MAJOR1 + ds.major;
        parts.push_back(p);
    }
    // levyOrder keeps the order in which groups are first met. Iterating levies alone would sort
    // the groups by name.
    std::map<QString, SummaryPart> levies;
    std::vector<QString> levyOrder;
    for (const auto& t : balance.taxe) {
        const QString g = t.GRUPA.trimmed();
        if (!levies.count(g))
            levyOrder.push_back(g);
        SummaryPart& p = levies[g];
        p.group = g;
        // Several taxe rows of one group add up. The reduction REDUC lowers the current amount,
        // not the arrears.
        p.arrears += t.REST1;
        p.current += t.CUR1 - t.REDUC;
    }
    // These are the debits whose group had no yearly row, visited in group-name order. If the
    // group is also a levy, they are added to that levy's current amount and penalties instead of
    // making a new part.
    for (const auto& [g, ds] : debits) {
        if (!levies.count(g))
            levyOrder.push_back(g);
        SummaryPart& p = levies[g];
        p.group = g;
        p.current += ds.sumac;
        p.penalties += ds.major;
    }
    for (const QString& g : levyOrder) {
        const SummaryPart& p = levies[g];
        // A levy part is dropped only when all three amounts are 0. A part whose amounts cancel to
        // a zero total is still kept.
        if (p.arrears == 0 && p.current == 0 && p.penalties == 0)
            continue;
        parts.push_back(p);
    }
    return parts;
}

// Selects the taxpayers by village and person type and computes each one's ListBalance as of
// today. Every part is summed under (group, raw tip). Arrears and penalties are always summed, but
// the current amount goes to CUR only when owed() > 0. Otherwise its negation goes to AVANS. For
// example, arrears 50, current -50 and penalties 0 give owed 0, so RAM gets +50 and AVANS gets
// +50.
ListOutput ListaDeIncasatRezumat(core::Session& session, const SummaryOptions& o)
{
    const ListHeading heading = HeadingOf(session);
    TaxpayerFilter filter;
    filter.village = o.village;
    filter.personType = o.personType;
    const std::vector<reg::Taxpayer> taxpayers = SelectTaxpayers(session.database(), filter, false);
    const CommuneRows rows(session.database());

    struct Sum {
        int64_t ram = 0, cur = 0, maj = 0, avans = 0;
    };
    Sums<std::pair<QString, QString>, Sum> sums;
    {
        // The progress object lives only inside this block, so it ends before the template is
        // filled.
        ListProgress progress(QStringLiteral("Calculez Lista de incasat..."), int(taxpayers.size()));
        for (const reg::Taxpayer& t : taxpayers) {
            progress.step();
            const collections::Balance b = ListBalance(rows.of(t.idgos), t, heading.today, heading.fiscalYear);
            for (const SummaryPart& p : SummaryPartsOf(b)) {
                Sum& s = sums[{p.group, t.tip}];
                s.ram += p.arrears;
                s.maj += p.penalties;
                if (p.owed() > 0)
                    s.cur += p.current;
                else
                    s.avans += -p.current;
            }
        }
    }
    ListOutput out;
    out.header = QStringList{QStringLiteral("GRUPA"), QStringLiteral("TIP"), QStringLiteral("RAM"),
                             QStringLiteral("CUR"), QStringLiteral("MAJ"), QStringLiteral("AVANS")};
    // Map order yields one row per (group, tip), sorted by group and then by tip.
    for (const auto& [key, s] : sums)
        out.rows.push_back(QStringList{key.first, key.second, QString::number(s.ram), QString::number(s.cur),
                                       QString::number(s.maj), QString::number(s.avans)});
    using Kind = documents::XlsRows::Kind;
    // Six kinds, one for each of the six header columns.
    const documents::XlsRows xls =
        rowsOf(out, {Kind::Text, Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number});
    // The callback replaces the #LADATA placeholder with today's date and then writes the rows.
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("CenRes"), QStringLiteral("CenRes"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("#LADATA"),
                                                            QStringLiteral("la data de ") + DateText(heading.today));
                                                  x.WriteRows(xls);
                                              });
    return out;
}

// Computes the opening balances at 1 January of the fiscal year, per group and per
// natural-versus-other person type. SoldCalc supplies arrears (DATORI - DEPOZI) and penalties. The
// exemptions supply current amounts for four fixed tax groups. Datorii rows dated exactly 1
// January add to current, and earlier rows add to arrears. The sums are then regrouped per budget
// code into lines ordered "A" before "B".
ListOutput ListaDeIncasatPeConturi(core::Session& session)
{
    const ListHeading heading = HeadingOf(session);
    storage::Database& db = session.database();
    ListProgress progress(QStringLiteral("Calculez Lista de incasat..."), 8);
    std::map<int64_t, QString> types;
    for (const reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        types[t.idgos] = t.tip;
    // Returns an empty type for an unknown idgos. Each loop below checks types.count first, so
    // that case does not reach the sums.
    auto typeOf = [&](int64_t idgos) {
        const auto it = types.find(idgos);
        return it == types.end() ? QString() : it->second;
    };
    struct Sum {
        int64_t lr = 0, lrmaj = 0, cur = 0;
        bool yearly = false;
    };
    // Per group and person type ("FIZICA" or other).
    std::map<std::pair<QString, bool>, Sum> sums;
    for (const auto& r : assessment::ReadAllSoldCalc(db)) {
        if (!types.count(r.IDGOS))
            continue; // a balance row without its taxpayer: the join drops it
        Sum& s = sums[{r.GRUPA.trimmed(), typeOf(r.IDGOS) == QLatin1String("FIZICA")}];
        // DATORI - DEPOZI turns negative when deposits exceed the debts.
        s.lr += r.DATORI - r.DEPOZI;
        s.lrmaj += r.MAJORI;
        s.yearly = true;
    }
    progress.step();
    for (const auto& e : assessment::ReadAllExemptions(db)) {
        if (!types.count(e.IDGOS))
            continue;
        const bool natural = typeOf(e.IDGOS) == QLatin1String("FIZICA");
        // SCCC and SCTI both go to "Impozit pe teren intravilan"; the other three fields each map
        // to a single group.
        sums[{QStringLiteral("Impozit pe cladiri"), natural}].cur += e.SCCLAD;
        sums[{QStringLiteral("Impozit pe teren intravilan"), natural}].cur += e.SCCC + e.SCTI;
        sums[{QStringLiteral("Impozit pe mijloace de transport"), natural}].cur += e.SCAUTO;
        sums[{QStringLiteral("Impozit pe teren extravilan"), natural}].cur += e.SCTE;
    }
    progress.step();
    const QDate first(heading.fiscalYear, 1, 1);
    // Rows with an invalid DINDATA are skipped, and rows dated after 1 January match neither
    // branch below, so they add nothing.
    for (const auto& d : assessment::ReadAllDatorii(db)) {
        if (!types.count(d.IDGOS) || !d.DINDATA.isValid())
            continue;
        const bool natural = typeOf(d.IDGOS) == QLatin1String("FIZICA");
        if (d.DINDATA == first)
            sums[{d.GRUPA.trimmed(), natural}].cur += d.SUMA2;
        else if (d.DINDATA < first)
            sums[{d.GRUPA.trimmed(), natural}].lr += d.RESTINI + d.SUMA2;
    }
    progress.step();

    // Rows: order "A" for the taxes, "B" for the rest; a tax with one account per person type is
    // named with " PF" / " PJ".
    struct Out {
        int64_t lr = 0, lrmaj = 0, lrmajc = 0, cur = 0;
    };
    // The tuple's first element is ordine, so every "A" line sorts before every "B" line, and
    // lines are then sorted by name and code. For a group not in split, both person types share
    // one name. They merge into one line when BudgetCode returns the same code for both.
    std::map<std::tuple<QString, QString, QString>, Out> lines; // (ordine, grupa, codcl)
    static const QStringList split = {QStringLiteral("Impozit pe cladiri"), QStringLiteral("Impozit pe teren intravilan"),
                                      QStringLiteral("Impozit pe mijloace de transport")};
    // Holds the budget code of each (group, type), so BudgetCode is asked once per key.
    std::map<std::pair<QString, bool>, QString> codes;
    for (const auto& [key, s] : sums) {
        const auto& [group, natural] = key;
        auto it = codes.find(key);
        if (it == codes.end())
            it = codes.emplace(key, assessment::BudgetCode(db, group, natural)).first;
        const QString ordine = group.startsWith(QLatin1String("Impozit")) ? QStringLiteral("A") : QStringLiteral("B");
        QString name = group;
        if (split.contains(group))
            name += natural ? QStringLiteral(" PF") : QStringLiteral(" PJ");
        Out& o = lines[{ordine, name, it->second}];
        o.lr += s.lr;
        o.lrmaj += s.lrmaj;
        // Current penalties on the arrears: 1% of the carried penalties, rounded per group and type.
        const int64_t c = s.lrmaj + 50;
        o.lrmajc += c >= 0 ? c / 100 : -((-c + 99) / 100);
        o.cur += s.cur;
    }
    progress.step();
    ListOutput out;
    // The columns are in a different order from the key tuple, so each row below rearranges the
    // tuple as (grupa, codcl, ordine).
    out.header = QStringList{QStringLiteral("GRUPA"), QStringLiteral("CODCL"), QStringLiteral("ORDINE"),
                             QStringLiteral("LR"), QStringLiteral("LRMAJ"), QStringLiteral("LRMAJC"),
                             QStringLiteral("CUR")};
    for (const auto& [key, o] : lines)
        out.rows.push_back(QStringList{std::get<1>(key), std::get<2>(key), std::get<0>(key), QString::number(o.lr),
                                       QString::number(o.lrmaj), QString::number(o.lrmajc), QString::number(o.cur)});
    using Kind = documents::XlsRows::Kind;
    const documents::XlsRows xls =
        rowsOf(out, {Kind::Text, Kind::Text, Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number});
    out.path = cashregister::FillListTemplate(
        session.folders(), QStringLiteral("ListaDeInc"), QStringLiteral("ListInc"), [&](documents::TExportXLSModel& x) {
            // The date text is fixed at 01.01. of the fiscal year, not today, matching the cut-off
            // used for the Datorii rows.
            x.SetText(QStringLiteral("[LADATA]"),
                      QStringLiteral("la data de 01.01.") + QString::number(heading.fiscalYear));
            x.SetText(QStringLiteral("[UAT]"), heading.unit);
            x.SetText(QStringLiteral("[PRIMAR]"), heading.mayor);
            x.SetText(QStringLiteral("[OPERAT]"), heading.user);
            x.WriteRows(xls);
        });
    return out;
}

// Sums per (trimmed group, short type): MAT0 from SoldCalc SUMA, and DEBITE or SCAZ from the
// debits' SUMAINI depending on its sign. Receipt lines of yearly tax groups supply BONIF
// (REDUCERE) and INCAS. Only the first two sources are limited to known taxpayers. Receipt lines
// take their type from TIPF instead, and are not filtered by date or document type.
ListOutput GradulDeColectare(core::Session& session)
{
    const ListHeading heading = HeadingOf(session);
    storage::Database& db = session.database();
    ListProgress progress(QStringLiteral("Calculez Matricola..."), 4);
    std::map<int64_t, QString> types;
    for (const reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        types[t.idgos] = shortType(t.tip);
    struct Sum {
        int64_t mat0 = 0, bdeb = 0, bscaz = 0, bonif = 0, incas = 0;
    };
    std::map<std::pair<QString, QString>, Sum> sums;
    for (const auto& r : assessment::ReadAllSoldCalc(db))
        if (types.count(r.IDGOS))
            sums[{r.GRUPA.trimmed(), types[r.IDGOS]}].mat0 += r.SUMA;
    progress.setText(QStringLiteral("Adaug Borderourile..."));
    progress.step();
    for (const auto& d : assessment::ReadAllDebits(db)) {
        if (!types.count(d.IDGOS))
            continue;
        Sum& s = sums[{d.GRUPA.trimmed(), types[d.IDGOS]}];
        // A SUMAINI of 0 takes the else branch and adds 0 to SCAZ.
        if (d.SUMAINI > 0)
            s.bdeb += d.SUMAINI;
        else
            s.bscaz += -d.SUMAINI;
    }
    progress.setText(QStringLiteral("Adaug Bonificatiile..."));
    progress.step();
    for (const auto& c : collections::ReadAllReceiptLines(db)) {
        // The yearly test sees the untrimmed GRUPA, while the key below uses the trimmed one.
        if (!collections::IsYearlyTaxGroup(c.GRUPA))
            continue;
        // TIPF "J" maps to JURIDICA, and any other value, including an empty one, maps to FIZICA.
        Sum& s = sums[{c.GRUPA.trimmed(), c.TIPF == QLatin1String("J") ? QStringLiteral("JURIDICA") : QStringLiteral("FIZICA")}];
        s.bonif += c.REDUCERE;
        // INCAS counts deposits plus current payments, minus the discount that was recorded
        // separately in BONIF.
        s.incas += c.DEPOZIT + c.CURENT - c.REDUCERE;
    }
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("GRUPA"), QStringLiteral("TIP"),   QStringLiteral("MAT0"),
                             QStringLiteral("DEBITE"), QStringLiteral("SCAZ"), QStringLiteral("BONIF"),
                             QStringLiteral("INCAS")};
    for (const auto& [key, s] : sums) {
        // Keys with an empty trimmed group are summed but never listed.
        if (key.first.isEmpty())
            continue;
        out.rows.push_back(QStringList{key.first, key.second, QString::number(s.mat0), QString::number(s.bdeb),
                                       QString::number(s.bscaz), QString::number(s.bonif), QString::number(s.incas)});
    }
    using Kind = documents::XlsRows::Kind;
    const documents::XlsRows xls = rowsOf(
        out, {Kind::Text, Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number});
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("Grad"), QStringLiteral("GradRec"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("#LADATA"),
                                                            QStringLiteral("la data de ") + DateText(heading.today));
                                                  x.WriteRows(xls);
                                              });
    return out;
}

// Lists, per selected taxpayer, each part whose owed() is below 0, spread over account columns.
// The four yearly accounts come first. Any other group becomes a new account when first met, so
// the layout is only known after every taxpayer has been processed. If no taxpayer is selected, a
// notice is shown and an empty ListOutput is returned.
ListOutput PlusuriPeConturi(core::Session& session)
{
    const ListHeading heading = HeadingOf(session);
    const std::vector<reg::Taxpayer> taxpayers = SelectTaxpayers(session.database(), {}, true);
    if (taxpayers.empty()) {
        ui::ShowMessage(QStringLiteral("Lista de plusuri"), QString::fromLatin1(kNoCreditRole), ui::BtnOk,
                        ui::KindAtentie);
        return {};
    }
    const CommuneRows rows(session.database());

    // The accounts: the four yearly groups first (three columns), the others as met (two).
    struct Account {
        QString name;
        bool yearly = false;
        // Column totals over all lines: remaining, current and penalties. The text-row loop below
        // accumulates them.
        std::array<int64_t, 3> total{};
    };
    std::vector<Account> accounts;
    for (const QString& g : {QStringLiteral("Impozit pe cladiri"), QStringLiteral("Impozit pe teren intravilan"),
                             QStringLiteral("Impozit pe teren extravilan"),
                             QStringLiteral("Impozit pe mijloace de transport")})
        accounts.push_back({g, true, {}});
    // Looks up accounts by name, ignoring case. A new account takes the yearly flag of the first
    // part that names it. The four fixed accounts are yearly whatever their parts say.
    auto accountOf = [&](const QString& g, bool yearly) -> size_t {
        for (size_t i = 0; i < accounts.size(); ++i)
            if (accounts[i].name.compare(g, Qt::CaseInsensitive) == 0)
                return i;
        accounts.push_back({g, yearly, {}});
        return accounts.size() - 1;
    };
    struct Line {
        // Points into taxpayers, which is const and outlives lines.
        const reg::Taxpayer* taxpayer;
        std::map<size_t, std::array<int64_t, 3>> amounts;
        int64_t total = 0;
    };
    std::vector<Line> lines;
    {
        ListProgress progress(QStringLiteral("Calculez Lista de incasat..."), int(taxpayers.size()));
        for (const reg::Taxpayer& t : taxpayers) {
            progress.step();
            const collections::Balance b = ListBalance(rows.of(t.idgos), t, heading.today, heading.fiscalYear);
            Line line{&t, {}, 0};
            for (const SummaryPart& p : SummaryPartsOf(b)) {
                // Only credits are kept; parts with owed() of 0 or more are skipped.
                if (p.owed() >= 0)
                    continue;
                const size_t a = accountOf(p.group, p.yearly);
                auto& v = line.amounts[a];
                v[0] += p.arrears;
                v[1] += p.current;
                // Penalties count only in three-column accounts. For any other account they are
                // left out of both its cells and the line total.
                v[2] += accounts[a].yearly ? p.penalties : 0;
                line.total += p.arrears + p.current + (accounts[a].yearly ? p.penalties : 0);
            }
            if (!line.amounts.empty())
                lines.push_back(std::move(line));
        }
    }

    // Columns of each account from column 4.
    std::vector<int> firstColumn;
    // For example, the four yearly accounts take columns 4-6, 7-9, 10-12 and 13-15. One further
    // account takes 16-17, and TOTAL lands in column 18.
    int column = 4;
    for (const Account& a : accounts) {
        firstColumn.push_back(column);
        column += a.yearly ? 3 : 2;
    }
    const int totalColumn = column;

    ListOutput out;
    out.header << QStringLiteral("ROL") << QStringLiteral("TITULAR") << QStringLiteral("CNP");
    for (const Account& a : accounts) {
        out.header << a.name + QStringLiteral(" Ramas.") << a.name + QStringLiteral(" Curent");
        if (a.yearly)
            out.header << a.name + QStringLiteral(" Major.");
    }
    out.header << QStringLiteral("TOTAL");
    // This loop also fills accounts[].total, and the totals row written to the workbook relies on
    // it. A line without an entry for an account contributes zeros.
    for (Line& l : lines) {
        QStringList row{l.taxpayer->rol, l.taxpayer->numep, l.taxpayer->cnp};
        for (size_t a = 0; a < accounts.size(); ++a) {
            const auto it = l.amounts.find(a);
            const std::array<int64_t, 3> v = it == l.amounts.end() ? std::array<int64_t, 3>{} : it->second;
            row << AmountText(v[0]) << AmountText(v[1]);
            if (accounts[a].yearly)
                row << AmountText(v[2]);
            for (int k = 0; k < 3; ++k)
                accounts[a].total[size_t(k)] += v[size_t(k)];
        }
        // The line total is written with QString::number, while the amounts go through AmountText.
        row << QString::number(l.total);
        out.rows.push_back(row);
    }

    // With no free report name, the rows are still returned, but without a path.
    const QString path = documents::NextReportPath(session.folders());
    if (path.isEmpty()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle),
                        documents::NoFreeNameText(session.folders().program), ui::BtnOk, ui::KindEroare);
        return out;
    }
    workbook::XlsxWriter w(path);
    using workbook::CellStyle;
    CellStyle plain;
    CellStyle bold = plain.withBold();
    CellStyle boxed = plain;
    boxed.borders = workbook::BorderAll;
    CellStyle boxedBold = boxed.withBold();
    CellStyle amount = boxed;
    amount.numberFormat = QStringLiteral("0");
    w.setPaperA4();
    w.setLandscape(true);
    w.setMargins(0.4, 0.4, 0.6, 0.6);
    w.fitToPageWidth();
    w.setColumnWidth(1, 8);
    w.setColumnWidth(2, 24);
    w.setColumnWidth(3, 14);
    w.setColumnWidths(4, totalColumn, 7);
    w.writeText(1, 1, QStringLiteral("Primaria ") + heading.unit, bold);
    w.writeText(4, 3, QStringLiteral("LISTA DE PLUSURI PE CONTURI"), bold.withSize(12));
    w.writeText(5, 3, QStringLiteral("la data de ") + DateText(heading.today), plain);
    // Rows 7 and 8 form a two-row heading. Row 7 holds each account's merged name, and row 8 holds
    // its sub-columns. Blanks keep the borders under ROL, TITULAR, CNP and TOTAL.
    w.setRowHeight(7, 26);
    w.writeText(7, 1, QStringLiteral("ROL"), boxedBold);
    w.writeText(7, 2, QStringLiteral("TITULAR"), boxedBold);
    w.writeText(7, 3, QStringLiteral("CNP"), boxedBold);
    for (int c = 1; c <= 3; ++c)
        w.writeBlank(8, c, boxed);
    for (size_t a = 0; a < accounts.size(); ++a) {
        const int c = firstColumn[a];
        // The account's name over its columns, wrapped.
        const int width = accounts[a].yearly ? 3 : 2;
        workbook::CellStyle name = boxedBold;
        name.wrap = true;
        name.align = workbook::CellStyle::Align::Center;
        w.merge(workbook::Range{7, c, 7, c + width - 1}, accounts[a].name, name);
        w.writeText(8, c, QStringLiteral("Ramas."), boxedBold);
        w.writeText(8, c + 1, QStringLiteral("Curent"), boxedBold);
        if (accounts[a].yearly)
            w.writeText(8, c + 2, QStringLiteral("Major."), boxedBold);
    }
    w.writeText(7, totalColumn, QStringLiteral("TOTAL"), boxedBold);
    w.writeBlank(8, totalColumn, boxed);
    // Taxpayer rows start at row 9.
    int r = 9;
    int64_t grand = 0;
    for (const Line& l : lines) {
        w.writeText(r, 1, l.taxpayer->rol, boxed);
        w.writeText(r, 2, l.taxpayer->numep, boxed);
        w.writeText(r, 3, l.taxpayer->cnp, boxed);
        for (size_t a = 0; a < accounts.size(); ++a) {
            const auto it = l.amounts.find(a);
            const int width = accounts[a].yearly ? 3 : 2;
            for (int k = 0; k < width; ++k) {
                const int64_t v = it == l.amounts.end() ? 0 : it->second[size_t(k)];
                // Zero amounts are written as bordered blanks rather than as 0.
                if (v != 0)
                    w.writeInteger(r, firstColumn[a] + k, v, amount);
                else
                    w.writeBlank(r, firstColumn[a] + k, boxed);
            }
        }
        w.writeInteger(r, totalColumn, l.total, amount);
        grand += l.total;
        ++r;
    }
    // The totals row comes right after the last taxpayer row; it is row 9 when no line was kept.
    w.writeText(r, 1, QStringLiteral("TOTAL"), boxedBold);
    w.writeBlank(r, 2, boxed);
    w.writeBlank(r, 3, boxed);
    for (size_t a = 0; a < accounts.size(); ++a) {
        const int width = accounts[a].yearly ? 3 : 2;
        for (int k = 0; k < width; ++k)
            w.writeInteger(r, firstColumn[a] + k, accounts[a].total[size_t(k)], amount.withBold());
    }
    w.writeInteger(r, totalColumn, grand, amount.withBold());
    // If the file cannot be saved, an error is shown and the rows are returned without a path.
    if (!w.close()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle), documents::ListNotSavedText(path),
                        ui::BtnOk, ui::KindEroare);
        return out;
    }
    out.path = path;
    documents::OpenList(path);
    return out;
}

} // namespace lirma::lists
