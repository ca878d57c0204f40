/*
 * Turns a confirmed collection into stored rows. Pay recomputes the taxpayer's balance, applies
 * the typed amounts, and uses PreparePayment to get the allocation and the final receipt lines. It
 * then fills in the request's defaults and calls PaymentStore::Store. Store runs the checks in a
 * fixed order. Inside one transaction it then confirms that the balance rows are unchanged, draws
 * identifiers, snapshots the rows it will change, updates them, inserts the Chitante rows, logs
 * the action and commits. StoreWithoutDebit follows the same pattern for payments that touch no
 * balance rows.
 */
#include "collections/payment_store.h"

#include "collections/collections_texts.h"
#include "collections/nodebit_texts.h"
#include "collections/payment_without_debit.h"
#include "collections/undo_snapshots.h"
#include "core/activity_log.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/storage/storage.h"
#include "platform/storage/qt_values.h"

#include <algorithm>
#include <stdexcept>

namespace lirma::collections {

using storage::TextValue;

using storage::Params;
using storage::ResultSet;
using storage::Value;

namespace {

// Compares the three row lists and the discounted groups field by field. The lists must have the
// same length and order, because the four-iterator std::equal returns false when the lengths
// differ.
bool sameRows(const BalanceInput& a, const BalanceInput& b)
{
    // Only the fields named in these lambdas count; any other field of a row is not compared.
    auto sold = [](const SoldCalcRow& x, const SoldCalcRow& y) {
        return x.IDRES == y.IDRES && x.GRUPA == y.GRUPA && x.SUMA == y.SUMA && x.REST == y.REST && x.REDUC == y.REDUC &&
               x.SCUTIRE == y.SCUTIRE && x.DATOR == y.DATOR && x.DEPOZ == y.DEPOZ && x.MAJOR == y.MAJOR &&
               x.TIP == y.TIP;
    };
    auto dat = [](const DatoriiRow& x, const DatoriiRow& y) {
        return x.IDDAT == y.IDDAT && x.GRUPA == y.GRUPA && x.SUMA == y.SUMA && x.REST == y.REST && x.REDUC == y.REDUC &&
               x.SUMA2 == y.SUMA2 && x.RESTINI == y.RESTINI && x.DINDATA == y.DINDATA;
    };
    auto deb = [](const DebitRow& x, const DebitRow& y) {
        return x.IDDEB == y.IDDEB && x.SUMAC == y.SUMAC && x.SUMAINI == y.SUMAINI && x.PENDATA == y.PENDATA &&
               x.CATEG == y.CATEG;
    };
    return std::equal(a.soldCalc.begin(), a.soldCalc.end(), b.soldCalc.begin(), b.soldCalc.end(), sold) &&
           std::equal(a.datorii.begin(), a.datorii.end(), b.datorii.begin(), b.datorii.end(), dat) &&
           std::equal(a.debit.begin(), a.debit.end(), b.debit.begin(), b.debit.end(), deb) &&
           a.discountedGroups == b.discountedGroups;
}

// Builds a Refused result. entry and group name the input the refusal points at, and the defaults
// point at nothing.
PaymentResult refused(const QString& message, const QString& title, RefusedEntry entry = RefusedEntry::None,
                      const QString& group = {})
{
    PaymentResult r;
    r.outcome = PaymentOutcome::Refused;
    r.message = message;
    r.title = title;
    r.refusedEntry = entry;
    r.refusedGroup = group;
    return r;
}

// Reads a drawn counter: " 42 " gives 42, while "4.2" or an empty text throws db::CounterError
// naming the counter.
int64_t whole(const QString& s, const char* what)
{
    bool ok = false;
    const int64_t v = s.trimmed().toLongLong(&ok);
    if (!ok)
        throw db::CounterError(std::string("counter ") + what + " is not a whole number");
    return v;
}

} // namespace

// Only Transfer, Card and Portal have a series. Store treats the empty result for the other kinds
// as "not a transfer".
QString TransferSeriesOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Transfer:
        return texts::TransferSeries();
    case DocumentKind::Card:
        return texts::CardSeries();
    case DocumentKind::Portal:
        return texts::PortalSeries();
    default:
        return {};
    }
}

