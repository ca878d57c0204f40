/*
 * Keeps the cash register's work table and the hand-typed operations of RegCasa in step. Open
 * builds a table in the temporary folder from the receipts of Chitante (one summary line per day
 * and cashier) plus every row of RegCasa, Day reads from it, and Close drops it. Add, Modify and
 * Remove write RegCasa and make the same change in the work table while it is open. The free
 * functions check the dialog input and the user's rank before those calls. Payments and
 * ServiceNote read RegCasa and Chitante directly, so they work whether the register is open or
 * not.
 */
#include "cashregister/cash_register.h"

#include "cashregister/cash_register_texts.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"

#include <QFileInfo>

#include <utility>

namespace lirma::cashregister {

using storage::TextOf;
using storage::TextValue;
using storage::DateValue;

using storage::FieldDef;
using storage::Value;

namespace {

// The work table: RegCasa.dbf's columns. The amounts are wider than the 8 digits of RegCasa.dbf: a
// day's summary of many receipts must never stop the register from opening.
std::vector<FieldDef> workLayout()
{
    // The column order here is the one every INSERT into the work table lists; IDRC is -1 on the
    // summary lines and the operation's own id on the copied ones.
    return {FieldDef::Decimal("IDRC", 10, 0),   FieldDef::Date("DATAI"),
            FieldDef::Decimal("NR", 10, 0),     FieldDef::Char("DOCJUS", 50),
            FieldDef::Decimal("PLATIT", 12, 0), FieldDef::Decimal("INCASAT", 12, 0),
            FieldDef::Char("INCANUME", 32)};
}

// An operation fills exactly one of the two amount columns: a Plata of 500 gives PLATIT 500 and
// INCASAT 0, an Incasare of 500 the reverse.
int64_t paidOf(const OperationInput& in) { return in.type == OperationType::Plata ? in.amount : 0; }
int64_t receivedOf(const OperationInput& in) { return in.type == OperationType::Incasare ? in.amount : 0; }

// Only Admin and Operator pass; any other rank, Cashier included, gets the NotForYou refusal from
// ModifyRefusal and DeleteRefusal.
bool mayChangeEntries(core::Rank rank) { return rank == core::Rank::Admin || rank == core::Rank::Operator; }

} // namespace

// The checks run in order and the first failure is returned. DOCJUS is cleaned in place before any
// check, so the caller keeps the cleaned text even when a later check refuses the input.
std::optional<OperationProblem> CheckOperation(OperationInput& input, int fiscalYear)
{
    input.DOCJUS = base::CleanSpaces(input.DOCJUS);
    if (input.DOCJUS.isEmpty())
        return OperationProblem{OperationProblem::Field::Explanation, texts::NoExplanation()};
    // Zero or a negative amount counts as missing; 99999999 passes and 100000000 is refused as too
    // large.
    if (input.amount <= 0)
        return OperationProblem{OperationProblem::Field::Amount, texts::NoAmount()};
    if (input.amount > kMaxAmount)
        return OperationProblem{OperationProblem::Field::Amount, texts::AmountTooLarge()};
    if (!base::InFiscalYear(input.DATAI, fiscalYear))
        return OperationProblem{OperationProblem::Field::Date, base::OutsideFiscalYearText(input.DATAI, fiscalYear)};
    return std::nullopt;
}

// Rank is checked before the selection, so a user of another rank is told NotForYou even when the
// day shows no line.
std::optional<QString> ModifyRefusal(core::Rank rank, const RegisterLine* selected)
{
    if (!mayChangeEntries(rank))
        return texts::NotForYou();
    if (!selected)
        return texts::NothingToModify();
    if (selected->isSummary())
        return texts::OnlyTypedOperations();
    return std::nullopt;
}

// Same order as ModifyRefusal, with the delete texts; a summary line (IDRC below 0) can never be
// deleted.
std::optional<QString> DeleteRefusal(core::Rank rank, const RegisterLine* selected)
{
    if (!mayChangeEntries(rank))
        return texts::NotForYou();
    if (!selected)
        return texts::NothingToDelete();
    if (selected->isSummary())
        return texts::CannotDeleteLine();
    return std::nullopt;
}

QString EffectiveOperator(core::Rank rank, const QString& user, const QString& chosen)
{
    // A Cashier always works under his own user name, whatever was picked; any other rank gets the
    // picked value unchanged.
    return rank == core::Rank::Cashier ? user : chosen;
}

QString PeriodText(const Period& period)
{
    return base::FormatDate(period.from) + QStringLiteral(" - ") + base::FormatDate(period.to);
}

// Nothing is read or created here; the work table stays absent, and isOpen false, until Open
// succeeds.
CashRegister::CashRegister(storage::Database& db, db::Counters& counters, base::Folders folders, int fiscalYear)
    : db_(db), counters_(counters), folders_(std::move(folders)), fiscalYear_(fiscalYear)
{}

// Used by Add and Modify before any write, so an out-of-year date stores nothing and draws no
// IDRC.
void CashRegister::refuseOutsideYear(const QDate& day) const
{
    if (!base::InFiscalYear(day, fiscalYear_))
        throw OperationRefused(base::OutsideFiscalYearText(day, fiscalYear_).toStdString());
}

CashRegister::~CashRegister()
{
    // A destructor must not throw, and Close can throw while dropping the table.
    try {
        Close();
    } catch (...) {
        // A work file that cannot be deleted now is taken over by the next opening.
    }
}

bool CashRegister::Open()
{
    // Closing first makes a second Open drop the previous table and rebuild from the receipts as
    // they are now.
    Close();
    const QString extension = QStringLiteral(".dbf");
    const QString path = base::NextTempFile(folders_, QStringLiteral("RegCasa"), extension);
    // An empty path means no free work file name; the message then names RegCasa0 in the temporary
    // folder.
    if (path.isEmpty()) {
        ui::ShowMessage(texts::RegisterTitle(),
                        texts::WorkFileLocked(folders_.temp + QStringLiteral("/RegCasa0") + extension), ui::BtnOk,
                        ui::KindEroare);
        return false;
    }
    // Registers the temporary folder with the database so that the table created there can be
    // queried by name.
    db_.registerFolder(folders_.temp.toStdString(), true);
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(texts::Summarizing());
    progress.Begin();
    try {
        // The table is created under the file name, while SQL uses the base name: a path ending in
        // RegCasa3.dbf gives the table RegCasa3.
        db_.createTable(QFileInfo(path).fileName().toStdString(), workLayout(), folders_.temp.toStdString());
        // work_ is set only once the table exists, so the catch below, through Close, drops
        // exactly what was created.
        work_ = QFileInfo(path).completeBaseName().toStdString();
        workFile_ = path;
        // A payment without debit ("PLATA", no taxpayer) is stored with a positive amount, yet the
        // money went out: it counts against the day's receipts, as a taxpayer's refund does.
        db_.exec("INSERT INTO " + work_ +
                     " (IDRC, DATAI, NR, DOCJUS, PLATIT, INCASAT, INCANUME) "
                     "SELECT -1, DATAI, 0, ?, 0, "
                     "SUM(CASE WHEN TIP = 'O' AND IDGOS = -1 THEN -TOTAL ELSE TOTAL END), INCANUME FROM Chitante "
                     "WHERE TIP IN ('C', 'O') GROUP BY DATAI, INCANUME",
                 {TextValue(texts::DailySummary())});
        // Refunds exceeding the day's receipts: the day paid money out.
        db_.exec("UPDATE " + work_ + " SET PLATIT = -INCASAT, INCASAT = 0 WHERE INCASAT < 0");
        // The hand-typed rows are copied with their own IDRC after the summaries, so both kinds
        // share one table and Day orders them together. As an example of the lines above: receipts
        // of 300 and a payment without debit of 100 on one day for one cashier give INCASAT 200; a
        // day summing to -150 becomes PLATIT 150, INCASAT 0.
        db_.exec("INSERT INTO " + work_ +
                 " (IDRC, DATAI, NR, DOCJUS, PLATIT, INCASAT, INCANUME) "
                 "SELECT IDRC, DATAI, NR, DOCJUS, PLATIT, INCASAT, INCANUME FROM RegCasa");
    } catch (...) {
        // The progress is ended before the rethrow so it does not stay up, and Close drops the
        // half-filled table.
        progress.End();
        Close();
        throw;
    }
    progress.End();
    return true;
}

void CashRegister::Close()
{
    if (work_.empty())
        return;
    // work_ is emptied before the drop, so if the drop throws the object still counts as closed
    // and the destructor does not try again.
    const std::string name = std::exchange(work_, std::string());
    workFile_.clear();
    // The table may already be gone, and dropping only when it exists avoids an error then.
    if (db_.tableExists(name))
        db_.dropTable(name);
}

QStringList CashRegister::Operators()
{
    // The first entry is the any-operator text; the names come from Chitante only, so a cashier
    // with only hand-typed operations is not listed.
    QStringList out{texts::AnyOperator()};
    const storage::ResultSet rs = db_.query(
        "SELECT DISTINCT INCANUME FROM Chitante WHERE INCANUME IS NOT NULL AND INCANUME <> '' ORDER BY INCANUME");
    for (const auto& row : rs.rows)
        out << TextOf(row[0]);
    return out;
}

QStringList CashRegister::Explanations()
{
    QStringList out;
    // Read from RegCasa, not from the work table, so the daily summary text of the summary lines
    // is not offered.
    const storage::ResultSet rs =
        db_.query("SELECT DISTINCT DOCJUS FROM RegCasa WHERE DOCJUS IS NOT NULL AND DOCJUS <> '' ORDER BY DOCJUS");
    for (const auto& row : rs.rows)
        out << TextOf(row[0]);
    return out;
}

DayView CashRegister::Day(const QDate& day, const QString& operatorName)
{
    DayView view;
    view.day = day;
    view.operatorName = operatorName;
    // Closed register: the view keeps only the day and the operator, with balance and totals 0.
    if (work_.empty())
        return view;
    // An empty name means every cashier. The same params serve both queries below because each has
    // the date first and then the name.
    const bool one = !operatorName.isEmpty();
    const std::string who = one ? " AND INCANUME = ?" : "";
    storage::Params params{DateValue(day)};
    if (one)
        params.push_back(TextValue(operatorName));
    // No earlier line: the balance is 0, not blank.
    view.previousBalance = db_.scalar("SELECT COALESCE(SUM(INCASAT), 0) - COALESCE(SUM(PLATIT), 0) AS SOLD FROM " +
                                          work_ + " WHERE DATAI < ?" + who,
                                      params)
                               .toInt();
    // Within one cashier the lines with the smaller PLATIT come first, so receipts (PLATIT 0)
    // stand before payments.
    const storage::ResultSet rs = db_.query("SELECT IDRC, DATAI, NR, DOCJUS, PLATIT, INCASAT, INCANUME FROM " + work_ +
                                                " WHERE DATAI = ?" + who + " ORDER BY DATAI, INCANUME, PLATIT",
                                            params);
    for (const auto& r : rs.rows) {
        RegisterLine line;
        line.IDRC = r[0].toInt();
        // DATAI comes back as ISO text and is parsed into a date.
        line.DATAI = base::ParseIsoDate(TextOf(r[1]));
        line.NR = r[2].toInt();
        line.DOCJUS = TextOf(r[3]);
        line.PLATIT = r[4].toInt();
        line.INCASAT = r[5].toInt();
        line.INCANUME = TextOf(r[6]);
        // The totals add up the shown lines only; DayView::carryForward adds them to the previous
        // balance.
        view.totalPaid += line.PLATIT;
        view.totalReceived += line.INCASAT;
        view.lines.push_back(std::move(line));
    }
    return view;
}

void CashRegister::insertWork(int64_t idrc, const OperationInput& input, const QString& user)
{
    // When the register is closed, RegCasa alone holds the operation; the next Open copies it in.
    if (work_.empty())
        return;
    db_.exec("INSERT INTO " + work_ +
                 " (IDRC, DATAI, NR, DOCJUS, PLATIT, INCASAT, INCANUME) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {idrc, DateValue(input.DATAI), input.NR, TextValue(input.DOCJUS), paidOf(input), receivedOf(input), TextValue(user)});
}

int64_t CashRegister::Add(const OperationInput& input, const QString& user)
{
    // The refusal comes before the transaction, so nothing is stored and no counter value is
    // drawn.
    refuseOutsideYear(input.DATAI);
    int64_t idrc = 0;
    {
        // The IDRC draw and the RegCasa insert sit in one transaction and are committed together.
        storage::Transaction tx(db_);
        bool ok = false;
        idrc = counters_.NextId(db::keys::IDRC).toLongLong(&ok);
        // A counter value that is not a whole number stops the operation before the insert, with
        // the transaction left uncommitted.
        if (!ok)
            throw db::CounterError("IDRC is not a whole number");
        db_.exec(
            "INSERT INTO RegCasa (IDRC, DATAI, NR, DOCJUS, INCANUME, PLATIT, INCASAT) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {idrc, DateValue(input.DATAI), input.NR, TextValue(input.DOCJUS), TextValue(user), paidOf(input), receivedOf(input)});
        tx.commit();
    }
    // The work table is filled after the commit and outside it; if this insert fails, the RegCasa
    // row stays stored.
    insertWork(idrc, input, user);
    return idrc;
}

void CashRegister::Modify(int64_t idrc, const OperationInput& input)
{
    // Rank is not checked here but by ModifyRefusal. INCANUME keeps its stored value, and one SET
    // clause with one set of params serves both tables because their columns share names and IDRC
    // matches.
    refuseOutsideYear(input.DATAI);
    const storage::Params params{DateValue(input.DATAI), input.NR,          TextValue(input.DOCJUS),
                                 paidOf(input),        receivedOf(input), idrc};
    const std::string set = " SET DATAI = ?, NR = ?, DOCJUS = ?, PLATIT = ?, INCASAT = ? WHERE IDRC = ?";
    db_.exec("UPDATE RegCasa" + set, params);
    if (!work_.empty())
        db_.exec("UPDATE " + work_ + set, params);
}

void CashRegister::Remove(int64_t idrc)
{
    // Removal takes the work line first and then the RegCasa row, with no fiscal-year check.
    if (!work_.empty())
        db_.exec("DELETE FROM " + work_ + " WHERE IDRC = ?", {idrc});
    db_.exec("DELETE FROM RegCasa WHERE IDRC = ?", {idrc});
}

storage::ResultSet CashRegister::Payments(const Period& period, const QString& operatorName)
{
    // Both ends of the period are included; PLATIT > 0 keeps only the Plata operations.
    storage::Params params{DateValue(period.from), DateValue(period.to)};
    std::string who;
    if (!operatorName.isEmpty()) {
        who = " AND INCANUME = ?";
        params.push_back(TextValue(operatorName));
    }
    return db_.query("SELECT DATAI, DOCJUS, PLATIT FROM RegCasa WHERE PLATIT > 0 AND DATAI >= ? AND DATAI <= ?" + who +
                         " ORDER BY DATAI",
                     params);
}

ServiceNoteTotals CashRegister::ServiceNote(const Period& period, const QString& operatorName)
{
    // Only TIP 'C' receipts of exactly that cashier count, and an empty name matches only receipts
    // with an empty INCANUME. COALESCE turns a period without receipts into zeros.
    const storage::ResultSet rs = db_.query(
        "SELECT COALESCE(SUM(DEPOZIT + CURENT - REDUCERE), 0) AS TCURENT, COALESCE(SUM(RESTANTA), 0) AS RESTANTA, "
        "COALESCE(SUM(MAJOREST + MAJOR), 0) AS PENAL, COUNT(DISTINCT IDCHIT) AS NRCHIT FROM Chitante "
        "WHERE TIP = 'C' AND INCANUME = ? AND DATAI >= ? AND DATAI <= ?",
        {TextValue(operatorName), DateValue(period.from), DateValue(period.to)});
    ServiceNoteTotals t;
    if (rs.empty())
        return t;
    // The values are read in the order of the SELECT: current, arrears, penalties, receipt count.
    t.current = rs.rows[0][0].toInt();
    t.arrears = rs.rows[0][1].toInt();
    t.penalties = rs.rows[0][2].toInt();
    t.receipts = rs.rows[0][3].toInt();
    return t;
}

} // namespace lirma::cashregister
