/*
 * Reads the lists the selection dialogs offer, with bound values throughout. Table and column
 * names are concatenated into SQL only after plainName accepts them. TaxpayerEntries and
 * FindTaxpayer use the same query and the same entry format, so a chosen entry can be looked up
 * again. BordEntries gathers debit and discharge totals in a temporary BordSel table, groups them,
 * and drops the table on both success and failure.
 */
#include "cashregister/selection_lists.h"

#include "platform/base/text.h"
#include "platform/storage/qt_values.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace lirma::cashregister {

using storage::TextOf;

namespace {

std::string plainName(const QString& name)
{
    // Names cannot be bound as parameters. Only a letter or underscore followed by letters, digits
    // and underscores is accepted, so any other text throws before reaching SQL.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("not a plain table or column name: " + name.toStdString());
    return name.toStdString();
}

} // namespace

QStringList FillDistinct(storage::Database& db, const QString& table, const QString& column, const QString& where,
                         const storage::Params& params)
{
    const std::string c = plainName(column);
    std::string sql =
        "SELECT DISTINCT " + c + " FROM " + plainName(table) + " WHERE " + c + " IS NOT NULL AND " + c + " <> ''";
    if (!where.isEmpty())
        sql += " AND (" + where.toStdString() + ")";
    sql += " ORDER BY " + c;
    QStringList out;
    for (const auto& row : db.query(sql, params).rows)
        out << TextOf(row[0]);
    return out;
}

QStringList FeeGroups(storage::Database& db)
{
    return FillDistinct(db, QStringLiteral("CODCL"), QStringLiteral("GRUPA"), QStringLiteral("TIP = ?"), {"T"});
}

QString TaxpayerEntry(const QString& numep, const QString& rol) { return numep + QStringLiteral(" rol.") + rol; }

QStringList TaxpayerEntries(storage::Database& db, const QString& village)
{
    QStringList out;
    // Entries come in NUMEP order within the village, the same order FindTaxpayer scans.
    const auto rs =
        db.query("SELECT NUMEP, ROL FROM Gospodar WHERE SATUL = ? ORDER BY SATUL, NUMEP", {village.toStdString()});
    for (const auto& row : rs.rows)
        out << TaxpayerEntry(TextOf(row[0]), TextOf(row[1]));
    return out;
}

std::optional<TaxpayerChoice> FindTaxpayer(storage::Database& db, const QString& village, const QString& entry)
{
    const auto rs = db.query("SELECT IDGOS, CNP, STRADA, ADRESA, SATUL, NUMEP, ROL FROM Gospodar WHERE SATUL = ? "
                             "ORDER BY SATUL, NUMEP",
                             {village.toStdString()});
    // The entry is rebuilt for each row and compared. When two taxpayers share both name and role,
    // the first in NUMEP order is returned.
    for (const auto& row : rs.rows) {
        if (TaxpayerEntry(TextOf(row[5]), TextOf(row[6])) != entry)
            continue;
        TaxpayerChoice c;
        c.idgos = row[0].toInt();
        c.cnp = TextOf(row[1]);
        c.address = base::FormatAddress(TextOf(row[2]), TextOf(row[3]));
        c.satul = TextOf(row[4]);
        c.numep = TextOf(row[5]);
        c.rol = TextOf(row[6]);
        return c;
    }
    return std::nullopt;
}

std::vector<BordEntry> BordEntries(storage::Database& db, const base::Folders& folders)
{
    using storage::FieldDef;
    // BordSel is created here rather than through ListWorkTable. The try/catch below drops it on
    // both paths.
    const QString path = base::NextTempFile(folders, QStringLiteral("BordSel"), QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw std::runtime_error("no free work file name for BordSel");
    db.createTable(QFileInfo(path).fileName().toStdString(),
                   {FieldDef::Char("TIP", 4), FieldDef::Decimal("NR", 10, 0), FieldDef::Decimal("SUMA", 10, 0)},
                   folders.temp.toStdString());
    const std::string table = QFileInfo(path).completeBaseName().toStdString();
    std::vector<BordEntry> out;
    try {
        {
            storage::Transaction tx(db);
            // Debits from the levy rows are one row per document number, with RESTINI + SUMA2 and
            // nulls taken as 0.
            db.exec("INSERT INTO " + table +
                        " (TIP, NR, SUMA) SELECT 'BD', NR, SUM(COALESCE(RESTINI, 0) + "
                        "COALESCE(SUMA2, 0)) FROM Datorii WHERE TIP = ? AND (RESTINI > 0 OR SUMA2 > 0) GROUP BY NR",
                    {"M"});
            db.exec("INSERT INTO " + table +
                        " (TIP, NR, SUMA) SELECT 'BS', NR, SUM(REDUC) FROM Datorii "
                        "WHERE TIP = ? AND REDUC > 0 GROUP BY NR",
                    {"M"});
            db.exec("INSERT INTO " + table +
                    " (TIP, NR, SUMA) SELECT 'BD', NR, SUM(SUMAINI) FROM Debit "
                    "WHERE SUMAINI > 0 GROUP BY NR");
            // Negating keeps the discharge totals positive. For example, SUMAINI values -150 and
            // -50 for one NR give 200.
            db.exec("INSERT INTO " + table +
                    " (TIP, NR, SUMA) SELECT 'BS', NR, -SUM(SUMAINI) FROM Debit "
                    "WHERE SUMAINI < 0 GROUP BY NR");
            // Zero and null sums are removed before the final grouping, so documents with no value
            // do not appear.
            db.exec("DELETE FROM " + table + " WHERE SUMA = 0 OR SUMA IS NULL");
            tx.commit();
        }
        // Grouping again merges rows of the same kind and number coming from Datorii and Debit.
        // For example, BD 7 with 100 from Datorii and 40 from Debit gives 140.
        const auto rs =
            db.query("SELECT TIP, NR, SUM(SUMA) AS TSUMA FROM " + table + " GROUP BY TIP, NR ORDER BY TIP, NR");
        for (const auto& row : rs.rows)
            out.push_back({TextOf(row[0]).trimmed(), row[1].toInt(), row[2].toInt()});
    } catch (...) {
        // The table is dropped before the exception is rethrown, so a failed read leaves no
        // BordSel behind.
        db.dropTable(table);
        throw;
    }
    db.dropTable(table);
    return out;
}

} // namespace lirma::cashregister
