/*
 * Turns a taxpayer's collections balance into summons lines, stores them as a summons with its
 * detail rows, and writes the enforcement title from an RTF template. PrepareSummons reads the
 * taxpayer and refuses when a confirmed, uncancelled summons exists or nothing is overdue.
 * Otherwise it computes the lines through SummonsBalance and SummonsLines. StoreSummons inserts
 * that plan and its lines in one transaction, advances NRSOM and calls PrintTitle. PrintTitle
 * rereads everything by IDSOM, so a stored summons can be printed again later. The remaining
 * functions serve the register: removal, cancellation with a cleaned reason, confirmation, the
 * list of used reasons, and the sorted register rows.
 */
#include "enforcement/summons.h"

#include "enforcement/document_values.h"
#include "enforcement/enforcement_texts.h"
#include "enforcement/notices.h"

#include "collections/balance_store.h"
#include "core/activity_log.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "documents/rtf_replace.h"
#include "documents/workbook_output.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace lirma::enforcement {

namespace {

// The texts constants are read as UTF-8 into a QString.
QString T(const char* text) { return QString::fromUtf8(text); }

// An invalid date gives day number 0 instead of calling DayNumber, so an undated levy line gets
// TERMEN 0.
int64_t dayOf(const QDate& d) { return d.isValid() ? base::DayNumber(d) : 0; }

} // namespace

std::vector<SomDetRow> SummonsLines(const collections::Balance& b, const QDate& date, int fiscalYear)
{
    const QDate t1 = base::FirstTermDate(fiscalYear);
    const QDate t2 = base::SecondTermDate(fiscalYear);
    // The date is capped at the fiscal year's latest calculation date. A term counts as passed
    // only when d is strictly after it, so on the first term's own date its instalment is not yet
    // listed.
    const QDate d = std::min(date, collections::LatestCalculationDate(fiscalYear));
    std::vector<SomDetRow> lines;
    auto add = [&](const QString& grupa, int64_t termen, int64_t ram, int64_t cur, int64_t acc, const QString& docjus) {
        SomDetRow l;
        l.GRUPA = grupa;
        l.TERMEN = termen;
        l.RAMASITA = ram;
        l.CURENT = cur;
        l.ACCESORII = acc;
        l.DOCJUS = docjus;
        lines.push_back(l);
    };
    for (const collections::ImpoziteRow& r : b.impozite) {
        const collections::TermParts& p = r.parts;
        // The balance's credit has paid the arrears, then the carried penalties, then the first and
        // the second instalment (due1, due2 are what is left of them).
        const int64_t arrears = std::max<int64_t>(r.RAM1, 0);
        // A negative RAM1 is credit left over after the arrears; it is taken off the penalties,
        // with the result floored at 0. With penalties 20 + 15, RAM1 -30 gives accessories 5, and
        // RAM1 -50 gives 0.
        const int64_t accessories =
            std::max<int64_t>(p.arrearsPenalty + p.carriedPenalty + std::min<int64_t>(r.RAM1, 0), 0);
        if (arrears + accessories > 0)
            add(r.GRUPA, dayOf(QDate(fiscalYear - 1, 12, 31)), arrears, 0, accessories, {});
        // An instalment line appears only once its term has passed and something is still left of
        // it. Its own penalty goes on the same line as accessories.
        if (d > t1 && p.due1 > 0)
            add(r.GRUPA, dayOf(t1), 0, p.due1, p.penalty1, {});
        if (d > t2 && p.due2 > 0)
            add(r.GRUPA, dayOf(t2), 0, p.due2, p.penalty2, {});
    }
    for (const collections::TaxeRow& r : b.taxe) {
        if (r.DEPLATA <= 0)
            continue;
        // REST1 is clamped into 0..DEPLATA as arrears, and the rest is current. DEPLATA 100 with
        // REST1 130 gives 100 and 0; with REST1 40 it gives 40 and 60. Levies carry no accessories
        // and are dated by their DINDATA.
        const int64_t arrears = std::clamp<int64_t>(r.REST1, 0, r.DEPLATA);
        add(r.GRUPA, dayOf(r.DINDATA), arrears, r.DEPLATA - arrears, 0, r.DOCJUS);
    }
    return lines;
}

