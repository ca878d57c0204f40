/*
 * Manages the stored payment documents in Chitante: it reads them for the history, cancels,
 * modifies and deletes them, and lists the cancelled ones whose lines were copied to ChitAnul.
 * HistoryRows feeds HistoryDocuments, which folds the lines into one entry per document, while
 * Document reads the lines of a single IDCHIT directly. Cancel and DeleteCancelled check the
 * document, may ask the caller's Confirm, then open a transaction, read the document again and
 * check again before writing, so a change made in between is caught; Modify runs its checks only
 * inside the transaction. Cancelling a document with debit also moves the taxpayer's rows back by
 * their before and after snapshots, then deletes those snapshots.
 */
#include "collections/cancellation.h"

#include "collections/cancellation_texts.h"
#include "collections/collections_texts.h"
#include "collections/receipt_print.h"
#include "collections/undo_snapshots.h"
#include "core/activity_log.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"
#include "platform/storage/storage.h"
#include "platform/interaction/interaction.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace lirma::collections {

using storage::Params;
using storage::ResultSet;
using storage::Value;
using storage::TextOf;

namespace {

// Compensation-note lines as stored, the other lines summed. `where` holds its parameters once;
// the caller binds them twice.
std::string historySelect(const std::string& keys, const std::string& where)
{
    // Built once per process: the trailing "," added to the list flushes the last name, and spaces
    // are dropped, so a list "A, B" yields "SUM(A), SUM(B)" in the same column order as the
    // unsummed half of the union.
    static const std::string sums = [] {
        std::string out, name;
        for (const char c : ReceiptAmountColumnList() + ",") {
            if (c == ',') {
                out += (out.empty() ? "SUM(" : ", SUM(") + name + ")";
                name.clear();
            } else if (c != ' ') {
                name += c;
            }
        }
        return out;
    }();
    // `where` is parenthesised so an OR inside it (as in the no-debit scope) cannot bind with the
    // TIP test; NULL TIP is named explicitly because TIP <> 'N' is not true for NULL, and without
    // that those lines would fall out of both halves.
    return "SELECT " + keys + ", " + ReceiptAmountColumnList() + ", TIP FROM Chitante WHERE (" + where +
           ") AND TIP = 'N' UNION ALL SELECT " + keys + ", " + sums + ", TIP FROM Chitante WHERE (" + where +
           ") AND (TIP IS NULL OR TIP <> 'N') GROUP BY " + keys + ", TIP";
}

// The union in historySelect repeats the WHERE text, so its placeholders appear twice: {42}
// becomes {42, 42}, and an empty list stays empty.
Params twice(const Params& p)
{
    Params out = p;
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

DocumentResult refusal(const QString& title, const QString& message)
{
    return {DocumentOutcome::Refused, title, message};
}

// A value restored from its snapshots: exactly the state before the payment when the row is as the
// payment left it (or when no after-state was kept, as for payments stored by older editions);
// otherwise the current value moved by what the payment changed.
Value restoredValue(const Value& current, const Value& before, const Value* after)
{
    // Example: before 100, after 60; with current 60 the row is untouched since the payment and
    // gets 100; with current 70 it changed by +10 since, so it gets 70 + 100 - 60 = 110. When
    // before equals after the payment did not touch the column and the current value is kept.
    if (!after || current == *after)
        return before;
    if (before == *after)
        return current;
    return Value(current.toInt() + before.toInt() - after->toInt());
}

} // namespace

// Because Document takes PLATNUME from any unmarked line, a partly marked document is not reported
// as cancelled.
bool HistoryDocument::cancelled() const { return PLATNUME == canceltext::CancelledMark(); }

QString DocumentTypeName(const QString& tip)
{
    if (tip == QLatin1String("C"))
        return QStringLiteral("Chitanta");
    if (tip == QLatin1String("N"))
        return QStringLiteral("Nota contabila");
    if (tip == QLatin1String("O"))
        return QStringLiteral("Ordin de plata");
    if (tip == QLatin1String("V"))
        return QStringLiteral("Virament");
    if (tip.isEmpty())
        return QStringLiteral("???");
    return tip;
}

bool CanPrint(const HistoryDocument& d) { return IsPrintedDocument(d.TIP, d.SERIA); }

std::vector<StoredReceiptRow> HistoryRows(storage::Database& db, const HistoryScope& scope)
{
    // A null scope selects the payments without debit; historySelect wraps this OR in parentheses.
    const std::string where = scope ? "IDGOS = ?" : "IDGOS IS NULL OR IDGOS = -1";
    const Params params = scope ? Params{*scope} : Params{};
    // The ORDER BY applies to the whole union, mixing stored N lines and summed lines by IDCHIT,
    // TIP and GRUPA.
    const ResultSet rs = db.query(historySelect(ReceiptKeyColumnList(), where) + " ORDER BY IDCHIT, TIP, GRUPA", twice(params));
    std::vector<StoredReceiptRow> rows;
    rows.reserve(rs.size());
    for (size_t i = 0; i < rs.size(); ++i)
        rows.push_back(ReceiptRowAt(rs, i));
    return rows;
}

std::vector<HistoryDocument> HistoryDocuments(const std::vector<StoredReceiptRow>& rows)
{
    using Key = std::tuple<int64_t, int64_t, QString, int64_t, QString, QString, QString>;
    // Lines are grouped by the full key, so lines of one IDCHIT that differ in series, number,
    // type, payer or cashier become separate documents (for instance a partly cancelled one, whose
    // PLATNUME differs).
    std::map<Key, HistoryDocument> byKey;
    for (const StoredReceiptRow& r : rows) {
        const Key key{r.IDCHIT, r.IDANUL, r.SERIA, r.NR, r.TIP, r.PLATNUME, r.INCANUME};
        auto [it, fresh] = byKey.try_emplace(key);
        HistoryDocument& d = it->second;
        if (fresh) {
            d.IDCHIT = r.IDCHIT;
            d.IDANUL = r.IDANUL;
            d.IDGOS = r.IDGOS;
            d.SERIA = r.SERIA;
            d.NR = r.NR;
            d.TIP = r.TIP;
            d.PLATNUME = r.PLATNUME;
            d.INCANUME = r.INCANUME;
            d.ROL = r.ROL;
            d.DATAI = r.DATAI;
        }
        // The document date is the latest valid line date; SUMA adds every line's TOTAL.
        if (r.DATAI.isValid() && (!d.DATAI.isValid() || r.DATAI > d.DATAI))
            d.DATAI = r.DATAI;
        d.SUMA += r.TOTAL;
    }
    std::vector<HistoryDocument> docs;
    docs.reserve(byKey.size());
    for (auto& [key, d] : byKey)
        docs.push_back(std::move(d));
    // The map yields keys in IDCHIT order; the stable sort keeps that order among documents with
    // equal date and IDCHIT.
    std::stable_sort(docs.begin(), docs.end(), [](const HistoryDocument& a, const HistoryDocument& b) {
        return std::tie(a.DATAI, a.IDCHIT) < std::tie(b.DATAI, b.IDCHIT);
    });
    return docs;
}

ReceiptCancellation::ReceiptCancellation(storage::Database& db, const db::Settings& settings, core::ActivityLog* log,
                                         int fiscalYear)
    : db_(db), settings_(settings), log_(log), fiscalYear_(fiscalYear)
{}

// Reads the raw lines, not the history grouping; the identifying fields come from the first line
// and are assumed to match on the others.
std::optional<HistoryDocument> ReceiptCancellation::Document(int64_t idchit)
{
    const ResultSet rs = db_.query("SELECT * FROM Chitante WHERE IDCHIT = ?", {idchit});
    if (rs.empty())
        return std::nullopt;
    HistoryDocument d;
    const StoredReceiptRow first = ReceiptRowAt(rs, 0);
    d.IDCHIT = idchit;
    d.IDANUL = first.IDANUL;
    d.IDGOS = first.IDGOS;
    d.SERIA = first.SERIA;
    d.NR = first.NR;
    d.TIP = first.TIP;
    d.PLATNUME = first.PLATNUME;
    d.INCANUME = first.INCANUME;
    d.ROL = first.ROL;
    for (size_t i = 0; i < rs.size(); ++i) {
        const StoredReceiptRow r = ReceiptRowAt(rs, i);
        if (r.DATAI.isValid() && (!d.DATAI.isValid() || r.DATAI > d.DATAI))
            d.DATAI = r.DATAI;
        d.SUMA += r.TOTAL;
        // A line left unmarked makes the whole document count as not cancelled.
        if (r.PLATNUME != canceltext::CancelledMark())
            d.PLATNUME = r.PLATNUME;
    }
    return d;
}

bool ReceiptCancellation::YearLocked() const
{
    // The lock is a per-year setting: the key is combined with the fiscal year as text.
    return settings_.isOn(db::keys::ADMINBLOCAT, QString::number(fiscalYear_));
}

std::optional<DocumentResult> ReceiptCancellation::refuseBeforeQuestion(const HistoryDocument& d, const Actor& actor)
{
    // A cashier may cancel only documents whose INCANUME equals their own name; Admin and Operator
    // pass this check, and an unknown rank never does.
    if (actor.rank == core::Rank::Cashier && d.INCANUME != actor.name)
        return refusal(canceltext::OtherCashierTitle(), canceltext::OtherCashier());
    if (actor.rank == core::Rank::Unknown)
        return refusal(canceltext::OtherCashierTitle(), canceltext::OtherCashier());
    if (YearLocked())
        return refusal(canceltext::ConfirmTitle(), canceltext::YearLocked(fiscalYear_));
    if (d.cancelled())
        return refusal(canceltext::ConfirmTitle(), canceltext::AlreadyCancelled());
    return std::nullopt;
}

DocumentResult ReceiptCancellation::Cancel(int64_t idchit, const Actor& actor, const Confirm& confirm,
                                           ui::Progress* progress)
{
    // This first read and its checks run with no transaction open, so the confirmation below waits
    // on the user without holding the write lock.
    const auto seen = Document(idchit);
    if (!seen)
        return refusal(canceltext::ConfirmTitle(), canceltext::NotFound(idchit));
    if (auto r = refuseBeforeQuestion(*seen, actor))
        return *r;
    // A null Confirm means no question is asked.
    if (confirm && !confirm())
        return {DocumentOutcome::NotConfirmed, {}, {}};

    storage::Transaction tx(db_);
    // Read again under the write lock: another workstation may have cancelled or paid meanwhile.
    const auto d = Document(idchit);
    if (!d)
        return refusal(canceltext::ConfirmTitle(), canceltext::NotFound(idchit));
    if (auto r = refuseBeforeQuestion(*d, actor))
        return *r;
    // Only the last document of a taxpayer with debit can be undone: it counts other non-cancelled
    // documents with a larger IDANUL, or the same IDANUL and a larger IDCHIT. Example: cancelling
    // IDANUL 5, IDCHIT 20 is refused while IDCHIT 21 under IDANUL 5 is not cancelled. NULL
    // PLATNUME is named because <> skips NULLs.
    if (d->withDebit()) {
        const int64_t later =
            db_.scalar("SELECT COUNT(*) FROM Chitante WHERE IDGOS = ? AND IDANUL <> -1 AND "
                       "(IDANUL > ? OR (IDANUL = ? AND IDCHIT > ?)) AND (PLATNUME IS NULL OR PLATNUME <> ?)",
                       {d->IDGOS, d->IDANUL, d->IDANUL, d->IDCHIT, canceltext::CancelledMark().toStdString()})
                .toInt();
        if (later > 0)
            return refusal(canceltext::LastOnlyTitle(), canceltext::LastOnly());
        // Every snapshot kind is counted; with none at all the refusal comes before any write, so
        // the document is neither copied nor marked.
        int64_t snapshots = 0;
        for (const SnapshotKind& k : SnapshotKinds())
            snapshots += db_.scalar("SELECT COUNT(*) FROM " + k.undoTable + " WHERE IDANUL = ?", {d->IDANUL}).toInt();
        if (snapshots == 0)
            return refusal(canceltext::ConfirmTitle(), canceltext::SnapshotsMissing());
    }

    // The lines as the history shows them, before their amounts are cleared.
    const std::string copyKeys = "IDCHIT, IDGOS, SERIA, NR, DATAI, SATUL, ROL, GRUPA, DENUM, CODCLAS, NUMEP, CNP, "
                                 "STRADA, ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA";
    if (progress) {
        progress->setText(canceltext::CopyProgress());
        progress->setMaximum(1);
        progress->Begin();
    }
    // The copy must precede the UPDATE below, which clears the amounts; the single IDCHIT
    // parameter is passed twice for the two halves of historySelect.
    const int64_t copied = db_.exec("INSERT INTO ChitAnul (" + copyKeys + ", " + ReceiptAmountColumnList() + ", TIP) " +
                                        historySelect(copyKeys, "IDCHIT = ?"),
                                    {idchit, idchit});
    if (progress) {
        // The maximum is at least 1 so a copy of zero lines still gives the progress a valid
        // range.
        progress->setMaximum(int(std::max<int64_t>(copied, 1)));
        progress->setPosition(int(copied));
    }

    // Every line of the document is marked and zeroed, so afterwards it contributes 0 to the
    // history totals and cancelled() is true.
    db_.exec("UPDATE Chitante SET PLATNUME = ?, RESTANTA = 0, MAJOREST = 0, DEPOZIT = 0, CURENT = 0, MAJOR = 0, "
             "REDUCERE = 0, TOTAL = 0 WHERE IDCHIT = ?",
             {canceltext::CancelledMark().toStdString(), idchit});
    if (d->withDebit())
        restoreRows(*d, progress);

    // The log uses `d`, read before the mark was written, so PLATNUME here is still the payer's
    // name; documents without debit are logged under NoDebitRole.
    if (log_) {
        const QString rol = d->withDebit() ? d->ROL : canceltext::NoDebitRole();
        log_->LogAction(rol, canceltext::LogAction(d->SERIA, d->NR, base::FormatDate(d->DATAI), d->PLATNUME));
    }
    tx.commit();
    if (progress)
        progress->End();
    return {DocumentOutcome::Done, canceltext::DoneTitle(), canceltext::Done()};
}

void ReceiptCancellation::restoreRows(const HistoryDocument& d, ui::Progress* progress)
{
    if (progress) {
        progress->setText(canceltext::RestoreProgress());
        // Each snapshot kind advances the progress by 3 and the final cleanup by 1, against a
        // maximum of 10.
        progress->setMaximum(10);
        progress->Begin();
    }
    auto step = [progress](int n) {
        for (int i = 0; i < n && progress; ++i)
            progress->Step();
    };
    for (const SnapshotKind& k : SnapshotKinds()) {
        std::string columns;
        std::string assignments;
        // `columns` starts with ", " so it follows the id column in each SELECT; `assignments`
        // becomes "c1 = ?, c2 = ?" for the UPDATE.
        for (const std::string& c : k.columns) {
            columns += ", " + c;
            assignments += (assignments.empty() ? "" : ", ") + c + " = ?";
        }
        const ResultSet before =
            db_.query("SELECT " + k.idColumn + columns + " FROM " + k.undoTable + " WHERE IDANUL = ?", {d.IDANUL});
        const ResultSet after =
            db_.query("SELECT ID AS " + k.idColumn + columns + " FROM UndelDupa WHERE IDANUL = ? AND TABELA = ?",
                      {d.IDANUL, k.tag});
        // A before-row with no after-row gets a null pointer, and restoredValue then returns the
        // before value.
        std::map<int64_t, size_t> afterRow;
        for (size_t i = 0; i < after.size(); ++i)
            afterRow[after.at(i, k.idColumn).toInt()] = i;

        for (size_t i = 0; i < before.size(); ++i) {
            const int64_t id = before.at(i, k.idColumn).toInt();
            // The current row is looked up within the taxpayer, so a snapshot whose id now belongs
            // to another IDGOS is not restored.
            const ResultSet current = db_.query("SELECT " + k.idColumn + columns + " FROM " + k.table +
                                                    " WHERE IDGOS = ? AND " + k.idColumn + " = ?",
                                                {d.IDGOS, id});
            if (current.empty())
                continue; // the row was deleted since: nothing to give back to
            const auto a = afterRow.find(id);
            // Values follow the column order of `assignments`, then IDGOS and the id, matching the
            // placeholders of the UPDATE.
            Params values;
            for (const std::string& c : k.columns) {
                const Value* afterValue = a == afterRow.end() ? nullptr : &after.at(a->second, c);
                values.push_back(restoredValue(current.at(0, c), before.at(i, c), afterValue));
            }
            values.push_back(d.IDGOS);
            values.push_back(id);
            db_.exec("UPDATE " + k.table + " SET " + assignments + " WHERE IDGOS = ? AND " + k.idColumn + " = ?",
                     values);
        }
        step(3);
    }
    // Snapshots are deleted only after every kind has been restored, all within Cancel's
    // transaction.
    for (const SnapshotKind& k : SnapshotKinds())
        db_.exec("DELETE FROM " + k.undoTable + " WHERE IDANUL = ?", {d.IDANUL});
    db_.exec("DELETE FROM UndelDupa WHERE IDANUL = ?", {d.IDANUL});
    step(1);
}

std::optional<DocumentResult> ReceiptCancellation::CheckModify(int64_t idchit, const Actor& actor)
{
    const auto d = Document(idchit);
    if (!d)
        return refusal(canceltext::ModifyTitle(), canceltext::NotFound(idchit));
    // Only Admin and Operator may modify; unlike Cancel, a cashier's own document gets no
    // exception.
    if (actor.rank != core::Rank::Admin && actor.rank != core::Rank::Operator)
        return refusal(canceltext::ModifyTitle(), canceltext::ModifyNotAllowed());
    if (YearLocked())
        return refusal(canceltext::ModifyTitle(), canceltext::YearLocked(fiscalYear_));
    if (d->cancelled())
        return refusal(canceltext::ModifyTitle(), canceltext::ModifyCancelled());
    return std::nullopt;
}

DocumentResult ReceiptCancellation::Modify(int64_t idchit, const Actor& actor, const ReceiptChange& change)
{
    // Checked before the transaction opens; an invalid date throws instead of returning a refusal,
    // so callers must validate it first.
    if (change.number <= 0)
        return refusal(canceltext::ModifyTitle(), texts::WrongNumber());
    if (!change.date.isValid())
        throw std::invalid_argument("a receipt date is required");
    storage::Transaction tx(db_);
    // The checks run under the transaction, so a document cancelled or a year locked since the
    // dialog opened is still refused.
    if (auto r = CheckModify(idchit, actor))
        return *r;
    // Every line of the IDCHIT gets the same ISO date, trimmed series and number; success returns
    // empty texts.
    db_.exec(
        "UPDATE Chitante SET DATAI = ?, SERIA = ?, NR = ? WHERE IDCHIT = ?",
        {base::FormatIsoDate(change.date).toStdString(), change.series.trimmed().toStdString(), change.number, idchit});
    tx.commit();
    return {DocumentOutcome::Done, {}, {}};
}

DocumentResult ReceiptCancellation::DeleteCancelled(int64_t idchit, const Actor& actor, const Confirm& confirm)
{
    const auto d = Document(idchit);
    if (!d)
        return refusal(canceltext::DeleteTitle(), canceltext::NotFound(idchit));
    // Only the administrator may delete, and only a document already cancelled.
    if (actor.rank != core::Rank::Admin)
        return refusal(canceltext::DeleteTitle(), canceltext::DeleteAdminOnly());
    if (!d->cancelled())
        return refusal(canceltext::DeleteTitle(), canceltext::DeleteNotCancelled());
    if (confirm && !confirm())
        return {DocumentOutcome::NotConfirmed, {}, {}};
    storage::Transaction tx(db_);
    const auto again = Document(idchit);
    // A document that vanished meanwhile is reported with the same not-cancelled message.
    if (!again || !again->cancelled())
        return refusal(canceltext::DeleteTitle(), canceltext::DeleteNotCancelled());
    // Only the Chitante lines are removed; the copy in ChitAnul stays, so the document still
    // appears in CancelledDocuments.
    db_.exec("DELETE FROM Chitante WHERE IDCHIT = ?", {idchit});
    tx.commit();
    return {DocumentOutcome::Done, {}, {}};
}

QString CancelledTypeWord(const QString& tip)
{
    // Unlike DocumentTypeName, "V" and an empty type are returned as they are.
    if (tip == QLatin1String("C"))
        return QStringLiteral("Chit.");
    if (tip == QLatin1String("N"))
        return QStringLiteral("N.C.");
    if (tip == QLatin1String("O"))
        return QStringLiteral("O.P.");
    return tip;
}

std::vector<CancelledDocument> CancelledDocuments(storage::Database& db)
{
    // ChitAnul lines are grouped per document, with TSUMA adding their TOTAL; DATAI is stored as
    // ISO text and parsed back.
    const ResultSet rs = db.query("SELECT IDCHIT, TIP, SERIA, NR, DATAI, SATUL, ROL, NUMEP, INCANUME, "
                                  "SUM(TOTAL) AS TSUMA FROM ChitAnul "
                                  "GROUP BY IDCHIT, TIP, SERIA, NR, DATAI, SATUL, ROL, NUMEP, INCANUME "
                                  "ORDER BY DATAI, IDCHIT");
    std::vector<CancelledDocument> out;
    out.reserve(rs.size());
    for (size_t i = 0; i < rs.size(); ++i) {
        CancelledDocument d;
        d.IDCHIT = rs.at(i, "IDCHIT").toInt();
        d.DATAI = base::ParseIsoDate(TextOf(rs.at(i, "DATAI")));
        d.DOCJUS = CancelledTypeWord(TextOf(rs.at(i, "TIP"))) + TextOf(rs.at(i, "SERIA")) + QStringLiteral(" nr.") +
                   QString::number(rs.at(i, "NR").toInt()) + QStringLiteral(" / ") + base::FormatDate(d.DATAI);
        d.SATUL = TextOf(rs.at(i, "SATUL"));
        d.ROL = TextOf(rs.at(i, "ROL"));
        d.NUMEP = TextOf(rs.at(i, "NUMEP"));
        d.INCANUME = TextOf(rs.at(i, "INCANUME"));
        d.SUMA = rs.at(i, "TSUMA").toInt();
        out.push_back(d);
    }
    return out;
}

std::vector<CancelledLine> CancelledLines(storage::Database& db, int64_t idchit)
{
    // The penalty columns are renamed to the CancelledLine field names PENR and PENA.
    const ResultSet rs = db.query("SELECT IDCHIT, GRUPA, RESTANTA, MAJOREST AS PENR, DEPOZIT, CURENT, MAJOR AS PENA, "
                                  "REDUCERE, TOTAL FROM ChitAnul WHERE IDCHIT = ? ORDER BY IDCHIT",
                                  {idchit});
    std::vector<CancelledLine> out;
    for (size_t i = 0; i < rs.size(); ++i)
        out.push_back({TextOf(rs.at(i, "GRUPA")), rs.at(i, "RESTANTA").toInt(), rs.at(i, "PENR").toInt(),
                       rs.at(i, "DEPOZIT").toInt(), rs.at(i, "CURENT").toInt(), rs.at(i, "PENA").toInt(),
                       rs.at(i, "REDUCERE").toInt(), rs.at(i, "TOTAL").toInt()});
    return out;
}

} // namespace lirma::collections
