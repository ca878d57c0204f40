/*
 * Presents a vector of log entries as a flat, read-only table. setEntries replaces the whole
 * vector inside a model reset, and data() maps each column enum to one field of the entry; only
 * the date is reformatted. Column titles come from logtext, and Bands groups the date and time
 * columns under one shared title for a banded header.
 */
#include "core/log_table_model.h"

#include "platform/base/dates.h"

namespace lirma::core {

LogTableModel::LogTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The band starts at ColDate and spans two columns, so it covers ColDate and ColTime; reordering
// the enum would move it.
std::vector<HeaderBand> LogTableModel::Bands() { return {{ColDate, 2, logtext::DateTimeBand()}}; }

void LogTableModel::setEntries(std::vector<LogEntry> entries)
{
    // The reset brackets the swap so attached views drop their old rows before entries_ changes.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

// A valid parent gets zero rows, which keeps the model flat with no children.
int LogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index that points past the current entries.
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return {};
    // Only the display role carries text; every other role gets an empty variant.
    if (role != Qt::DisplayRole)
        return {};
    const LogEntry& e = entries_[size_t(index.row())];
    switch (index.column()) {
    case ColDate:
        return base::FormatDate(e.date);
    case ColTime:
        return e.time;
    case ColUser:
        return e.user;
    case ColRol:
        return e.rol;
    case ColAction:
        return e.action;
    default:
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QStringList titles = logtext::ColumnTitles();
    if (section < 0 || section >= titles.size())
        return {};
    return titles[section];
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace lirma::core