QString DocumentKindName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Receipt:
        return texts::ReceiptDocument();
    case DocumentKind::Transfer:
        return texts::TransferDocument();
    case DocumentKind::Card:
        return texts::CardDocument();
    case DocumentKind::Portal:
        return texts::PortalDocument();
    case DocumentKind::PaymentOrder:
        return texts::PaymentOrderKind();
    case DocumentKind::Note:
        return texts::NoteKind();
    }
    return {};
}

// Reverses DocumentKindName by comparing its text for all six kinds; unknown text gives nullopt.
std::optional<DocumentKind> DocumentKindFromName(const QString& name)
{
    for (DocumentKind k : {DocumentKind::Receipt, DocumentKind::Transfer, DocumentKind::Card, DocumentKind::Portal,
                           DocumentKind::PaymentOrder, DocumentKind::Note})
        if (DocumentKindName(k) == name)
            return k;
    return std::nullopt;
}

// Pay falls back to the first entry of this list when the requested document is not offered.
std::vector<DocumentKind> OfferedDocumentKinds(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Receipt:
        return {DocumentKind::Receipt, DocumentKind::Transfer, DocumentKind::Card, DocumentKind::Portal};
    case OperationKind::PaymentOrder:
        return {DocumentKind::PaymentOrder};
    case OperationKind::CompensationNote:
        return {DocumentKind::Note};
    }
    return {};
}

// Natural persons read CODCLF and legal persons CODCLJ, both aliased to CODCL so one read serves
// both. Because rows come ordered by GRUPA and later duplicates are skipped, a repeated GRUPA
// keeps the code of its first row.
QHash<QString, QString> ClassificationCodes(storage::Database& db, bool naturalPerson)
{
    QHash<QString, QString> codes;
    const ResultSet rs = db.query(naturalPerson ? "SELECT GRUPA, CODCLF AS CODCL FROM CODCL ORDER BY GRUPA"
                                                : "SELECT GRUPA, CODCLJ AS CODCL FROM CODCL ORDER BY GRUPA");
    for (size_t i = 0; i < rs.size(); ++i) {
        const QString g = QString::fromStdString(rs.at(i, "GRUPA").toText());
        if (!codes.contains(g))
            codes.insert(g, QString::fromStdString(rs.at(i, "CODCL").toText()));
    }
    return codes;
}

// Returns the ROL of the first Chitante row that already has this series and number, which becomes
// part of the DuplicateReceipt message.
std::optional<QString> PaymentStore::duplicateOf(const QString& series, int64_t number)
{
    const ResultSet dup = db_.query("SELECT ROL FROM Chitante WHERE SERIA = ? AND NR = ?", {TextValue(series), number});
    if (dup.empty())
        return std::nullopt;
    return storage::TextOf(dup.at(0, "ROL"));
}

void PaymentStore::insertRow(const StoredReceiptRow& r) { db_.exec(InsertReceiptSql(), ReceiptValues(r)); }

PaymentStore::PaymentStore(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                           core::ActivityLog* log)
    : db_(db), counters_(counters), settings_(settings), log_(log)
{}