// Sums each line's total(). PrepareSummons refuses when this sum is 0 or less.
int64_t LinesTotal(const std::vector<SomDetRow>& lines)
{
    int64_t sum = 0;
    for (const SomDetRow& l : lines)
        sum += l.total();
    return sum;
}

collections::Balance SummonsBalance(core::Session& session, const reg::Taxpayer& taxpayer, const QDate& date)
{
    const int year = session.fiscalYear();
    const collections::BalanceOptions options = collections::CollectionsOptions(taxpayer, session.settings(), year);
    const collections::BalanceInput input = collections::ReadBalanceInput(session.database(), taxpayer.idgos, year);
    // Options and input are read for the session's fiscal year. The date gets the same cap
    // SummonsLines applies, so the lines and the balance agree on the day.
    return collections::ComputeBalance(input, std::min(date, collections::LatestCalculationDate(year)), options);
}

std::optional<SomatiiRow> BlockingSummons(storage::Database& db, int64_t idgos)
{
    // The first summons in ReadTaxpayerSummons order that is confirmed and not cancelled is
    // returned. An unconfirmed summons never blocks.
    for (const SomatiiRow& s : ReadTaxpayerSummons(db, idgos))
        if (!s.cancelled() && s.confirmed())
            return s;
    return std::nullopt;
}

// Each refusal returns at once. Lines and total are filled only when the taxpayer exists and
// nothing blocks, and a total of zero or less keeps its lines alongside the refusal.
SummonsPlan PrepareSummons(core::Session& session, int64_t idgos, const QDate& date)
{
    SummonsPlan plan;
    plan.taxpayer = reg::ReadTaxpayer(session.database(), idgos);
    if (!plan.taxpayer) {
        plan.refusal = QStringLiteral("Nu exista contribuabilul cu IDGOS %1!").arg(idgos);
        return plan;
    }
    if (auto blocking = BlockingSummons(session.database(), idgos)) {
        plan.refusal = QStringLiteral("La acest ROL mai este Somatia %1 / %2 nesolutionata!")
                           .arg(blocking->NR)
                           .arg(base::FormatDate(blocking->DINDATA));
        return plan;
    }
    plan.lines = SummonsLines(SummonsBalance(session, *plan.taxpayer, date), date, session.fiscalYear());
    plan.total = LinesTotal(plan.lines);
    if (plan.total <= 0)
        plan.refusal = T(texts::kNoArrearsText);
    return plan;
}

