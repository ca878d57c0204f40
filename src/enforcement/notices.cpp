/*
 * Builds payment notices: budget accounts from CODCL, notice lines from a collections balance,
 * taxpayer selection, and the batch run. RunNotices opens the workbook template before anything
 * else. For each included taxpayer it copies the template block below the rows in use, fills the
 * placeholders and lines, and queues the notice. Queued notices are registered fifty at a time,
 * with their IDINS drawn in the batch's transaction and NRINS advanced after each commit. On an
 * exception, the unregistered pages are removed. At the end, the template rows are deleted and the
 * print area is stretched over every page. AddOneNotice and RemoveNotice wrap the run and the
 * delete with log entries.
 */
#include "enforcement/notices.h"

#include "enforcement/document_values.h"
#include "enforcement/enforcement_texts.h"

#include "assessment/classification_codes.h"
#include "collections/balance_store.h"
#include "core/activity_log.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "documents/texpxlsole.h"
#include "documents/workbook_output.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/storage.h"
#include "platform/workbook/extension.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace lirma::enforcement {

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }

} // namespace

// Rows are kept in IDCOD order, which matters because byName returns the first match.
BudgetAccounts BudgetAccounts::Read(storage::Database& db)
{
    BudgetAccounts a;
    const storage::ResultSet rs = db.query("SELECT GRUPA, CODCLF, CODCLJ FROM CODCL ORDER BY IDCOD");
    for (const auto& row : rs.rows)
        a.add(QString::fromStdString(row[0].toText()).trimmed(), QString::fromStdString(row[1].toText()).trimmed(),
              QString::fromStdString(row[2].toText()).trimmed());
    return a;
}

void BudgetAccounts::add(const QString& grupa, const QString& codclf, const QString& codclj)
{
    rows_.push_back({grupa, codclf, codclj});
}

// The match ignores case, and the looked-up name is trimmed. The first row in insertion order
// wins; CODCLF serves natural persons and CODCLJ the others.
QString BudgetAccounts::byName(const QString& grupa, bool naturalPerson) const
{
    const QString wanted = grupa.trimmed().toUpper();
    for (const Row& r : rows_)
        if (r.grupa.toUpper() == wanted)
            return naturalPerson ? r.f : r.j;
    return QStringLiteral("-");
}

// The match is case-sensitive against the trimmed name. The account that is largest as text wins,
// so the result is "" when no row matches or when every matching account is empty.
QString BudgetAccounts::exact(const QString& grupa, bool naturalPerson) const
{
    QString best;
    for (const Row& r : rows_)
        if (r.grupa == grupa.trimmed()) {
            const QString& a = naturalPerson ? r.f : r.j;
            if (a > best)
                best = a;
        }
    return best;
}