PaymentResult PaymentStore::Store(const CalcResult& computed, const Allocation& allocation,
                                  const std::vector<ReceiptLine>& confirmed, const PaymentRequest& request,
                                  int fiscalYear)
{
    const Taxpayer& t = computed.taxpayer;
    const bool receipt = request.document == DocumentKind::Receipt;

    // The checks of "&OPEREAZA", in their order.
    if (const auto nothing = NothingToOperate(confirmed))
        return refused(*nothing, texts::OperationTitle());
    // An empty or non-numeric ANINCHIS means no year is closed. A closed year Y refuses documents
    // dated in Y or earlier.
    const QString closed = settings_.read(db::keys::ANINCHIS).trimmed();
    bool closedOk = false;
    const int closedYear = closed.toInt(&closedOk);
    if (closedOk && closedYear >= request.documentDate.year())
        return refused(texts::YearClosed(closed), texts::StoreTitle());
    // Every document of this database is dated in its fiscal year.
    if (!base::InFiscalYear(request.documentDate, fiscalYear))
        return refused(base::OutsideFiscalYearText(request.documentDate, fiscalYear), texts::StoreTitle(),
                       RefusedEntry::Date);
    // A receipt takes its number from the CHIT counter, so only other documents need a typed
    // number.
    if (!receipt && request.typedNumber <= 0)
        return refused(texts::WrongNumber(), texts::StoreTitle(), RefusedEntry::Number);
    const QString payer = base::CleanSpaces(request.payer);
    if (payer.isEmpty())
        return refused(texts::NoPayer(), texts::StoreTitle(), RefusedEntry::Payer);
    // Works on a copy sorted by DENUM, GRUPA and TIP. The sort is stable, so equal keys keep their
    // order. This order decides the order of the inserted rows, and the type of the last row goes
    // into the log.
    std::vector<ReceiptLine> lines = confirmed;
    std::stable_sort(lines.begin(), lines.end(), [](const ReceiptLine& a, const ReceiptLine& b) {
        if (a.DENUM != b.DENUM)
            return a.DENUM < b.DENUM;
        if (a.GRUPA != b.GRUPA)
            return a.GRUPA < b.GRUPA;
        return a.TIP < b.TIP;
    });
    // The first line without a classification code stops the store, and the refusal points at its
    // group.
    for (const ReceiptLine& l : lines)
        if (l.CODCLAS.trimmed().isEmpty())
            return refused(texts::NoClassificationCode(l.GRUPA), texts::StoreTitle(), RefusedEntry::Line, l.GRUPA);
    // A typed amount may never vanish.
    if (LinesTotal(lines) != allocation.value)
        return refused(texts::LinesDoNotAddUp(LinesTotal(lines), allocation.value), texts::OperationTitle());

    // Transfers carry the typed number and their own series; orders and notes the typed number.
    for (ReceiptLine& l : lines) {
        // For Transfer, Card and Portal every line becomes a "V" line with the transfer document,
        // the kind's series and the typed number. For orders and notes, only lines with NR 0 take
        // the typed number. Receipt lines stay as they are.
        if (const QString series = TransferSeriesOf(request.document); !series.isEmpty()) {
            l.DOCJUS = texts::TransferDocument();
            l.SERIA = series;
            l.NR = request.typedNumber;
            l.TIP = QStringLiteral("V");
        } else if (!receipt && l.NR == 0) {
            l.NR = request.typedNumber;
        }
    }

    // Computed after the loop above, so transfer-like documents never need a receipt series.
    const bool anyReceiptLine =
        std::any_of(lines.begin(), lines.end(), [](const ReceiptLine& l) { return l.TIP == QLatin1String("C"); });
    const QString series = settings_.read(db::keys::SERIA, request.user).trimmed();
    if (anyReceiptLine && series.isEmpty()) {
        // A damaged settings file reads as empty: say so rather than blame the receipt book.
        const QString damage = settings_.check();
        return refused(damage.isEmpty() ? texts::NoReceiptSeries(request.user) : damage, texts::StoreTitle());
    }

    // Every refusal from here on returns before tx.commit(), so nothing is committed.
    storage::Transaction tx(db_);
    // The rows the computation started from, read again under the write lock.
    if (!sameRows(ReadBalanceInput(db_, t.idgos, fiscalYear), computed.input)) {
        PaymentResult r;
        r.outcome = PaymentOutcome::Changed;
        r.message = texts::BalanceChanged();
        r.title = texts::OperationTitle();
        return r;
    }

    // The identifiers and the receipt number, drawn now under the counters' lock in one write of
    // the settings file; the duplicate check looks at the number drawn.
    std::vector<db::Counters::Draw> draws{{db::keys::IDANUL}, {db::keys::IDCHIT}};
    if (anyReceiptLine)
        draws.emplace_back(db::keys::CHIT, request.user);
    const std::vector<QString> drawn = counters_.NextIdsAtOnce(draws);
    const int64_t idanul = whole(drawn[0], "IDANUL");
    const int64_t idchit = whole(drawn[1], "IDCHIT");
    int64_t receiptNumber = 0;
    if (anyReceiptLine) {
        receiptNumber = whole(drawn[2], "CHIT");
        // The duplicate check uses the user's series together with the number just drawn.
        if (const auto dup = duplicateOf(series, receiptNumber))
            return refused(texts::DuplicateReceipt(*dup), texts::DuplicateTitle());
    }

    // Snapshots of every row about to change.
    for (const GroupUpdate& g : allocation.groups)
        db_.exec("INSERT INTO UndelSold (IDANUL, IDGOS, IDRES, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, MAJOR, "
                 "DATORI, DEPOZI, MAJORI) SELECT ?, IDGOS, IDRES, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, MAJOR, "
                 "DATORI, DEPOZI, MAJORI FROM SoldCalc WHERE IDGOS = ? AND IDRES = ?",
                 {idanul, t.idgos, g.IDRES});
    for (const LevyUpdate& l : allocation.levies)
        db_.exec("INSERT INTO UndelDat (IDANUL, IDGOS, IDDAT, SUMA, REST, REDUC, SUMA2, RESTINI) "
                 "SELECT ?, IDGOS, IDDAT, SUMA, REST, REDUC, SUMA2, RESTINI FROM Datorii WHERE IDGOS = ? AND IDDAT = ?",
                 {idanul, t.idgos, l.IDDAT});
    for (const DebitUpdate& d : allocation.debits)
        db_.exec("INSERT INTO UndelDebit (IDANUL, IDGOS, IDDEB, SUMAINI, SUMAC) "
                 "SELECT ?, IDGOS, IDDEB, SUMAINI, SUMAC FROM Debit WHERE IDGOS = ? AND IDDEB = ?",
                 {idanul, t.idgos, d.IDDEB});
    // step reports a named point of progress to the hook that Pay installs with setStepHook.
    step("snapshots");

    for (const GroupUpdate& g : allocation.groups) {
        // Writes the group values the allocation computed. REDUC is written, but SCUTIRE is not
        // touched.
        db_.exec("UPDATE SoldCalc SET SUMA = ?, REST = ?, REDUC = ?, DATOR = ?, DEPOZ = ?, MAJOR = ? WHERE IDRES = ?",
                 {g.SUMA, g.REST, g.REDUC, g.DATOR, g.DEPOZ, g.MAJOR, g.IDRES});
        step("balance");
    }
    for (const LevyUpdate& l : allocation.levies) {
        db_.exec("UPDATE Datorii SET SUMA = ?, REST = ? WHERE IDDAT = ?", {l.SUMA, l.REST, l.IDDAT});
        step("balance");
    }
    for (const DebitUpdate& d : allocation.debits) {
        db_.exec("UPDATE Debit SET SUMAC = ? WHERE IDDEB = ?", {d.SUMAC, d.IDDEB});
        step("balance");
    }
    // The rows as the payment left them, so a cancellation can keep what changes after it.
    for (const GroupUpdate& g : allocation.groups)
        KeepStateAfter(db_, SnapshotKindOf("SoldCalc"), idanul, t.idgos, g.IDRES);
    for (const LevyUpdate& l : allocation.levies)
        KeepStateAfter(db_, SnapshotKindOf("Datorii"), idanul, t.idgos, l.IDDAT);
    for (const DebitUpdate& d : allocation.debits)
        KeepStateAfter(db_, SnapshotKindOf("Debit"), idanul, t.idgos, d.IDDEB);

    PaymentResult result;
    result.outcome = PaymentOutcome::Stored;
    result.IDANUL = idanul;
    result.IDCHIT = idchit;
    // The number reported is the drawn receipt number when there is one, otherwise the typed
    // number.
    result.number = receiptNumber ? receiptNumber : request.typedNumber;
    int64_t storedTotal = 0;
    for (const ReceiptLine& l : lines) {
        StoredReceiptRow r;
        r.IDCHIT = idchit;
        r.IDGOS = t.idgos;
        r.IDANUL = idanul;
        // Series and number depend on the line type. A "C" line takes the user's series and the
        // drawn number. A "V" line takes its own series and the typed number. Any other type gets
        // " - " and the typed number.
        if (l.TIP == QLatin1String("C")) {
            r.SERIA = series;
            r.NR = receiptNumber;
        } else if (l.TIP == QLatin1String("V")) {
            r.SERIA = l.SERIA;
            r.NR = request.typedNumber;
        } else {
            r.SERIA = QStringLiteral(" - ");
            r.NR = request.typedNumber;
        }
        r.DATAI = request.documentDate;
        r.SATUL = t.satul;
        r.ROL = t.rol;
        r.GRUPA = l.GRUPA;
        r.DENUM = l.DENUM;
        r.CODCLAS = l.CODCLAS;
        r.NUMEP = t.numep;
        r.CNP = t.cnp;
        r.STRADA = t.strada;
        r.ADRESA = t.adresa;
        r.TIPF = t.naturalPerson() ? QStringLiteral("F") : QStringLiteral("J");
        r.PLATNUME = payer;
        r.INCANUME = request.user;
        r.LEGITIMA = request.badge;
        r.RESTANTA = l.RESTANTA;
        r.MAJOREST = l.MAJOREST;
        r.DEPOZIT = l.DEPOZIT;
        r.CURENT = l.CURENT;
        r.MAJOR = l.MAJOR;
        r.REDUCERE = l.REDUCERE;
        // TOTAL is recomputed from the parts, and those recomputed totals are what storedTotal
        // adds up.
        r.TOTAL = l.computedTotal();
        r.TIP = l.TIP;
        storedTotal += r.TOTAL;
        insertRow(r);
        result.rows.push_back(r);
        step("receipt");
    }
    // The second total check covers the rows as they were actually inserted.
    if (storedTotal != allocation.value)
        return refused(texts::LinesDoNotAddUp(storedTotal, allocation.value), texts::OperationTitle());

    if (log_) {
        // The log names "Chitanta" when the last inserted row is a "C" line and shows the bare TIP
        // letter otherwise, so a receipt numbered 15 logs "Operat Chitanta nr.15".
        const QString last = result.rows.back().TIP;
        const QString doc = last == QLatin1String("C") ? QStringLiteral("Chitanta") : last;
        log_->LogAction(t.rol,
                        QStringLiteral("Operat ") + doc + QStringLiteral(" nr.") + QString::number(result.number));
    }
    tx.commit();
    return result;
}