std::optional<IssuedSummons> StoreSummons(core::Session& session, const SummonsPlan& plan, int64_t number,
                                          const QDate& date, const QString& titlePath, bool open)
{
    // Nothing is recomputed here: the plan's lines and total are stored as prepared. A plan with a
    // refusal or no taxpayer, or a number below 1, gives nullopt with no message.
    if (!plan.taxpayer || !plan.refusal.isEmpty() || number < 1)
        return std::nullopt;
    const QString templatePath = QDir(session.folders().data).filePath(T(texts::kTitleTemplate));
    // The template is checked before anything is stored, so a missing one leaves no summons and no
    // counter change.
    if (!documents::RestoreTemplate(session.folders(), templatePath)) {
        ui::ShowMessage(T(documents::kTemplateMissingTitle), documents::TemplateMissingText(templatePath), ui::BtnOk,
                        ui::KindEroare);
        return std::nullopt;
    }
    storage::Database& db = session.database();
    const reg::Taxpayer& t = *plan.taxpayer;
    const QString user = session.user().name;
    // The row copies the taxpayer's name, CNP, address and type as they are now. PrintTitle later
    // prints these stored values rather than the current taxpayer record.
    IssuedSummons out;
    out.row.IDGOS = t.idgos;
    out.row.NR = number;
    out.row.DINDATA = date;
    out.row.SUMA = plan.total;
    out.row.ANULAT = QStringLiteral("NU");
    out.row.ROL = t.rol;
    out.row.NUMEP = t.numep;
    out.row.CNP = t.cnp;
    out.row.STRADA = t.strada;
    out.row.ADRESA = t.adresa;
    out.row.TIP = t.tip;
    out.row.OPERAT = user;
    out.lines = plan.lines;
    {
        storage::Transaction tx(db);
        // IDSOM is drawn inside the transaction, so the id, the summons and its lines are all
        // committed by the same tx.commit().
        out.row.IDSOM = session.counters().NextId(db::keys::IDSOM).toLongLong();
        InsertSummons(db, out.row);
        // Lines receive the new IDSOM and the taxpayer's IDGOS only here; SummonsLines leaves both
        // at 0.
        for (SomDetRow& l : out.lines) {
            l.IDSOM = out.row.IDSOM;
            l.IDGOS = t.idgos;
            InsertSummonsLine(db, l);
        }
        tx.commit();
    }
    // NRSOM is set after the commit, so a counter failure throws with the summons already stored.
    if (!session.counters().SetCounter(db::keys::NRSOM, QString::number(number + 1), user))
        throw db::CounterError(session.counters().errorString().toStdString());
    session.log().LogAction(t.rol, QStringLiteral("Adaugare %1 nr.%2/%3")
                                       .arg(T(texts::kSummonsWord))
                                       .arg(number)
                                       .arg(base::FormatDate(date)));
    // The title is printed last. If it cannot be written, document stays "" while the summons
    // remains stored.
    out.document = PrintTitle(session, out.row.IDSOM, titlePath, open);
    return out;
}

namespace {

// Fills one numbered key set for rows 1..used and a dash for the rest up to `upTo`.
void dashRest(documents::TRTFReplace& rtf, const QStringList& prefixes, int from, int upTo)
{
    // With from 4 and upTo 300, keys [NA4] through [NA300] and their siblings each receive a dash.
    // Template slots without a line then show "-" instead of the raw key. When from is past upTo,
    // nothing is written.
    for (int n = from; n <= upTo; ++n)
        for (const QString& p : prefixes)
            rtf.AddPair(QStringLiteral("[%1%2]").arg(p).arg(n), QStringLiteral("  -"));
}

} // namespace

