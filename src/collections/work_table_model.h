// One grid of the collections window: the rows of a balance work table read through the
// storage layer, the amount typed in its "ACHITA" column written back to the table at once.
#pragma once

#include "platform/storage/storage.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lirma::collections {

struct GridColumn {
    std::string field; // column of the work table
    QString title;
    int widthChars = 8; // the grid's initial width of the column, in characters
};

class WorkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `idField` keys the rows (IDRES, IDDAT, IDDEB); the amount column is ACHITAT.
    WorkTableModel(storage::Database& db, std::string idField, std::vector<GridColumn> columns,
                   QObject* parent = nullptr);

    // The work table shown ("" shows nothing); the rows are read again.
    void setTable(const std::string& table);
    void reload();
    const std::string& table() const { return table_; }
    const std::vector<GridColumn>& columns() const { return columns_; }

    // The amount typed goes through this rule before it is saved; nullopt cancels the edit.
    using AmountRule = std::function<std::optional<int64_t>(int row, int64_t typed)>;
    void setAmountRule(AmountRule rule) { rule_ = std::move(rule); }
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }

    // The column of ACHITAT, of a field, and a row's value of a field (0 / "" when absent).
    int amountColumn() const;
    int columnOf(const std::string& field) const;
    int64_t number(int row, const std::string& field) const;
    QString text(int row, const std::string& field) const;
    int64_t id(int row) const { return number(row, idField_); }

    // Saves an amount through the rule (double-click, typing). False when the edit was cancelled.
    bool saveAmount(int row, int64_t typed);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // An amount was saved in the work table.
    void amountSaved();

private:
    storage::Database& db_;
    std::string idField_;
    std::vector<GridColumn> columns_;
    std::vector<std::string> fields_; // every field read: the columns, the id, ACHITAT
    std::string table_;
    storage::ResultSet rows_;
    AmountRule rule_;
    bool editable_ = true;
};

} // namespace lirma::collections