PaymentResult PaymentStore::StoreWithoutDebit(const NoDebitRequest& request, int fiscalYear)
{
    // The request's own checks run first, and their message is titled with the form's caption.
    if (const auto problem = CheckWithoutDebit(request))
        return refused(problem->message, nodebit_texts::Caption(), problem->entry);
    const QString closed = settings_.read(db::keys::ANINCHIS).trimmed();
    bool closedOk = false;
    const int closedYear = closed.toInt(&closedOk);
    if (closedOk && closedYear >= request.date.year())
        return refused(texts::YearClosed(closed), texts::StoreTitle());
    if (!base::InFiscalYear(request.date, fiscalYear))
        return refused(base::OutsideFiscalYearText(request.date, fiscalYear), texts::StoreTitle(), RefusedEntry::Date);
    const bool receipt = request.kind == NoDebitKind::Cash;
    // A transfer needs a positive number. A payment may give 0 and then takes the OP counter. A
    // negative number is refused for every kind.
    if (request.kind == NoDebitKind::Transfer && request.typedNumber <= 0)
        return refused(texts::WrongNumber(), texts::StoreTitle(), RefusedEntry::Number);
    if (request.typedNumber < 0)
        return refused(texts::WrongNumber(), texts::StoreTitle(), RefusedEntry::Number);
    // The accounts of the person type shown now.
    const QHash<QString, QString> codes = ClassificationCodes(db_, request.naturalPerson);
    for (const NoDebitLine& l : request.lines)
        if (codes.value(l.GRUPA).trimmed().isEmpty())
            return refused(texts::NoClassificationCode(l.GRUPA), texts::StoreTitle(), RefusedEntry::Line, l.GRUPA);
    QString series;
    if (receipt) {
        series = settings_.read(db::keys::SERIA, request.user).trimmed();
        if (series.isEmpty()) {
            const QString damage = settings_.check();
            return refused(damage.isEmpty() ? texts::NoReceiptSeries(request.user) : damage, texts::StoreTitle());
        }
    }

    storage::Transaction tx(db_);
    // The document's identifier and its number, drawn now under the counters' lock.
    std::vector<db::Counters::Draw> draws{{db::keys::IDCHIT}};
    if (receipt)
        draws.emplace_back(db::keys::CHIT, request.user);
    else if (request.kind == NoDebitKind::Payment)
        draws.emplace_back(db::keys::OP);
    const std::vector<QString> drawn = counters_.NextIdsAtOnce(draws);
    const int64_t idchit = whole(drawn[0], "IDCHIT");
    int64_t number = request.typedNumber;
    if (receipt) {
        number = whole(drawn[1], "CHIT");
        if (const auto dup = duplicateOf(series, number))
            return refused(texts::DuplicateReceipt(*dup), texts::DuplicateTitle());
    } else if (request.kind == NoDebitKind::Payment && number == 0) {
        number = whole(drawn[1], "OP");
    }

    PaymentResult result;
    result.outcome = PaymentOutcome::Stored;
    // There is no balance row and no undo identifier behind these rows, so IDANUL and IDGOS are
    // set to -1 and no snapshots are taken.
    result.IDANUL = -1;
    result.IDCHIT = idchit;
    result.number = number;
    const QString payer = base::CleanSpaces(request.payer);
    const QString holder = base::CleanSpaces(request.holder);
    for (const NoDebitLine& l : request.lines) {
        StoredReceiptRow r;
        r.IDCHIT = idchit;
        r.IDGOS = -1;
        r.IDANUL = -1;
        // The series is left empty unless the document is a cash receipt.
        r.SERIA = series;
        r.NR = number;
        r.DATAI = request.date;
        r.GRUPA = l.GRUPA;
        r.DENUM = l.DENUM;
        r.CODCLAS = codes.value(l.GRUPA);
        r.NUMEP = holder;
        r.CNP = request.code.trimmed();
        r.STRADA = request.street;
        r.ADRESA = request.address;
        r.TIPF = request.naturalPerson ? QStringLiteral("F") : QStringLiteral("J");
        r.PLATNUME = payer;
        r.INCANUME = request.user;
        r.LEGITIMA = request.badge;
        // A line's whole amount is stored as its current part and its total.
        r.CURENT = l.amount;
        r.TOTAL = l.amount;
        r.TIP = NoDebitLineType(request.kind);
        insertRow(r);
        result.rows.push_back(r);
        step("receipt");
    }
    // Logged with an empty ROL because no taxpayer is involved.
    if (log_)
        log_->LogAction(QString(), nodebit_texts::StoredAction(
                                       receipt ? QStringLiteral("Chitanta") : NoDebitKindName(request.kind), number));
    tx.commit();
    return result;
}

