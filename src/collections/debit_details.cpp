/*
 * Gathers what one taxpayer was charged from three sources: levies as first assessed, debits
 * raised during the year, and arrears left per tax group. These become DebitDetailRow values
 * sorted by group, name and date. DebitDetailsTable::write drops any earlier work table and
 * creates a fresh dbf in the temporary folder from DebitDetailsLayout. It inserts the rows in one
 * transaction and reads them back in the database's order. name_ and path_ are set only once the
 * table exists, drop clears both, and the destructor calls drop. DebitDetailsTitles and
 * DebitDetailCells give the grid nine columns in the layout's order.
 */
#include "collections/debit_details.h"

#include "assessment/debt_rows.h"
#include "db/catalog.h"
#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace lirma::collections {

using storage::TextOf;
using storage::DateOf;
using storage::DecimalOf;
using storage::DateValue;

using base::Decimal;
using storage::FieldDef;
using storage::Value;

namespace {

// Reads the catalog's byte constants as Latin-1 text so they compare with GRUPA.
QString view(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// This is a strict weak order, so stable_sort keeps rows that tie on all three keys in source
// order: levies, then debits, then arrears.
bool shownBefore(const DebitDetailRow& a, const DebitDetailRow& b)
{
    if (a.GRUPA != b.GRUPA)
        return a.GRUPA < b.GRUPA;
    if (a.DENUM != b.DENUM)
        return a.DENUM < b.DENUM;
    // A blank date first, as the engine orders NULL.
    if (a.DINDATA.isValid() != b.DINDATA.isValid())
        return !a.DINDATA.isValid();
    return a.DINDATA < b.DINDATA;
}

} // namespace

std::vector<DebitDetailRow> DebitDetails(storage::Database& db, int64_t idgos, int fiscalYear)
{
    std::vector<DebitDetailRow> rows;
    // Levies as first assessed: what was paid since still shows.
    for (const assessment::DatoriiRow& l : assessment::ReadDatorii(db, idgos)) {
        // A levy with nothing assessed and nothing remaining has nothing to show.
        if (l.SUMA2 == 0 && l.RESTINI == 0)
            continue;
        DebitDetailRow d;
        d.DINDATA = l.DINDATA;
        d.GRUPA = l.GRUPA;
        d.DENUM = l.DENUM;
        d.DOCJUS = l.DOCJUS;
        d.NR = l.NR;
        d.SUMA2 = l.SUMA2;
        d.RESTINI = l.RESTINI;
        // A zero quantity is shown as 1.
        d.CANT = l.CANT.isZero() ? Decimal(1) : l.CANT;
        d.UM = l.UM;
        rows.push_back(std::move(d));
    }

    const QString outside = view(db::kGroupLandOutside);
    const QString inside = view(db::kGroupLandInside);
    for (const assessment::DebitRow& b : assessment::ReadDebits(db, idgos)) {
        DebitDetailRow d;
        d.DINDATA = b.DINDATA;
        d.GRUPA = b.GRUPA;
        d.DENUM = b.DENUM;
        d.DOCJUS = b.DOCJUS;
        d.NR = b.NR;
        d.SUMA2 = b.SUMAINI;
        // A debit row shows only its current amount.
        d.RESTINI = 0;
        // VAL1 is text: a quantity that is not a number shows as 0.
        d.CANT = Decimal::parse(QStringView(b.pairs[0].value.trimmed())).value_or(Decimal());
        // Land is measured in hectares, yard land with buildings counted by the piece.
        const bool land = d.GRUPA == outside || (d.GRUPA == inside && d.DENUM != QLatin1String("Curti cu constructii"));
        d.UM = land ? QStringLiteral("ha") : QStringLiteral("buc");
        rows.push_back(std::move(d));
    }

    for (const assessment::SoldCalcRow& g : assessment::ReadSoldCalc(db, idgos)) {
        // For example, 500 minus 200 minus 300 is 0 and is skipped; a negative result is still
        // listed.
        const int64_t left = g.DATORI - g.DEPOZI - g.SCUTIRE;
        if (left == 0)
            continue;
        DebitDetailRow d;
        // Dated the last day of the year before the fiscal year. Because '*' sorts before letters
        // and digits, the row comes ahead of names that start with those within its group.
        d.DINDATA = QDate(fiscalYear - 1, 12, 31);
        d.GRUPA = g.GRUPA;
        d.DENUM = QStringLiteral("*** Lista Ramasite");
        d.SUMA2 = 0;
        d.RESTINI = left;
        d.CANT = Decimal(1);
        d.UM = QStringLiteral("-");
        rows.push_back(std::move(d));
    }
    // A stable sort keeps the source order for ties.
    std::stable_sort(rows.begin(), rows.end(), shownBefore);
    return rows;
}

// CANT as wide as in Datorii.dbf (a bus's capacity times count passes 9999) and the amounts with
// room for a sign, so that no row of the permanent tables can fail the work table.
std::vector<FieldDef> DebitDetailsLayout()
{
    // The column order must match the INSERT and SELECT in write, DebitDetailsTitles and
    // DebitDetailCells.
    return {FieldDef::Date("DINDATA"),          FieldDef::Char("GRUPA", 60),      FieldDef::Char("DENUM", 50),
            FieldDef::Char("DOCJUS", 50),       FieldDef::Decimal("NR", 10, 0),   FieldDef::Decimal("SUMA2", 8, 0),
            FieldDef::Decimal("RESTINI", 8, 0), FieldDef::Decimal("CANT", 12, 4), FieldDef::Char("UM", 8)};
}

QStringList DebitDetailsTitles()
{
    return {QStringLiteral("Din data"),   QStringLiteral("Grupa"), QStringLiteral("Denumirea"),
            QStringLiteral("Explicatii"), QStringLiteral("Nr."),   QStringLiteral("Curent"),
            QStringLiteral("Ramas."),     QStringLiteral("Cant."), QStringLiteral("U.M.")};
}

QStringList DebitDetailCells(const DebitDetailRow& r)
{
    // Nine cells, in the layout's order; CANT is shown with four decimals as stored.
    return {base::FormatDate(r.DINDATA),
            r.GRUPA,
            r.DENUM,
            r.DOCJUS,
            QString::number(r.NR),
            QString::number(r.SUMA2),
            QString::number(r.RESTINI),
            r.CANT.toQString(4),
            r.UM};
}

DebitDetailsTable::DebitDetailsTable(storage::Database& db, base::Folders folders)
    : db_(db), folders_(std::move(folders))
{}

DebitDetailsTable::~DebitDetailsTable()
{
    // A destructor must not throw, so any failure to drop is swallowed.
    try {
        drop();
    } catch (...) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
}

void DebitDetailsTable::drop()
{
    // An empty name_ means no table, and only a table the database still has is dropped.
    if (!name_.empty() && db_.tableExists(name_))
        db_.dropTable(name_);
    name_.clear();
    path_.clear();
}

std::vector<DebitDetailRow> DebitDetailsTable::write(int64_t idgos, int fiscalYear)
{
    // Runs first so a second call does not leave the previous work table behind.
    drop();
    const std::vector<DebitDetailRow> rows = DebitDetails(db_, idgos, fiscalYear);
    const QString path = base::NextTempFile(folders_, QStringLiteral("Detalii"), QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw std::runtime_error("no free work file name for Detalii");
    // The table is created from the file name with its extension, while the SQL name used
    // afterwards is the complete base name without it.
    db_.createTable(QFileInfo(path).fileName().toStdString(), DebitDetailsLayout(), folders_.temp.toStdString());
    // Set only after createTable succeeds, so a failed create leaves drop with nothing to remove.
    name_ = QFileInfo(path).completeBaseName().toStdString();
    path_ = path;
    {
        // Committed only after every row is inserted.
        storage::Transaction tx(db_);
        const std::string sql = "INSERT INTO " + name_ +
                                " (DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA2, RESTINI, CANT, UM) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        for (const DebitDetailRow& r : rows)
            db_.exec(sql, {DateValue(r.DINDATA), r.GRUPA.toStdString(), r.DENUM.toStdString(), r.DOCJUS.toStdString(),
                           r.NR, r.SUMA2, r.RESTINI, r.CANT.toString(4), r.UM.toStdString()});
        tx.commit();
    }
    // The ORDER BY uses the same keys as shownBefore, and the rows returned are those the table
    // holds, not the in-memory vector.
    const storage::ResultSet rs = db_.query("SELECT DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA2, RESTINI, CANT, UM FROM " +
                                            name_ + " ORDER BY GRUPA, DENUM, DINDATA");
    std::vector<DebitDetailRow> shown;
    shown.reserve(rs.size());
    for (const auto& r : rs.rows) {
        DebitDetailRow d;
        d.DINDATA = DateOf(r[0]);
        d.GRUPA = TextOf(r[1]);
        d.DENUM = TextOf(r[2]);
        d.DOCJUS = TextOf(r[3]);
        d.NR = r[4].toInt();
        d.SUMA2 = r[5].toInt();
        d.RESTINI = r[6].toInt();
        d.CANT = DecimalOf(r[7]);
        d.UM = TextOf(r[8]);
        shown.push_back(std::move(d));
    }
    return shown;
}

} // namespace lirma::collections
