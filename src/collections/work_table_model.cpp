/*
 * Shows the rows of one database table in a Qt grid and writes the amount typed in the ACHITAT
 * column straight back to that table. The constructor fixes the fields to read: the grid's
 * columns, plus the id field and ACHITAT. setTable and reload fill the `rows_` cache with one
 * SELECT ordered by the id. data formats each cell from the cache. setData parses the typed text
 * and hands it to saveAmount, which applies the optional rule, runs an UPDATE, then patches the
 * cached cell instead of reading the table again. Signals tell the view and other listeners that
 * the amount changed.
 */
#include "collections/work_table_model.h"

#include "platform/base/dates.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace lirma::collections {

namespace {

// The only field the grid lets the user edit, and the one saveAmount writes.
const std::string kAmount = "ACHITAT";

// Fields shown as dates. Those in isTextField are shown as text, and every other field is shown as
// an integer.
bool isDateField(const std::string& f) { return f == "DINDATA" || f == "PENDATA"; }
bool isTextField(const std::string& f) { return f == "GRUPA" || f == "DOCJUS" || f == "CATEG" || f == "DENUM"; }

} // namespace

WorkTableModel::WorkTableModel(storage::Database& db, std::string idField, std::vector<GridColumn> columns,
                               QObject* parent)
    : QAbstractTableModel(parent), db_(db), idField_(std::move(idField)), columns_(std::move(columns))
{
    // Every grid column is read, in grid order.
    for (const GridColumn& c : columns_)
        fields_.push_back(c.field);
    // The id and ACHITAT are added only when no grid column already holds them, so the SELECT
    // names each field once and id() and saveAmount find them even when they are not shown. With
    // columns DENUM and ACHITAT and id IDRES, the list becomes DENUM, ACHITAT, IDRES.
    for (const std::string& f : {idField_, kAmount})
        if (std::find(fields_.begin(), fields_.end(), f) == fields_.end())
            fields_.push_back(f);
}

void WorkTableModel::setTable(const std::string& table)
{
    table_ = table;
    reload();
}

void WorkTableModel::reload()
{
    // The reset brackets the whole swap, so the view drops every index it held into the old rows.
    beginResetModel();
    rows_ = {};
    // With no table set, the cache stays empty and the grid shows no rows.
    if (!table_.empty()) {
        std::string list;
        for (const std::string& f : fields_)
            list += (list.empty() ? "" : ", ") + f;
        // Ordering by the id keeps the row order stable between reloads. Row numbers of the view
        // index `rows_` directly.
        rows_ = db_.query("SELECT " + list + " FROM " + table_ + " ORDER BY " + idField_);
    }
    endResetModel();
}

int WorkTableModel::amountColumn() const { return columnOf(kAmount); }

int WorkTableModel::columnOf(const std::string& field) const
{
    // Searches the grid columns, not `fields_`, so a field that is read but not shown gives -1.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return int(i);
    return -1;
}

int64_t WorkTableModel::number(int row, const std::string& field) const
{
    // A row out of range, or a field that was not read, gives 0 instead of failing.
    if (row < 0 || size_t(row) >= rows_.size() || rows_.column(field) < 0)
        return 0;
    return rows_.at(size_t(row), field).toInt();
}

QString WorkTableModel::text(int row, const std::string& field) const
{
    if (row < 0 || size_t(row) >= rows_.size() || rows_.column(field) < 0)
        return {};
    return QString::fromStdString(rows_.at(size_t(row), field).toText());
}

bool WorkTableModel::saveAmount(int row, int64_t typed)
{
    if (!editable_ || row < 0 || size_t(row) >= rows_.size())
        return false;
    // Without a rule the typed value is saved as it is. A rule may change the value or return
    // nullopt, which leaves both the table and the cache untouched.
    std::optional<int64_t> value = rule_ ? rule_(row, typed) : std::optional<int64_t>(typed);
    if (!value)
        return false;
    // The cached cell is changed only after exec returns, so the cache follows what the database
    // accepted.
    db_.exec("UPDATE " + table_ + " SET " + kAmount + " = ? WHERE " + idField_ + " = ?", {*value, id(row)});
    // `rows_.column(kAmount)` is never -1 here, because the constructor always reads ACHITAT.
    rows_.rows[size_t(row)][size_t(rows_.column(kAmount))] = storage::Value(*value);
    const int c = amountColumn();
    // dataChanged is sent only when ACHITAT is a grid column. amountSaved is sent either way.
    if (c >= 0)
        emit dataChanged(index(row, c), index(row, c));
    emit amountSaved();
    return true;
}

// A flat table: any valid parent has no children.
int WorkTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int WorkTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant WorkTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.column()) >= columns_.size())
        return {};
    const std::string& field = columns_[size_t(index.column())].field;
    const bool amount = field == kAmount;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString t = text(index.row(), field);
        // Dates are read as ISO text and shown in the display format.
        if (isDateField(field))
            return base::FormatDate(base::ParseIsoDate(t));
        if (isTextField(field))
            return t;
        // Numbers go through number(), so a field that was not read shows "0".
        return QString::number(number(index.row(), field));
    }
    case Qt::TextAlignmentRole:
        // Text is left-aligned and numbers are right-aligned.
        return isTextField(field) ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                  : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        if (amount)
            return QBrush(QColor(255, 250, 205));
        return {};
    case Qt::FontRole:
        // The editable ACHITAT column and DEPLATA are drawn in bold.
        if (amount || field == "DEPLATA") {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

bool WorkTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edits of the ACHITAT column are accepted. A grid without that column accepts none,
    // since amountColumn() is -1.
    if (role != Qt::EditRole || !index.isValid() || index.column() != amountColumn())
        return false;
    bool ok = false;
    // The text is trimmed first, so " 150 " gives 150. "12.5" or an empty text fails to parse and
    // nothing is saved.
    const qlonglong typed = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    return saveAmount(index.row(), typed);
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[size_t(section)].title;
    if (role == Qt::FontRole && columns_[size_t(section)].field == kAmount) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

Qt::ItemFlags WorkTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the ACHITAT cell becomes editable, and only while setEditable(true) is in force.
    if (editable_ && index.isValid() && index.column() == amountColumn())
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace lirma::collections