// A failed allocation returns its title and message with no prepared payment and error left false.
// An exception while reading the series, the counter or the codes returns error true with the
// exception's text.
PaymentPreparation PreparePayment(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                                  const core::AdminValues& admin, const CalcResult& computed, const Balance& typed,
                                  const QDate& date, const QString& user, int fiscalYear)
{
    PaymentPreparation result;
    const AllocationResult ar = AllocatePayment(typed, PaymentOptions(computed.taxpayer, date, admin, fiscalYear));
    if (!ar.allocation) {
        result.title = ar.title;
        result.message = ar.message;
        return result;
    }
    PreparedPayment p;
    p.allocation = *ar.allocation;
    try {
        p.series = settings.read(db::keys::SERIA, user).trimmed();
        // PeekId reads the next receipt number without drawing it, and a non-numeric value
        // converts to 0.
        p.receiptNumber = counters.PeekId(db::keys::CHIT, user).trimmed().toLongLong();
        p.lines = FinalLines(p.allocation.lines, ClassificationCodes(db, computed.taxpayer.naturalPerson()), p.series,
                             p.receiptNumber);
    } catch (const std::exception& e) {
        result.title = texts::OperationTitle();
        result.message = QString::fromLocal8Bit(e.what());
        result.error = true;
        return result;
    }
    // Compensation notes keep their lines unmerged.
    if (p.allocation.kind != OperationKind::CompensationNote)
        p.lines = MergeLines(p.lines);
    if (const auto nothing = NothingToOperate(p.lines)) {
        result.title = texts::OperationTitle();
        result.message = *nothing;
        return result;
    }
    // The holder's name becomes the default payer, cut to kPayerWidth characters.
    p.payer = computed.taxpayer.numep.left(kPayerWidth);
    result.prepared = std::move(p);
    return result;
}

