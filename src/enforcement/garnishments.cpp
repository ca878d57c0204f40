/*
 * Records garnishments against a taxpayer's overdue summons lines, writes their address documents,
 * and writes the stop-of-enforcement document. AddGarnishment reads the taxpayer and builds the
 * summons lines at the session's day. It refuses when their total is below 1 or the input fails
 * GarnishmentProblem. Otherwise it stores the row under an IDPOP drawn in the insert's transaction
 * and logs it. Only then does it map the lines to treasury accounts with BudgetAccounts::exact and
 * fill the RTF template in writeAddress. GarnishableTotal runs the same balance chain without
 * storing anything. StopOfEnforcement sets the operator's counter before writing, so the counter
 * stays advanced even when the document then fails.
 */
#include "enforcement/garnishments.h"

#include "enforcement/document_values.h"
#include "enforcement/enforcement_texts.h"
#include "enforcement/notices.h"
#include "enforcement/summons.h"

#include "core/activity_log.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "documents/rtf_replace.h"
#include "documents/workbook_output.h"
#include "platform/base/dates.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/storage/storage.h"

#include <QDir>

#include <map>
#include <utility>

namespace lirma::enforcement {

namespace {

// Turns the UTF-8 byte strings of texts:: into QString.
QString T(const char* text) { return QString::fromUtf8(text); }

} // namespace

QString GarnishmentProblem(const GarnishmentInput& input)
{
    // Only the title number is checked; the date, name and office pass as given.
    if (input.titleNumber < 1)
        return T(texts::kNoTitleNumber);
    return {};
}

std::vector<GarnishmentLine> GarnishmentLines(const std::vector<SomDetRow>& lines, bool naturalPerson,
                                              const BudgetAccounts& accounts)
{
    std::vector<GarnishmentLine> out;
    // DEBIT is arrears plus current amount; ACCESORII stays on the line and is added in
    // writeAddress. CONTT is "" when BudgetAccounts has no row of that exact group.
    for (const SomDetRow& l : lines)
        out.push_back({l, l.RAMASITA + l.CURENT, accounts.exact(l.GRUPA, naturalPerson)});
    return out;
}

// An unknown IDGOS also gives 0, the same as nothing overdue. The chain matches AddGarnishment, so
// this is the SUMA that would be stored today.
int64_t GarnishableTotal(core::Session& session, int64_t idgos)
{
    const auto t = reg::ReadTaxpayer(session.database(), idgos);
    if (!t)
        return 0;
    return LinesTotal(SummonsLines(SummonsBalance(session, *t, session.today()), session.today(), session.fiscalYear()));
}

namespace {

QString writeAddress(core::Session& session, const reg::Taxpayer& t, const StoredGarnishment& g,
                     const QString& documentPath, bool open)
{
    const DocumentHeader h = DocumentHeader::Of(session);
    documents::TRTFReplace rtf;
    // Any TIP other than exactly "ANGAJATOR" takes the bank template.
    const bool employer = g.row.TIP == QLatin1String(kEmployer);
    // A template that cannot be started leaves the stored garnishment with an empty document path.
    if (!BeginTemplateDocument(session, rtf, T(employer ? texts::kEmployerTemplate : texts::kBankTemplate),
                               documentPath, QStringLiteral("Pop")))
        return {};
    AddOfficePairs(rtf, h, session.user().name);
    // Both [NR] and [NRT] carry the title number.
    rtf.AddPair(QStringLiteral("[NR]"), QString::number(g.row.NRTITLU));
    rtf.AddPair(QStringLiteral("[NRT]"), QString::number(g.row.NRTITLU));
    rtf.AddPair(QStringLiteral("[DATA]"), base::FormatDate(g.row.DINDATA));
    rtf.AddPair(QStringLiteral("[NUMEP]"), t.numep);
    rtf.AddPair(QStringLiteral("[CNP]"), t.cnp);
    rtf.AddPair(QStringLiteral("[ROL]"), t.rol);
    rtf.AddPair(QStringLiteral("[SAT]"), t.satul);
    rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(t.strada, t.adresa));
    rtf.AddPair(QStringLiteral("[NUMETERT]"), g.row.TERT);
    rtf.AddPair(QStringLiteral("[SEDIUTERT]"), g.row.SEDIU);