// The taxpayer is optional here. Without it, the person type falls back to TIP == "FIZICA" and the
// village is left empty. A missing summons, or a template that cannot be begun, returns "".
QString PrintTitle(core::Session& session, int64_t idsom, const QString& titlePath, bool open)
{
    storage::Database& db = session.database();
    const std::optional<SomatiiRow> s = ReadSummons(db, idsom);
    if (!s)
        return {};
    const std::vector<SomDetRow> lines = ReadSummonsLines(db, idsom);
    const std::optional<reg::Taxpayer> t = reg::ReadTaxpayer(db, s->IDGOS);
    const bool natural = t ? t->naturalPerson() : s->TIP == QLatin1String("FIZICA");
    const DocumentHeader h = DocumentHeader::Of(session);
    const BudgetAccounts accounts = BudgetAccounts::Read(db);

    documents::TRTFReplace rtf;
    if (!BeginTemplateDocument(session, rtf, T(texts::kTitleTemplate), titlePath, QStringLiteral("SomTit")))
        return {};
    AddOfficePairs(rtf, h, session.user().name);
    rtf.AddPair(QStringLiteral("[NR]"), QString::number(s->NR));
    rtf.AddPair(QStringLiteral("[DATA]"), base::FormatDate(s->DINDATA));
    rtf.AddPair(QStringLiteral("[NUMEP]"), s->NUMEP);
    rtf.AddPair(QStringLiteral("[CNP]"), s->CNP);
    rtf.AddPair(QStringLiteral("[ROL]"), s->ROL);
    rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(s->STRADA, s->ADRESA));
    rtf.AddPair(QStringLiteral("[SAT]"), t ? t->satul : QString());

    int64_t tr = 0, tc = 0, ta = 0;
    int n = 0;
    for (const SomDetRow& l : lines) {
        ++n;
        rtf.AddPair(QStringLiteral("[NA%1]").arg(n), l.GRUPA.trimmed());
        rtf.AddPair(QStringLiteral("[NAT%1]").arg(n), l.DOCJUS);
        // [D] is arrears plus current for the line, [A] its accessories and [T] its total(). The
        // budget account is looked up by group and person type.
        rtf.AddPair(QStringLiteral("[D%1]").arg(n), QString::number(l.RAMASITA + l.CURENT));
        rtf.AddPair(QStringLiteral("[A%1]").arg(n), QString::number(l.ACCESORII));
        rtf.AddPair(QStringLiteral("[T%1]").arg(n), QString::number(l.total()));
        rtf.AddPair(QStringLiteral("[IB%1]").arg(n), accounts.byName(l.GRUPA, natural));
        tr += l.RAMASITA;
        tc += l.CURENT;
        ta += l.ACCESORII;
    }
    rtf.AddPair(QStringLiteral("[TR]"), QString::number(tr));
    rtf.AddPair(QStringLiteral("[TC]"), QString::number(tc));
    rtf.AddPair(QStringLiteral("[TA]"), QString::number(ta));
    // [TD] is the debt without accessories and [TT] is everything: tr 100, tc 50 and ta 10 give
    // 150 and 160.
    rtf.AddPair(QStringLiteral("[TD]"), QString::number(tr + tc));
    rtf.AddPair(QStringLiteral("[TT]"), QString::number(tr + tc + ta));
    dashRest(rtf, {QStringLiteral("NA"), QStringLiteral("NAT"), QStringLiteral("IB"), QStringLiteral("D"),
                   QStringLiteral("A"), QStringLiteral("T")},
             n + 1, 300);

    struct Sums {
        int64_t x1 = 0, x2 = 0, x3 = 0;
    };
    // std::map orders the groups by trimmed name, so the summary table is alphabetical. Lines of
    // one group merge into one row, for example an arrears line and two instalment lines.
    std::map<QString, Sums> groups;
    for (const SomDetRow& l : lines) {
        Sums& g = groups[l.GRUPA.trimmed()];
        g.x1 += l.RAMASITA;
        g.x2 += l.CURENT;
        g.x3 += l.ACCESORII;
    }
    int m = 0;
    for (const auto& [grupa, g] : groups) {
        ++m;
        rtf.AddPair(QStringLiteral("[NO%1]").arg(m), grupa);
        rtf.AddPair(QStringLiteral("[RM%1]").arg(m), QString::number(g.x1));
        rtf.AddPair(QStringLiteral("[DC%1]").arg(m), QString::number(g.x2));
        rtf.AddPair(QStringLiteral("[AC%1]").arg(m), QString::number(g.x3));
        rtf.AddPair(QStringLiteral("[TO%1]").arg(m), QString::number(g.x1 + g.x2 + g.x3));
    }
    dashRest(rtf, {QStringLiteral("NO"), QStringLiteral("RM"), QStringLiteral("DC"), QStringLiteral("AC"),
                   QStringLiteral("TO")},
             m + 1, 300);
    // The pairs are applied from the JUDE marker on before the document is ended. If either step
    // fails, "" is returned.
    if (!rtf.ReplaceFromMarker(QStringLiteral("JUDE")) || !rtf.EndDocument())
        return {};
    if (open)
        rtf.OpenDocument();
    return rtf.RTFDest();
}

