/*
 * Gathers analytic rows from computed balances, non-tax debts and receipt lines. Each row carries
 * the identity of its taxpayer or, for a receipt without a known taxpayer, the identity printed on
 * the receipt. AnalyticGroups lists the distinct groups of those rows. SituatieAnalitica filters
 * the rows by person type and group, sums them per taxpayer and group, and fills the "SAnalitica"
 * template. The rows are built once and passed in, so one set can feed several calls with
 * different filters.
 */
#include "lists/analytic_list.h"

#include "cashregister/list_workbook.h"
#include "collections/receipt_rows.h"
#include "core/session.h"
#include "platform/base/text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lirma::lists {

std::vector<AnalyticRow> AnalyticRows(storage::Database& db)
{
    // Every taxpayer is loaded, with no filter, to supply each row's identity fields.
    std::map<int64_t, reg::Taxpayer> taxpayers;
    for (reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        taxpayers.emplace(t.idgos, std::move(t));
    // Returns nullopt for an unknown IDGOS so the caller can skip it; the caller sets the group
    // and amounts.
    auto withTaxpayer = [&](int64_t idgos) -> std::optional<AnalyticRow> {
        const auto it = taxpayers.find(idgos);
        if (it == taxpayers.end())
            return std::nullopt;
        const reg::Taxpayer& t = it->second;
        AnalyticRow r;
        r.idgos = idgos;
        r.rol = t.rol;
        r.numep = t.numep;
        r.tip = t.tip;
        r.cnp = t.cnp;
        r.sat = t.satul;
        r.adresa = base::FormatAddress(t.strada, t.adresa);
        r.nrpers = t.nrpers;
        return r;
    };
    std::vector<AnalyticRow> out;
    for (const auto& s : assessment::ReadAllSoldCalc(db)) {
        std::optional<AnalyticRow> r = withTaxpayer(s.IDGOS);
        if (!r)
            continue;
        r->grupa = s.GRUPA.trimmed();
        // From a computed balance, the opening value is debts less deposits, current is SUMA, and
        // the final value is debt less deposit plus the remainder.
        r->lr = s.DATORI - s.DEPOZI;
        r->curent = s.SUMA;
        r->soldf = s.DATOR - s.DEPOZ + s.REST;
        out.push_back(*r);
    }
    for (const auto& d : assessment::ReadAllDatorii(db)) {
        // Groups starting with "Impozit", in any letter case, are skipped, so debts contribute
        // only other groups.
        if (d.GRUPA.startsWith(QLatin1String("Impozit"), Qt::CaseInsensitive))
            continue;
        std::optional<AnalyticRow> r = withTaxpayer(d.IDGOS);
        if (!r)
            continue;
        r->grupa = d.GRUPA.trimmed();
        // From a debt, the opening value is the start remainder, current is the second sum, and
        // the final value is the remainder plus SUMA.
        r->lr = d.RESTINI;
        r->curent = d.SUMA2;
        r->soldf = d.REST + d.SUMA;
        out.push_back(*r);
    }
    for (const auto& c : collections::ReadAllReceiptLines(db)) {
        // Only a positive IDGOS is looked up. A receipt with an IDGOS that is zero, negative or
        // unknown gets a row of its own.
        std::optional<AnalyticRow> r = c.IDGOS > 0 ? withTaxpayer(c.IDGOS) : std::nullopt;
        if (!r) {
            // A payment without debit: the taxpayer as the receipt names him.
            AnalyticRow own;
            own.idgos = c.IDGOS;
            own.rol = c.ROL;
            own.numep = c.NUMEP;
            // Any TIPF other than "J" is taken as a natural person.
            own.tip = c.TIPF == QLatin1String("J") ? QStringLiteral("JURIDICA") : QStringLiteral("FIZICA");
            own.cnp = c.CNP;
            own.sat = c.SATUL;
            own.adresa = base::FormatAddress(c.STRADA, c.ADRESA);
            r = own;
        }
        // A receipt row sets no amounts; it carries only its group and identity.
        r->grupa = c.GRUPA.trimmed();
        out.push_back(*r);
    }
    // Rows with a blank role are removed at the end, whatever their source.
    out.erase(std::remove_if(out.begin(), out.end(), [](const AnalyticRow& r) { return r.rol.trimmed().isEmpty(); }),
              out.end());
    return out;
}

QStringList AnalyticGroups(const std::vector<AnalyticRow>& rows)
{
    // A std::set makes the groups distinct and sorted, and empty groups are left out.
    std::set<QString> groups;
    for (const AnalyticRow& r : rows)
        if (!r.grupa.isEmpty())
            groups.insert(r.grupa);
    return QStringList(groups.begin(), groups.end());
}

ListOutput SituatieAnalitica(core::Session& session, const std::vector<AnalyticRow>& rows, const QString& personType,
                             const QString& group)
{
    const ListHeading heading = HeadingOf(session);
    ListProgress progress(QStringLiteral("Creez raportul..."), 4);
    // Summed per taxpayer and group, in the list's order.
    using Key = std::tuple<QString, QString, QString, QString, int64_t, QString>; // sat, tip, numep, rol, idgos, grupa
    std::map<Key, AnalyticRow> sums;
    for (const AnalyticRow& r : rows) {
        // An empty person type or group means no filter on that field.
        if (!personType.isEmpty() && r.tip != personType)
            continue;
        if (!group.isEmpty() && r.grupa != group)
            continue;
        // Because IDGOS is part of the key, rows that share village, type, name and role but not
        // IDGOS stay separate.
        const Key key{r.sat, r.tip, r.numep, r.rol, r.idgos, r.grupa};
        auto it = sums.find(key);
        // The first row of a key keeps its identity fields. Later rows only add their amounts and
        // raise the person count to the largest seen.
        if (it == sums.end()) {
            sums.emplace(key, r);
            continue;
        }
        AnalyticRow& s = it->second;
        s.lr += r.lr;
        s.curent += r.curent;
        s.soldf += r.soldf;
        s.nrpers = std::max(s.nrpers, r.nrpers);
    }
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("SAT"),    QStringLiteral("ROL"),    QStringLiteral("NUMEP"),
                             QStringLiteral("NRPERS"), QStringLiteral("TIP"),    QStringLiteral("CNP"),
                             QStringLiteral("ADRESA"), QStringLiteral("GRUPA"),  QStringLiteral("LR"),
                             QStringLiteral("CURENT"), QStringLiteral("INCAS"), QStringLiteral("SOLDF")};
    using Kind = documents::XlsRows::Kind;
    std::vector<Kind> kinds = {Kind::Text, Kind::Text, Kind::Text, Kind::Number, Kind::Text, Kind::Text,
                               Kind::Text, Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number};
    documents::XlsRows xls(std::vector<QString>(out.header.begin(), out.header.end()), kinds);
    for (const auto& [key, s] : sums) {
        out.rows.push_back(QStringList{s.sat, s.rol, s.numep, QString::number(s.nrpers), s.tip, s.cnp, s.adresa,
                                       s.grupa, QString::number(s.lr), QString::number(s.curent),
                                       QString::number(s.incas()), QString::number(s.soldf)});
        // The spreadsheet row repeats the screen row but keeps the numbers numeric, matching the
        // column kinds declared above.
        xls.addRow({s.sat.toStdString(), s.rol.toStdString(), s.numep.toStdString(), s.nrpers, s.tip.toStdString(),
                    s.cnp.toStdString(), s.adresa.toStdString(), s.grupa.toStdString(), s.lr, s.curent, s.incas(),
                    s.soldf});
    }
    progress.step();
    // An empty person type is printed as "TOATE" in the [TIP] placeholder.
    const QString typeText = personType.isEmpty() ? QStringLiteral("TOATE") : personType;
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("SAnalitica"), QStringLiteral("ModSA"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("[TIP]"), typeText);
                                                  x.SetText(QStringLiteral("[ANUL]"), QString::number(heading.fiscalYear));
                                                  x.WriteRows(xls);
                                              });
    return out;
}

} // namespace lirma::lists