std::vector<NoticeLine> NoticeLines(const collections::Balance& b, bool naturalPerson, const BudgetAccounts& accounts,
                                    int fiscalYear)
{
    // Levies and debits dated before this day count as arrears.
    const QDate yearStart(fiscalYear, 1, 1);
    std::vector<NoticeLine> lines;
    for (const collections::ImpoziteRow& r : b.impozite) {
        NoticeLine l;
        l.DENUM = r.GRUPA;
        l.CONT = accounts.byName(r.GRUPA, naturalPerson);
        // A credit (negative arrears) is taken off the current amount: never shown as arrears.
        if (r.RAM1 >= 0) {
            l.REST = r.RAM1;
            l.CURENT = r.CUR1;
        } else {
            l.CURENT = r.RAM1 + r.CUR1;
        }
        l.PENAL = r.MAJOR1;
        lines.push_back(l);
    }
    for (const collections::TaxeRow& r : b.taxe) {
        // Levies with nothing due are left out, but negative amounts stay as lines.
        if (r.DEPLATA == 0)
            continue;
        NoticeLine l;
        l.DENUM = r.DENUM.trimmed().isEmpty() ? r.GRUPA : r.DENUM;
        l.CONT = accounts.byName(r.GRUPA, naturalPerson);
        // A positive levy dated before the fiscal year is all arrears. Otherwise the arrears are
        // capped at the amount due, with nothing below 0. For example, DEPLATA 100 and REST1 40
        // give REST 40 and CURENT 60, while DEPLATA -20 and REST1 40 give REST 0 and CURENT -20.
        if (r.DINDATA.isValid() && r.DINDATA < yearStart && r.DEPLATA > 0) {
            l.REST = r.DEPLATA;
        } else if (r.REST1 > 0) {
            l.REST = std::min(r.REST1, std::max<int64_t>(r.DEPLATA, 0));
            l.CURENT = r.DEPLATA - l.REST;
        } else {
            l.CURENT = r.DEPLATA;
        }
        lines.push_back(l);
    }
    for (const collections::DebiteRow& r : b.debite) {
        if (r.DEPLATA == 0)
            continue;
        NoticeLine l;
        l.DENUM = r.GRUPA + QLatin1Char('-') + r.DOCJUS;
        l.CONT = accounts.byName(r.GRUPA, naturalPerson);
        // A positive debit dated before the fiscal year is all arrears; any other SUMAC, negative
        // ones included, is current.
        if (r.SUMAC > 0 && r.DINDATA.isValid() && r.DINDATA < yearStart)
            l.REST = r.SUMAC;
        else
            l.CURENT = r.SUMAC;
        l.PENAL = r.MAJOR;
        lines.push_back(l);
    }
    return lines;
}

collections::Balance NoticeBalance(core::Session& session, const reg::Taxpayer& taxpayer, const QDate& date)
{
    const int year = session.fiscalYear();
    collections::BalanceOptions options = collections::CollectionsOptions(taxpayer, session.settings(), year);
    options.discounts = false;
    const collections::BalanceInput input = collections::ReadBalanceInput(session.database(), taxpayer.idgos, year);
    // The date is capped at the latest calculation date of the fiscal year.
    return collections::ComputeBalance(input, std::min(date, collections::LatestCalculationDate(year)), options);
}