std::optional<PaymentResult> Pay(storage::Database& db, db::Counters& counters, const db::Settings& settings,
                                 const core::AdminValues& admin, core::ActivityLog* log, int64_t idgos,
                                 const QDate& date, bool all, const std::vector<TypedAmount>& amounts,
                                 PaymentRequest request, int fiscalYear, PaymentStore::StepHook hook)
{
    // Returns nullopt when CalcOm gives no result for this taxpayer.
    std::optional<CalcResult> calc = CalcOm(db, settings, idgos, date, fiscalYear);
    if (!calc)
        return std::nullopt;
    Balance& b = calc->balance;
    // With all set, every row is first marked to be paid in full, and the typed amounts below then
    // override single rows.
    if (all) {
        for (auto& r : b.impozite)
            r.ACHITAT = r.DEPLATA;
        for (auto& r : b.taxe)
            r.ACHITAT = r.DEPLATA;
        for (auto& r : b.debite)
            r.ACHITAT = r.DEPLATA;
    }
    for (const TypedAmount& a : amounts) {
        bool found = false;
        // Sets every row whose id matches. Taxe rows keep the typed amount as it is, while
        // Impozite and Debite rows pass it through StoredTaxOrDebitAmount together with DEPLATA.
        // An id found in no row throws std::invalid_argument.
        auto put = [&](auto& rows, auto id, auto store) {
            for (auto& r : rows)
                if (id(r) == a.id) {
                    r.ACHITAT = store(a.amount, r.DEPLATA);
                    found = true;
                }
        };
        auto keep = [](int64_t typed, int64_t) { return typed; };
        switch (a.table) {
        case TypedAmount::Table::Impozite:
            put(
                b.impozite, [](const ImpoziteRow& r) { return r.IDRES; }, StoredTaxOrDebitAmount);
            break;
        case TypedAmount::Table::Taxe:
            put(
                b.taxe, [](const TaxeRow& r) { return r.IDDAT; }, keep);
            break;
        case TypedAmount::Table::Debite:
            put(
                b.debite, [](const DebiteRow& r) { return r.IDDEB; }, StoredTaxOrDebitAmount);
            break;
        }
        if (!found)
            throw std::invalid_argument("no row " + std::to_string(a.id) + " in the taxpayer's balance");
    }

    const PaymentPreparation preparation =
        PreparePayment(db, counters, settings, admin, *calc, b, date, request.user, fiscalYear);
    // A preparation error is thrown as std::runtime_error; any other failure becomes a Refused
    // result.
    if (!preparation.prepared) {
        if (preparation.error)
            throw std::runtime_error(preparation.message.toStdString());
        return refused(preparation.message, preparation.title);
    }
    const PreparedPayment& prepared = *preparation.prepared;
    const Allocation& alloc = prepared.allocation;
    const std::vector<ReceiptLine>& lines = prepared.lines;
    // As the dialog: the holder unless another payer was typed; a compensation note is always his.
    if (request.payer.isNull() || alloc.kind == OperationKind::CompensationNote)
        request.payer = prepared.payer;
    const auto offered = OfferedDocumentKinds(alloc.kind);
    // A document kind the operation does not offer is replaced by the first kind it does offer.
    if (std::find(offered.begin(), offered.end(), request.document) == offered.end())
        request.document = offered.front();
    // An invalid document date defaults to the date of the computation.
    if (!request.documentDate.isValid())
        request.documentDate = date;

    PaymentStore store(db, counters, settings, log);
    store.setStepHook(std::move(hook));
    return store.Store(*calc, alloc, lines, request, fiscalYear);
}

} // namespace lirma::collections