bool RemoveSummons(core::Session& session, const SomatiiRow& row)
{
    // When DeleteSummons reports no row removed, false is returned and nothing is logged.
    if (DeleteSummons(session.database(), row.IDSOM) == 0)
        return false;
    session.log().LogAction(row.ROL, QStringLiteral("Stergere %1 nr.%2/%3")
                                         .arg(T(texts::kSummonsWord))
                                         .arg(row.NR)
                                         .arg(base::FormatDate(row.DINDATA)));
    return true;
}

QString CleanReason(const QString& typed, int width)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString t = typed;
    t.replace(spaces, QStringLiteral(" "));
    // Any run of whitespace, newlines included, becomes one space before trimming and cutting. "
    // a\n\n b " with width 2 gives "a ".
    return t.trimmed().left(width);
}

QString CancelSummons(core::Session& session, int64_t idsom, const QString& reason)
{
    const QString clean = CleanReason(reason, kObsWidth);
    // The length check runs on the cleaned text, so a reason under 3 characters is refused before
    // the summons is looked up.
    if (clean.size() < 3)
        return T(texts::kNoReason);
    if (!ReadSummons(session.database(), idsom))
        return T(texts::kNothingToCancel);
    // Cancelling sets ANULAT to DA and overwrites OBS. The row and its lines stay, and
    // BlockingSummons then ignores the summons.
    session.database().exec("UPDATE Somatii SET ANULAT = ?, OBS = ? WHERE IDSOM = ?",
                            {"DA", storage::TextValue(clean), idsom});
    return {};
}

QString ConfirmSummons(core::Session& session, int64_t idsom, const QDate& date, const QString& mode)
{
    const std::optional<SomatiiRow> s = ReadSummons(session.database(), idsom);
    if (!s)
        return T(texts::kChooseSummons);
    // The confirmation date must fall at least two days after the summons date, so a summons of
    // the 10th can be confirmed from the 12th on.
    if (!date.isValid() || date < s->DINDATA.addDays(2))
        return T(texts::kBadConfirmDate);
    // Any mode other than exactly INTERNET is stored as POSTA. The date is stored as its day
    // number.
    const QString m = mode == QLatin1String("INTERNET") ? mode : QStringLiteral("POSTA");
    session.database().exec("UPDATE Somatii SET DATACONF = ?, TIPCONF = ? WHERE IDSOM = ?",
                            {int64_t(base::DayNumber(date)), storage::TextValue(m), idsom});
    return {};
}

QStringList UsedReasons(storage::Database& db)
{
    QStringList out;
    for (const SomatiiRow& s : ReadAllSummons(db))
        if (!s.OBS.trimmed().isEmpty() && !out.contains(s.OBS.trimmed()))
            out << s.OBS.trimmed();
    out.sort();
    return out;
}

std::vector<RegisterRow> SummonsRegister(storage::Database& db)
{
    std::vector<RegisterRow> out;
    // villages caches each IDGOS's village, so a taxpayer with several summons is read only once.
    // An unknown taxpayer caches an empty village.
    std::map<int64_t, QString> villages;
    for (SomatiiRow& s : ReadAllSummons(db)) {
        auto it = villages.find(s.IDGOS);
        if (it == villages.end()) {
            const auto t = reg::ReadTaxpayer(db, s.IDGOS);
            it = villages.emplace(s.IDGOS, t ? t->satul : QString()).first;
        }
        out.push_back({std::move(s), it->second});
    }
    // A stable sort by name, then by NR, keeps ReadAllSummons order for rows equal on both.
    std::stable_sort(out.begin(), out.end(), [](const RegisterRow& a, const RegisterRow& b) {
        if (a.summons.NUMEP != b.summons.NUMEP)
            return a.summons.NUMEP < b.summons.NUMEP;
        return a.summons.NR < b.summons.NR;
    });
    return out;
}

} // namespace lirma::enforcement
