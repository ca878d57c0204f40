/*
 * Reads rows of the one-row-per-taxpayer tables as decimals addressed by column name. FromResult
 * converts every cell with DecimalOf and attaches a name-to-position index. Through a process-wide
 * cache, that index is shared by all rows whose results carry the same column list. find looks
 * names up in the index, and value and whole read through it. set either overwrites a cell or
 * gives the row a private copy of the index with the new column appended.
 */
#include "register/rows/page_row.h"

#include "platform/storage/qt_values.h"
#include "platform/storage/storage.h"

#include <map>
#include <mutex>
#include <string>

namespace lirma::reg {

using base::Decimal;
using storage::DecimalOf;

PageRow PageRow::FromResult(const storage::ResultSet& result, size_t row)
{
    // One index per column list: the pages are read with SELECT *, so a few lists serve every row.
    static std::map<std::string, std::shared_ptr<const Index>> layouts;
    static std::mutex guard;
    PageRow out;
    if (row >= result.rows.size())
        return out;
    // The key joins the column names with the 0x1F unit separator, so lists such as AB,C and A,BC
    // produce different keys.
    std::string key;
    for (const std::string& c : result.columns) {
        key += c;
        key += '\x1f';
    }
    {
        // The mutex guards the cache, which only ever grows. A cached index is never modified
        // afterwards, which is what makes it possible for many rows to share it.
        const std::lock_guard<std::mutex> lock(guard);
        auto& index = layouts[key];
        if (!index) {
            auto built = std::make_shared<Index>();
            for (size_t c = 0; c < result.columns.size(); ++c)
                built->insert(QString::fromStdString(result.columns[c]).toUpper(), int(c));
            index = std::move(built);
        }
        out.index_ = index;
    }
    const auto& values = result.rows[row];
    out.values_.reserve(values.size());
    for (const storage::Value& v : values)
        out.values_.push_back(DecimalOf(v));
    // Resizing to the column count keeps every position in the index inside values_, even when a
    // row holds fewer cells.
    out.values_.resize(result.columns.size());
    return out;
}

int PageRow::find(const QString& column) const
{
    if (!index_)
        return -1;
    // The keys are upper-cased, so this first lookup succeeds only for names already in upper
    // case; any other name costs a toUpper and a second lookup.
    auto it = index_->constFind(column);
    if (it == index_->constEnd()) {
        it = index_->constFind(column.toUpper());
        if (it == index_->constEnd())
            return -1;
    }
    return *it;
}

Decimal PageRow::value(const QString& column) const
{
    const int i = find(column);
    return i < 0 || size_t(i) >= values_.size() ? Decimal() : values_[size_t(i)];
}

void PageRow::set(const QString& column, const Decimal& v)
{
    const int i = find(column);
    if (i >= 0) {
        values_[size_t(i)] = v;
        return;
    }
    // A new column: this row gets an index of its own.
    auto index = index_ ? std::make_shared<Index>(*index_) : std::make_shared<Index>();
    index->insert(column.toUpper(), int(values_.size()));
    values_.push_back(v);
    index_ = std::move(index);
}

PageRow ReadPageRow(storage::Database& db, const char* table, int64_t idgos)
{
    // Only the first row of the result is used. When there is no row, FromResult returns a row
    // without an index, and every column then reads as a default Decimal.
    return PageRow::FromResult(db.query(std::string("SELECT * FROM ") + table + " WHERE IDGOS = ?", {idgos}));
}

} // namespace lirma::reg