    // Per-line slots are numbered from 1 in the order of g.lines.
    int64_t td = 0, ta = 0;
    int n = 0;
    for (const GarnishmentLine& l : g.lines) {
        ++n;
        rtf.AddPair(QStringLiteral("[NA%1]").arg(n), l.line.GRUPA.trimmed());
        rtf.AddPair(QStringLiteral("[NAT%1]").arg(n), l.line.DOCJUS);
        rtf.AddPair(QStringLiteral("[D%1]").arg(n), QString::number(l.DEBIT));
        rtf.AddPair(QStringLiteral("[A%1]").arg(n), QString::number(l.line.ACCESORII));
        rtf.AddPair(QStringLiteral("[IB%1]").arg(n), l.CONTT);
        rtf.AddPair(QStringLiteral("[T%1]").arg(n), QString::number(l.DEBIT + l.line.ACCESORII));
        td += l.DEBIT;
        ta += l.line.ACCESORII;
    }
    // Slots after the last line up to 60 get "  -". For example, 3 lines leave slots 4 to 60
    // dashed.
    for (int k = n + 1; k <= 60; ++k)
        for (const char* p : {"NA", "NAT", "D", "A", "IB", "T"})
            rtf.AddPair(QStringLiteral("[%1%2]").arg(QLatin1String(p)).arg(k), QStringLiteral("  -"));
    rtf.AddPair(QStringLiteral("[TD]"), QString::number(td));
    rtf.AddPair(QStringLiteral("[TA]"), QString::number(ta));
    rtf.AddPair(QStringLiteral("[TT]"), QString::number(td + ta));

    // std::map sorts both summaries by key, not by line order. For example, two "IMPOZIT" lines
    // with debits 100 and 50 and accessories 10 and 0 give one group row with DC 150, AC 10 and TO
    // 160.
    std::map<QString, std::pair<int64_t, int64_t>> groups;
    std::map<std::pair<QString, QString>, int64_t> accounts;
    for (const GarnishmentLine& l : g.lines) {
        auto& s = groups[l.line.GRUPA.trimmed()];
        s.first += l.DEBIT;
        s.second += l.line.ACCESORII;
        accounts[{l.line.GRUPA.trimmed(), l.CONTT}] += l.DEBIT + l.line.ACCESORII;
    }
    int m = 0;
    for (const auto& [grupa, s] : groups) {
        ++m;
        rtf.AddPair(QStringLiteral("[NO%1]").arg(m), grupa);
        rtf.AddPair(QStringLiteral("[DC%1]").arg(m), QString::number(s.first));
        rtf.AddPair(QStringLiteral("[AC%1]").arg(m), QString::number(s.second));
        rtf.AddPair(QStringLiteral("[TO%1]").arg(m), QString::number(s.first + s.second));
    }
    for (int k = m + 1; k <= 60; ++k)
        for (const char* p : {"NO", "DC", "AC", "TO"})
            rtf.AddPair(QStringLiteral("[%1%2]").arg(QLatin1String(p)).arg(k), QStringLiteral("  -"));
    int k = 0;
    // The reference uses the session's day, not the title's own date DINDATA.
    const QString titleRef = QStringLiteral("%1/%2").arg(g.row.NRTITLU).arg(base::FormatDate(session.today()));
    for (const auto& [key, sum] : accounts) {
        ++k;
        rtf.AddPair(QStringLiteral("[GR%1]").arg(k), key.first);
        rtf.AddPair(QStringLiteral("[TNRD%1]").arg(k), titleRef);
        rtf.AddPair(QStringLiteral("[CSD%1]").arg(k), QString::number(sum));
        rtf.AddPair(QStringLiteral("[CONTV%1]").arg(k), key.second);
    }
    for (int j = k + 1; j <= 60; ++j)
        for (const char* p : {"GR", "TNRD", "CSD", "CONTV"})
            rtf.AddPair(QStringLiteral("[%1%2]").arg(QLatin1String(p)).arg(j), QStringLiteral("  -"));
    // A failure of the marker replacement or of closing the document yields "".
    if (!rtf.ReplaceFromMarker(QStringLiteral("JUDE")) || !rtf.EndDocument())
        return {};
    if (open)
        rtf.OpenDocument();
    return rtf.RTFDest();
}

} // namespace