// Digits only, 1 to 18 characters after trimming. Eighteen digits always fit int64, so toLongLong
// cannot overflow.
bool IsNumericRole(const QString& rol)
{
    const QString t = rol.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool RoleSelected(const QString& rol, const QString& from, const QString& to)
{
    const QString lo = from.trimmed();
    const QString hi = to.trimmed();
    const int64_t l = IsNumericRole(lo) ? lo.toLongLong() : 0;
    const int64_t h = IsNumericRole(hi) ? hi.toLongLong() : 0;
    // Non-numeric bounds count as 0. So "0"–"0", "0"–"1" or text bounds select the whole village.
    if (l + h <= 1)
        return true;
    const QString r = rol.trimmed();
    // Equal bounds select only a role whose trimmed text is exactly that bound.
    if (lo == hi)
        return r == lo;
    if (IsNumericRole(r)) {
        const int64_t n = r.toLongLong();
        return n >= l && n <= h;
    }
    // A non-numeric role has no upper bound: any text at or after `from` is selected.
    return r >= lo;
}

std::vector<reg::Taxpayer> SelectNoticeTaxpayers(storage::Database& db, const NoticeSelection& s)
{
    std::vector<reg::Taxpayer> out;
    // A single IDGOS bypasses every filter and the sort; an unknown IDGOS gives an empty list.
    if (s.idgos) {
        if (auto t = reg::ReadTaxpayer(db, *s.idgos))
            out.push_back(*t);
        return out;
    }
    for (reg::Taxpayer& t : reg::ReadVillageTaxpayers(db, s.village)) {
        if (!RoleSelected(t.rol, s.roleFrom, s.roleTo))
            continue;
        if (!s.indop.isEmpty() && t.indop.trimmed() != s.indop.trimmed())
            continue;
        out.push_back(std::move(t));
    }
    // stable_sort keeps the village order among equal roles. Numeric roles come first by value,
    // then the others as text.
    std::stable_sort(out.begin(), out.end(), [](const reg::Taxpayer& a, const reg::Taxpayer& b) {
        const bool na = IsNumericRole(a.rol), nb = IsNumericRole(b.rol);
        if (na != nb)
            return na;
        if (na)
            return a.rol.trimmed().toLongLong() < b.rol.trimmed().toLongLong();
        return a.rol.trimmed() < b.rol.trimmed();
    });
    return out;
}

// The checks run in this order, so only the first problem is reported. The date checks are skipped
// when either date is invalid.
QString NumberDialogProblem(int64_t number, const QDate& date, const QDate& today)
{
    if (number < 1)
        return T(texts::kNumberMissing);
    // A date is refused when it is more than 3 days after today, or when it falls in an earlier
    // year than today.
    if (date.isValid() && today.isValid() && date > today.addDays(3))
        return T(texts::kFutureDate);
    if (date.isValid() && today.isValid() && date.year() < today.year())
        return T(texts::kLastYearDate);
    return {};
}

QString NameLine(const QString& numep, const QString& cnp, bool naturalPerson)
{
    return numep.trimmed() + (naturalPerson ? QStringLiteral(" - C.N.P.") : QStringLiteral(" - C.F.")) + cnp.trimmed();
}

namespace {

// Five columns in the order DENUM, CONT, REST, CURENT, PENAL; the amounts are typed as numbers.
documents::XlsRows lineRows(const std::vector<NoticeLine>& lines)
{
    using K = documents::XlsRows::Kind;
    documents::XlsRows rows({QStringLiteral("DENUM"), QStringLiteral("CONT"), QStringLiteral("REST"),
                             QStringLiteral("CURENT"), QStringLiteral("PENAL")},
                            {K::Text, K::Text, K::Number, K::Number, K::Number});
    for (const NoticeLine& l : lines)
        rows.addRow({l.DENUM.toStdString(), l.CONT.toStdString(), l.REST, l.CURENT, l.PENAL});
    return rows;
}

} // namespace

NoticeRunResult RunNotices(core::Session& session, const NoticeRun& run)
{
    NoticeRunResult result;
    storage::Database& db = session.database();
    const QString user = session.user().name;
    const std::vector<reg::Taxpayer> chosen = SelectNoticeTaxpayers(db, run.selection);
    result.selected = int(chosen.size());
    // No template is opened and no number is used when the selection is empty.
    if (chosen.empty()) {
        result.refusal = T(texts::kNoTaxpayerText).mid(1);
        ui::ShowMessage(T(texts::kNoTaxpayerTitle), T(texts::kNoTaxpayerText), ui::BtnOk, ui::KindAtentie);
        return result;
    }

    // The template first: without it nothing is registered and no number is used.
    const QString templatePath = QDir(session.folders().data)
                                     .filePath(T(texts::kNoticeTemplate) + QLatin1String(workbook::WorkbookExtension));
    documents::TExpXLSOLE xl(session.folders());
    if (!xl.Open(templatePath)) {
        result.refusal = documents::TemplateMissingText(templatePath).mid(1);
        return result;
    }
    // Zero amounts are printed as "-".
    xl.setZeroText(QStringLiteral("-"));
    // h is the height of one page: every notice copies template rows 1 to h.
    const int h = xl.UsedRows();

    // PeekId reads the operator's next number without advancing it; the counter moves only in
    // flush. A value below 1 becomes 1.
    int64_t number = run.startNumber > 0 ? run.startNumber : session.counters().PeekId(db::keys::NRINS, user).toLongLong();
    if (number < 1)
        number = 1;
    const QString dateText = base::FormatDate(run.date);
    const DocumentHeader header = DocumentHeader::Of(session);
    const BudgetAccounts accounts = BudgetAccounts::Read(db);

    ui::Progress& progress = ui::interaction().progress();
    progress.setText(T(texts::kNoticesProgress));
    // The progress bar steps once per 10 taxpayers, so its maximum is the selection divided by 10,
    // and at least 1.
    progress.setMaximum(std::max(1, result.selected / 10));
    progress.BeginStoppable();

    int end = h; // last row of the sheet in use; the template's own rows stay on top until the end
    int counted = 0;
    // Notices are registered a batch at a time: one transaction (IDINS drawn in it) per batch, the
    // operator's next number stored right after its commit, so that a failure never hands out a
    // registered number again and a village run does not wait on the disk for every notice.
    struct Pending {
        IssuedNotice notice;
        int start = 0; // first row of its page
    };
    std::vector<Pending> pending;
    constexpr size_t kBatch = 50;
    // Registers the queued notices. pending.size() IDs are drawn at once and assigned
    // consecutively from the returned value. After the commit, the notices move to `issued` and
    // NRINS becomes the last NR + 1. If storing NRINS throws, the batch is already in `issued`.
    auto flush = [&] {
        if (pending.empty())
            return;
        {
            storage::Transaction tx(db);
            int64_t id = session.counters().NextIds(db::keys::IDINS, int64_t(pending.size())).toLongLong();
            for (Pending& p : pending) {
                p.notice.row.IDINS = id++;
                InsertNotice(db, p.notice.row);
            }
            tx.commit();
        }
        // Taken before the move, because the moved-from notices are no longer read.
        const int64_t next = pending.back().notice.row.NR + 1;
        for (Pending& p : pending)
            result.issued.push_back(std::move(p.notice));
        pending.clear();
        if (!session.counters().SetCounter(db::keys::NRINS, QString::number(next), user))
            throw db::CounterError(session.counters().errorString().toStdString());
    };
    try {
        for (const reg::Taxpayer& t : chosen) {
            if (progress.StopRequested()) {
                result.stopped = true;
                break;
            }
            // Every taxpayer is counted for progress, including those left out by their total.
            if (++counted % 10 == 0)
                progress.Step();
            const collections::Balance balance = NoticeBalance(session, t, run.balanceDate);
            const int64_t total = balance.total;
            // The band is inclusive at both ends and can take in zero or negative totals. Without
            // a band, only positive totals get a notice.
            const bool included = run.selection.band ? (run.selection.bandFrom <= total && total <= run.selection.bandTo)
                                                     : total > 0;
            if (!included)
                continue;

            const int start = end + 1;
            xl.CopyBlock(1, h, 7, 1, start);
            // Each page except the first starts on a new printed page.
            if (!result.issued.empty() || !pending.empty())
                xl.PageBreakBefore(start);
            const int last = start + h - 1;
            const QString nrData = QStringLiteral("Nr.%1 / %2").arg(number).arg(dateText);
            xl.ReplaceFirstFrom(QStringLiteral("[PRIMARIA]"), header.uat, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[NRDATA]"), nrData, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[NRDATA]"), nrData, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[CUI]"), header.cui, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[ADRESAPRIM]"), header.locality, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[USER]"), user, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[ROL]"), t.rol, start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[ADRESA]"),
                                t.satul.trimmed() + QStringLiteral(", ") + base::FormatAddress(t.strada, t.adresa),
                                start, last);
            xl.ReplaceFirstFrom(QStringLiteral("[NUMEP]"), NameLine(t.numep, t.cnp, t.naturalPerson()), start, last);

            Pending p;
            p.start = start;
            p.notice.row.IDGOS = t.idgos;
            // The number advances only for included taxpayers, so the numbers are consecutive in
            // run order.
            p.notice.row.NR = number++;
            p.notice.row.DINDATA = run.date;
            p.notice.row.SUMA = total;
            p.notice.row.ROL = t.rol;
            p.notice.row.NUMEP = t.numep;
            p.notice.row.CNP = t.cnp;
            p.notice.row.STRADA = t.strada;
            p.notice.row.ADRESA = t.adresa;
            p.notice.row.OPERAT = user;
            p.notice.lines = NoticeLines(balance, t.naturalPerson(), accounts, session.fiscalYear());
            // WriteRowsIn reports how many rows the lines added, so the next page starts below
            // them.
            const int grew = xl.WriteRowsIn(lineRows(p.notice.lines), start, last);
            end = last + grew;
            pending.push_back(std::move(p));
            if (pending.size() >= kBatch)
                flush();
        }
        flush();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        // The pages of notices that were not registered leave the workbook.
        if (!pending.empty()) {
            xl.DeleteRows(pending.front().start, end);
            pending.clear();
        }
    }
    progress.End();

    // With nothing issued, the workbook is never finished, so `workbook` stays "".
    if (result.issued.empty()) {
        if (result.error.isEmpty()) {
            result.refusal = T(texts::kNoNoticeText).mid(1);
            ui::ShowMessage(T(texts::kNoticesCaption), T(texts::kNoNoticeText), ui::BtnOk, ui::KindInformatie);
        } else {
            ui::ShowMessage(T(texts::kNoticesCaption), QStringLiteral("\r") + result.error, ui::BtnOk, ui::KindEroare);
        }
        return result;
    }
    // The template's own rows were the source of every page.
    xl.DeleteRows(1, h);
    // The print area of the template covered its own rows: it now covers every page.
    const QString areaName = QStringLiteral("_xlnm.Print_Area");
    QString area = xl.book().definedName(areaName, 0);
    // The trailing row number of the area is replaced by end - h, since the deletion moved every
    // page up by h rows. For example, h 40 and two pages that each grew by 5 rows give end 130, so
    // the area ends at row 90.
    static const QRegularExpression lastRow(QStringLiteral("\\$?(\\d+)$"));
    // An area without a trailing row number is left as it was.
    if (const QRegularExpressionMatch m = lastRow.match(area); m.hasMatch()) {
        area.replace(m.capturedStart(1), m.capturedLength(1), QString::number(end - h));
        xl.book().setDefinedName(areaName, 0, area);
    }
    result.workbook = xl.Finish(run.show);
    // A failure after some notices were issued is reported only after the workbook has been
    // written.
    if (!result.error.isEmpty())
        ui::ShowMessage(T(texts::kNoticesCaption), QStringLiteral("\r") + result.error, ui::BtnOk, ui::KindEroare);
    else if (result.stopped)
        ui::ShowMessage(T(texts::kNoticesCaption), T(texts::kNoticeStoppedText).arg(result.issued.size()), ui::BtnOk,
                        ui::KindInformatie);
    return result;
}

