/*
 * Presents the register's visible taxpayers as a read-only Qt table model. The row count and each
 * row come from TaxpayerRegister's visible list, and the columns follow GridColumn. Headers come
 * from text::GridTitles, so the enum and the title list must stay in the same order. refresh tells
 * attached views to discard everything and read again once the register's visible list has
 * changed.
 */
#include "register/taxpayer_model.h"

#include "register/register_texts.h"

namespace lirma::reg {

TaxpayerModel::TaxpayerModel(TaxpayerRegister& reg, QObject* parent) : QAbstractTableModel(parent), reg_(reg) {}

// A single header band titled Scutiri covers the five columns that start at ScClad.
std::vector<core::HeaderBand> TaxpayerModel::Bands() { return {{int(GridColumn::ScClad), 5, text::ScutiriBand()}}; }

void TaxpayerModel::refresh()
{
    // An empty reset is enough because the model keeps no copy of the data; views simply ask for
    // every cell again.
    beginResetModel();
    endResetModel();
}

int TaxpayerModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : reg_.visibleCount(); }

int TaxpayerModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kGridColumnCount; }

QVariant TaxpayerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= reg_.visibleCount())
        return {};
    const GridColumn c = GridColumn(index.column());
    // The number columns are NrPers and every column from ScClad onward, which assumes the
    // exemption columns end the enum. They align right; all other columns align left.
    const bool number = c == GridColumn::NrPers || c >= GridColumn::ScClad;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    const Taxpayer& t = reg_.visible(index.row());
    switch (c) {
    case GridColumn::Satul:
        return t.satul;
    case GridColumn::Rol:
        return t.rol;
    case GridColumn::Numep:
        return t.numep;
    case GridColumn::Tip:
        return t.tip;
    case GridColumn::NrPers:
        return QString::number(t.nrpers);
    case GridColumn::Cnp:
        return t.cnp;
    case GridColumn::Strada:
        return t.strada;
    case GridColumn::Adresa:
        return t.adresa;
    case GridColumn::ScClad:
        return QString::number(t.scclad);
    case GridColumn::ScCC:
        return QString::number(t.sccc);
    case GridColumn::ScTE:
        return QString::number(t.scte);
    case GridColumn::ScTI:
        return QString::number(t.scti);
    case GridColumn::ScAuto:
        return QString::number(t.scauto);
    // Count is the enum's end marker, not a real column, so it shows nothing.
    case GridColumn::Count:
        break;
    }
    return {};
}

QVariant TaxpayerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers exist; a section outside the column count gets an empty
    // value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kGridColumnCount)
        return {};
    return text::GridTitles().at(section);
}

Qt::ItemFlags TaxpayerModel::flags(const QModelIndex& index) const
{
    // Valid cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace lirma::reg
