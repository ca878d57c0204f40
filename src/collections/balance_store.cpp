/*
 * Connects the balance code to the database. It reads a taxpayer's SoldCalc, Datorii and debit
 * rows and this year's discounted groups, builds the balance and payment options from the
 * taxpayer, the settings and the administrative values, and runs ComputeBalance in CalcOm. The
 * computed rows then go either to text cells for the grids or, through BalanceWorkTables, into
 * three temporary dbf work tables. Each row builder lists its values in the order of its layout,
 * and both cells and insertStatement pair values with fields by position only, so a column added
 * to one must be added at the same place in the other.
 */
#include "collections/balance_store.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "platform/base/decimal.h"
#include "platform/storage/storage.h"
#include "platform/storage/qt_values.h"

#include <QFileInfo>

#include <stdexcept>

namespace lirma::collections {

using storage::TextValue;
using storage::DateValue;

using storage::FieldDef;
using storage::Params;
using storage::ResultSet;
using storage::Value;
using storage::TextAt;
using storage::WholeAt;
using storage::DateAt;

namespace {

// IDs are decimal fields of width 10 and amounts of width 6, both with no decimal places.
FieldDef Id(const char* name) { return FieldDef::Decimal(name, 10, 0); }
FieldDef Amount(const char* name) { return FieldDef::Decimal(name, 6, 0); }

// Values in ImpoziteLayout order, one Params per row; text fields go through TextValue.
std::vector<Params> impoziteValues(const Balance& b)
{
    std::vector<Params> rows;
    for (const ImpoziteRow& r : b.impozite)
        rows.push_back({r.IDRES, TextValue(r.GRUPA), r.SUMA, r.REST, r.REDUC, r.SCUTIRE, r.DATOR, r.DEPOZ, r.MAJOR,
                        TextValue(r.TIP), r.CUR1, r.RAM1, r.MAJOR1, r.RED1, r.SCUT1, r.DEPLATA, r.ACHITAT});
    return rows;
}

std::vector<Params> taxeValues(const Balance& b)
{
    std::vector<Params> rows;
    for (const TaxeRow& r : b.taxe)
        rows.push_back({r.IDDAT, TextValue(r.GRUPA), TextValue(r.DENUM), TextValue(r.DOCJUS), r.NR, TextValue(r.TIP),
                        r.SUMA, DateValue(r.DINDATA), r.SUMA2, r.RESTINI, r.REST, r.REDUC, r.CUR1, r.REST1, r.DEPLATA,
                        r.ACHITAT});
    return rows;
}

std::vector<Params> debiteValues(const Balance& b)
{
    std::vector<Params> rows;
    for (const DebiteRow& r : b.debite)
        rows.push_back({r.IDDEB, TextValue(r.GRUPA), TextValue(r.DOCJUS), r.NR, TextValue(r.CATEG), TextValue(r.DENUM),
                        DateValue(r.DINDATA), DateValue(r.PENDATA), r.SUMAINI, r.SUMAC, r.MAJOR, r.DEPLATA, r.ACHITAT});
    return rows;
}

// Column c of a row is rendered by layout[c]: a date field's text is parsed as an ISO date and
// reformatted for display, and every other field shows its text as is.
std::vector<QStringList> cells(const std::vector<FieldDef>& layout, const std::vector<Params>& rows)
{
    std::vector<QStringList> out;
    for (const Params& row : rows) {
        QStringList line;
        for (size_t c = 0; c < layout.size(); ++c) {
            const QString t = QString::fromStdString(row[c].toText());
            line << (layout[c].type == 'D' ? base::FormatDate(base::ParseIsoDate(t)) : t);
        }
        out.push_back(line);
    }
    return out;
}

// For a table T with fields IDDAT and GRUPA this gives "INSERT INTO T (IDDAT, GRUPA) VALUES (?,
// ?)": one placeholder per field, bound in layout order.
std::string insertStatement(const std::string& table, const std::vector<FieldDef>& layout)
{
    std::string columns, marks;
    for (const FieldDef& f : layout) {
        columns += (columns.empty() ? "" : ", ") + f.name;
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
}

} // namespace

QStringList ReadDiscountHistory(storage::Database& db, int64_t idgos, int fiscalYear)
{
    // Receipts dated from 1 January of the fiscal year that granted a discount above 0. Ordering
    // by group lets removeDuplicates leave each group once, in sorted order.
    const ResultSet rs = db.query("SELECT IDGOS, GRUPA, REDUCERE FROM Chitante "
                                  "WHERE DATAI >= ? AND REDUCERE > 0 AND IDGOS = ? ORDER BY GRUPA",
                                  {DateValue(QDate(fiscalYear, 1, 1)), idgos});
    QStringList groups;
    for (size_t i = 0; i < rs.size(); ++i)
        groups << TextAt(rs, i, "GRUPA");
    groups.removeDuplicates();
    return groups;
}

// The discount history depends on the fiscal year; the three row reads depend only on idgos.
BalanceInput ReadBalanceInput(storage::Database& db, int64_t idgos, int fiscalYear)
{
    BalanceInput in;
    in.soldCalc = assessment::ReadSoldCalc(db, idgos);
    in.datorii = assessment::ReadDatorii(db, idgos);
    in.debit = assessment::ReadDebits(db, idgos);
    in.discountedGroups = ReadDiscountHistory(db, idgos, fiscalYear);
    return in;
}

// discounts is always on here, unlike the notices' balance. Every other flag comes from the
// taxpayer or from a setting.
BalanceOptions CollectionsOptions(const Taxpayer& taxpayer, const db::Settings& settings, int fiscalYear)
{
    BalanceOptions o;
    o.naturalPerson = taxpayer.naturalPerson();
    o.noPenalties = taxpayer.noPenalties();
    o.discounts = true;
    o.discountUnder50 = settings.isOn(db::keys::BONIF50);
    o.discountLegalPersons = settings.isOn(db::keys::REDUCERE_JURIDICE);
    o.fiscalYear = fiscalYear;
    return o;
}

// The compensation discount percent is the administrative value named by ERED, read through
// numberOrZero.
AllocationOptions PaymentOptions(const Taxpayer& taxpayer, const QDate& date, const core::AdminValues& admin,
                                 int fiscalYear)
{
    AllocationOptions o;
    o.date = date;
    o.noPenalties = taxpayer.noPenalties();
    o.compensationDiscountPercent = admin.numberOrZero(QString::fromLatin1(core::admin_names::ERED));
    o.fiscalYear = fiscalYear;
    return o;
}

// Returns nullopt when no taxpayer is read for idgos. Otherwise the raw input is kept beside the
// balance, which is computed at date with the collections options.
std::optional<CalcResult> CalcOm(storage::Database& db, const db::Settings& settings, int64_t idgos, const QDate& date,
                                 int fiscalYear)
{
    std::optional<Taxpayer> taxpayer = ReadTaxpayer(db, idgos);
    if (!taxpayer)
        return std::nullopt;
    CalcResult r;
    r.taxpayer = *taxpayer;
    r.input = ReadBalanceInput(db, idgos, fiscalYear);
    r.balance = ComputeBalance(r.input, date, CollectionsOptions(r.taxpayer, settings, fiscalYear));
    return r;
}

// Built once and shared by the grid cells and the work table; its order must match impoziteValues.
const std::vector<FieldDef>& ImpoziteLayout()
{
    static const std::vector<FieldDef> layout{Id("IDRES"),      FieldDef::Char("GRUPA", 60),
                                              Amount("SUMA"),   Amount("REST"),
                                              Amount("REDUC"),  Amount("SCUTIRE"),
                                              Amount("DATOR"),  Amount("DEPOZ"),
                                              Amount("MAJOR"),  FieldDef::Char("TIP", 1),
                                              Amount("CUR1"),   Amount("RAM1"),
                                              Amount("MAJOR1"), Amount("RED1"),
                                              Amount("SCUT1"),  Amount("DEPLATA"),
                                              Amount("ACHITAT")};
    return layout;
}

const std::vector<FieldDef>& TaxeLayout()
{
    static const std::vector<FieldDef> layout{Id("IDDAT"),
                                              FieldDef::Char("GRUPA", 60),
                                              FieldDef::Char("DENUM", 50),
                                              FieldDef::Char("DOCJUS", 50),
                                              Id("NR"),
                                              FieldDef::Char("TIP", 1),
                                              Amount("SUMA"),
                                              FieldDef::Date("DINDATA"),
                                              Amount("SUMA2"),
                                              Amount("RESTINI"),
                                              Amount("REST"),
                                              Amount("REDUC"),
                                              Amount("CUR1"),
                                              Amount("REST1"),
                                              Amount("DEPLATA"),
                                              Amount("ACHITAT")};
    return layout;
}

const std::vector<FieldDef>& DebiteLayout()
{
    static const std::vector<FieldDef> layout{Id("IDDEB"),
                                              FieldDef::Char("GRUPA", 60),
                                              FieldDef::Char("DOCJUS", 50),
                                              Id("NR"),
                                              FieldDef::Char("CATEG", 9),
                                              FieldDef::Char("DENUM", 50),
                                              FieldDef::Date("DINDATA"),
                                              FieldDef::Date("PENDATA"),
                                              Amount("SUMAINI"),
                                              Amount("SUMAC"),
                                              Amount("MAJOR"),
                                              Amount("DEPLATA"),
                                              Amount("ACHITAT")};
    return layout;
}

std::vector<QStringList> ImpoziteCells(const Balance& b) { return cells(ImpoziteLayout(), impoziteValues(b)); }
std::vector<QStringList> TaxeCells(const Balance& b) { return cells(TaxeLayout(), taxeValues(b)); }
std::vector<QStringList> DebiteCells(const Balance& b) { return cells(DebiteLayout(), debiteValues(b)); }

BalanceWorkTables::BalanceWorkTables(storage::Database& db, base::Folders folders)
    : db_(db), folders_(std::move(folders))
{}

// drop talks to the database and can throw; a destructor is noexcept, so an escaping exception
// would end the program.
BalanceWorkTables::~BalanceWorkTables()
{
    try {
        drop();
    } catch (...) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
}

// Asks NextTempFile for a free .dbf name in the temp folder and throws when there is none. The
// table is created there under the file name, and the name without its extension is what later SQL
// uses.
std::string BalanceWorkTables::create(const QString& baseName, const std::vector<FieldDef>& layout)
{
    const QString path = base::NextTempFile(folders_, baseName, QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw std::runtime_error("no free work file name for " + baseName.toStdString());
    const std::string fileName = QFileInfo(path).fileName().toStdString();
    db_.createTable(fileName, layout, folders_.temp.toStdString());
    return QFileInfo(path).completeBaseName().toStdString();
}

void BalanceWorkTables::drop()
{
    // Each name is cleared even when its table is already gone, so a second drop does nothing.
    for (std::string* name : {&impozite_, &taxe_, &debite_}) {
        if (!name->empty() && db_.tableExists(*name))
            db_.dropTable(*name);
        name->clear();
    }
}

// Earlier tables are dropped first, so each write leaves one fresh set of three. The tables are
// created before the transaction begins; the rows are inserted inside it and committed at the end.
void BalanceWorkTables::write(const Balance& balance)
{
    drop();
    impozite_ = create(QStringLiteral("Impozite"), ImpoziteLayout());
    taxe_ = create(QStringLiteral("Taxe"), TaxeLayout());
    debite_ = create(QStringLiteral("Debite"), DebiteLayout());

    storage::Transaction tx(db_);
    const auto fill = [&](const std::string& table, const std::vector<FieldDef>& layout,
                          const std::vector<Params>& rows) {
        const std::string sql = insertStatement(table, layout);
        for (const Params& row : rows)
            db_.exec(sql, row);
    };
    fill(impozite_, ImpoziteLayout(), impoziteValues(balance));
    fill(taxe_, TaxeLayout(), taxeValues(balance));
    fill(debite_, DebiteLayout(), debiteValues(balance));
    tx.commit();
}

} // namespace lirma::collections
