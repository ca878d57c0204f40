// The asset tables that hold one row per taxpayer (Pag1, Pag4, Pag5 ... Pag8): a row read as
// numbers by column name. The register owns the tables; the taxes and the lists read them here.
#pragma once

#include "platform/base/decimal.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace lirma::storage {
class Database;
struct ResultSet;
} // namespace lirma::storage

namespace lirma::reg {

// One row of an asset table (Pag1, Pag4 ...) read by column name, without regard to case. Absent
// columns and NULL values read as 0. Rows read from the same column list share one index of their
// names, so reading thousands of rows costs no more than their values.
class PageRow {
public:
    PageRow() = default;
    // The row `row` of a SELECT; an empty result gives a row of zeros.
    static PageRow FromResult(const storage::ResultSet& result, size_t row = 0);

    base::Decimal value(const QString& column) const;
    // Whole numbers (counts, capacities): the fraction dropped.
    int64_t whole(const QString& column) const { return value(column).trunc(); }
    void set(const QString& column, const base::Decimal& v);

private:
    using Index = QHash<QString, int>; // upper-cased column name -> position
    int find(const QString& column) const;

    std::shared_ptr<const Index> index_;
    std::vector<base::Decimal> values_;
};

// The taxpayer's row of `table` ("Pag1" ...); a row of zeros when he has none.
PageRow ReadPageRow(storage::Database& db, const char* table, int64_t idgos);

} // namespace lirma::reg