GarnishmentResult AddGarnishment(core::Session& session, int64_t idgos, const GarnishmentInput& input,
                                 const QString& documentPath, bool open)
{
    GarnishmentResult result;
    storage::Database& db = session.database();
    const auto t = reg::ReadTaxpayer(db, idgos);
    if (!t) {
        result.refusal = QStringLiteral("Nu exista contribuabilul cu IDGOS %1!").arg(idgos);
        return result;
    }
    const std::vector<SomDetRow> lines =
        SummonsLines(SummonsBalance(session, *t, session.today()), session.today(), session.fiscalYear());
    const int64_t total = LinesTotal(lines);
    // The refusal is the text without its first character; nothing has been stored at this point.
    if (total < 1) {
        result.refusal = T(texts::kGarnishmentNoArrears).mid(1);
        return result;
    }
    // The input is checked only after the arrears, so "no arrears" is reported before a bad title
    // number.
    if (const QString problem = GarnishmentProblem(input); !problem.isEmpty()) {
        result.refusal = problem;
        return result;
    }
    StoredGarnishment g;
    g.row.IDGOS = idgos;
    g.row.NRTITLU = input.titleNumber;
    g.row.DINDATA = input.titleDate;
    // Any party other than exactly "ANGAJATOR" is stored as "BANCA".
    g.row.TIP = input.party == QLatin1String(kEmployer) ? QString::fromLatin1(kEmployer) : QString::fromLatin1(kBank);
    g.row.TERT = CleanReason(input.name, kTertWidth);
    g.row.SEDIU = CleanReason(input.office, kSediuWidth);
    // SUMA is the lines' total at the moment of storing; later payments do not change it.
    g.row.SUMA = total;
    g.row.OPERAT = session.user().name;
    {
        // The IDPOP draw and the insert share one transaction, which is committed before the log
        // entry and the document.
        storage::Transaction tx(db);
        g.row.IDPOP = session.counters().NextId(db::keys::IDPOP).toLongLong();
        InsertGarnishment(db, g.row);
        tx.commit();
    }
    session.log().LogAction(t->rol, T(texts::kGarnishmentAddLog));
    // The lines and document come after the commit. A document that cannot be written still leaves
    // the row stored, with `document` "".
    g.lines = GarnishmentLines(lines, t->naturalPerson(), BudgetAccounts::Read(db));
    g.document = writeAddress(session, *t, g, documentPath, open);
    result.stored = std::move(g);
    return result;
}

bool RemoveGarnishment(core::Session& session, const PopririRow& row)
{
    // When no row was deleted, nothing is logged and the result is false.
    if (DeleteGarnishment(session.database(), row.IDPOP) == 0)
        return false;
    const auto t = reg::ReadTaxpayer(session.database(), row.IDGOS);
    // A taxpayer who no longer exists is logged with an empty role.
    session.log().LogAction(t ? t->rol : QString(), T(texts::kGarnishmentDeleteTitle));
    return true;
}

QString StopOfEnforcement(core::Session& session, int64_t idgos, int64_t number, const QString& documentPath, bool open)
{
    const auto t = reg::ReadTaxpayer(session.database(), idgos);
    // An unknown taxpayer or a number below 1 returns "" without touching the counter.
    if (!t || number < 1)
        return {};
    // The counter is set before the document. A refusal to store it throws CounterError, and no
    // document is written.
    if (!session.counters().SetCounter(db::keys::SistareUrmarire, QString::number(number + 1), session.user().name))
        throw db::CounterError(session.counters().errorString().toStdString());
    const DocumentHeader h = DocumentHeader::Of(session);
    documents::TRTFReplace rtf;
    rtf.setRTFSursa(QDir(session.folders().data).filePath(T(texts::kStopTemplate)));
    documents::RestoreTemplate(session.folders(), rtf.RTFSursa()); // a missing template is put back first
    // Without a path, a new temporary "Sistare" .rtf file is used.
    rtf.setRTFDest(documentPath.isEmpty() ? base::NextTempFile(session.folders(), QStringLiteral("Sistare"),
                                                               QStringLiteral(".rtf"))
                                          : documentPath);
    if (!rtf.BeginDocument())
        return {};
    rtf.AddPair(QStringLiteral("[PRIMARIA]"), h.uat);
    rtf.AddPair(QStringLiteral("[CUI]"), h.cui);
    rtf.AddPair(QStringLiteral("[NUMEP]"), t->numep);
    rtf.AddPair(QStringLiteral("[JUDET]"), h.county);
    rtf.AddPair(QStringLiteral("[COMUNA]"), h.locality);
    rtf.AddPair(QStringLiteral("[ROL]"), t->rol);
    rtf.AddPair(QStringLiteral("[SAT]"), t->satul);
    rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(t->strada, t->adresa));
    rtf.AddPair(QStringLiteral("[CNP]"), t->cnp);
    rtf.AddPair(QStringLiteral("[CONTABIL]"), h.accountant);
    rtf.AddPair(QStringLiteral("[INTOCMIT]"), session.user().name);
    rtf.AddPair(QStringLiteral("[AZI]"), base::FormatDate(session.today()));
    // The path is returned only when both the body and the end of the document were written.
    if (!rtf.WriteBody() || !rtf.EndDocument())
        return {};
    if (open)
        rtf.OpenDocument();
    return rtf.RTFDest();
}

} // namespace lirma::enforcement