// The balance date and the registration date are the same, and the workbook is opened. At most one
// notice is issued, so the loop logs at most once.
NoticeRunResult AddOneNotice(core::Session& session, int64_t idgos, int64_t number, const QDate& date)
{
    NoticeRun run;
    run.selection.idgos = idgos;
    run.balanceDate = date;
    run.date = date;
    run.startNumber = number;
    run.show = true;
    NoticeRunResult result = RunNotices(session, run);
    for (const IssuedNotice& n : result.issued)
        session.log().LogAction(n.row.ROL, QStringLiteral("Adaugare %1 nr.%2/%3")
                                               .arg(T(texts::kNoticeWord))
                                               .arg(n.row.NR)
                                               .arg(base::FormatDate(n.row.DINDATA)));
    return result;
}

bool RemoveNotice(core::Session& session, const InstiintariRow& row)
{
    // When no row was deleted, nothing is logged and the result is false.
    if (DeleteNotice(session.database(), row.IDINS) == 0)
        return false;
    session.log().LogAction(row.ROL, QStringLiteral("Stergere %1 nr.%2/%3")
                                         .arg(T(texts::kNoticeWord))
                                         .arg(row.NR)
                                         .arg(base::FormatDate(row.DINDATA)));
    return true;
}

} // namespace lirma::enforcement
