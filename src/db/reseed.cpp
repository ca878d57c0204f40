// Re-seeding of the counters from the tables. Kept apart from counters.cpp so that
// programs that only draw identifiers do not pull in the storage engine.
#include "db/counters.h"

#include "db/settings.h"
#include "platform/storage/storage.h"

#include <algorithm>
#include <vector>

namespace lirma::db {
namespace {

struct Source {
    const SettingKey* key; // the column has the key's name
    std::vector<const char*> tables;
};

// In the order of the start-up sequence. Besides its main table, each counter looks at
// the tables that keep copies of its identifiers (undo snapshots, cancelled receipts):
// a value still present there must never be handed out again.
const std::vector<Source>& sources()
{
    static const std::vector<Source> list = {
        {&keys::IDGOS, {"Gospodar"}},
        {&keys::IDDAT, {"Datorii", "UndelDat"}},
        {&keys::IDRES, {"SoldCalc", "UndelSold"}},
        {&keys::IDDEB, {"Debit", "UndelDebit"}},
        {&keys::IDCHIT, {"Chitante", "ChitAnul"}},
        {&keys::IDRC, {"RegCasa"}},
        {&keys::IDANUL, {"Chitante", "UndelDat", "UndelSold", "UndelDebit"}},
        {&keys::IDCOD, {"CodCL"}},
        {&keys::IDCONF, {"Confirm"}},
        {&keys::IDDETA, {"AutoDet"}},
        {&keys::IDINS, {"Instiintari"}},
        {&keys::IDSOM, {"Somatii", "SomDet"}},
        {&keys::IDPOP, {"Popriri"}},
    };
    return list;
}

bool isOfficeSection(const QString& name)
{
    for (const QLatin1String office : {section::SERVER, section::CONST, section::VAR, section::VARIABILE})
        if (name.compare(office, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The largest receipt number of a series among the receipts still stored, cancelled ones too;
// 0 when there is none.
int64_t largestReceiptNumber(storage::Database& db, const QString& series)
{
    int64_t largest = 0;
    for (const char* table : {"Chitante", "ChitAnul"}) {
        if (!db.tableExists(table))
            continue;
        // Stored text is cut to the column's width: compare with the series as it was stored.
        qsizetype width = series.size();
        for (const storage::FieldDef& f : db.tableInfo(table).fields)
            if (QString::fromStdString(f.name).compare(QLatin1String("SERIA"), Qt::CaseInsensitive) == 0)
                width = f.width;
        const storage::Value v = db.scalar(std::string("SELECT MAX(NR) AS XX FROM ") + table + " WHERE SERIA = ?",
                                           {series.left(width).toStdString()});
        if (!v.isNull())
            largest = std::max(largest, v.toInt());
    }
    return largest;
}

} // namespace

void Counters::ReseedCounters(storage::Database& db)
{
    // Lock order everywhere: the data folder's write lock, then the settings file's.
    storage::Transaction tx(db);

    const QString section(section::SERVER);
    const bool ok = file_.update([&](ini::IniDocument& doc) {
        // Under the settings lock too: no draw runs between reading the tables and
        // writing the counters.
        for (const Source& s : sources()) {
            const std::string column = QString(s.key->key).toStdString();
            int64_t largest = 0; // payments without debit carry IDANUL -1: never below 0
            for (const char* table : s.tables) {
                if (!db.tableExists(table))
                    continue;
                const storage::Value v = db.scalar("SELECT MAX(" + column + ") AS XX FROM " + table);
                if (!v.isNull())
                    largest = std::max(largest, v.toInt());
            }
            if (!doc.setValue(section, QString(s.key->key), QString::number(largest + 1)))
                return false;
        }
        // Each cashier's next receipt number goes above the largest of his series already used,
        // so that a settings file that lost it never hands out a receipt number twice. A number
        // set higher (a new receipt book) stays.
        for (const QString& user : doc.sections()) {
            if (isOfficeSection(user))
                continue;
            const QString series = doc.value(user, QString(keys::SERIA.key)).trimmed();
            if (series.isEmpty())
                continue;
            const int64_t largest = largestReceiptNumber(db, series);
            if (largest <= 0)
                continue;
            const QString stored = doc.value(user, QString(keys::CHIT.key)).trimmed();
            const std::optional<int64_t> next = parseWhole(stored.isEmpty() ? QStringLiteral("1") : stored);
            if (next && *next > largest)
                continue;
            if (!doc.setValue(user, QString(keys::CHIT.key), QString::number(largest + 1)))
                return false;
        }
        return true;
    });
    if (!ok) {
        error_ = QStringLiteral("Contoarele nu pot fi memorate. %1").arg(file_.errorString());
        throw CounterError(error_.toStdString());
    }
    tx.commit();
}

} // namespace lirma::db
