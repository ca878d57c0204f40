// Parts shared by the files of the administrator window (its pages, its lists, opening and saving).
#pragma once

#include "app/tform4.h"

#include "app/dialog_parts.h"
#include "office/startup_sequence.h"
#include "app/taddzonaf.h"
#include "app/tfadduser.h"
#include "app/tform3.h"
#include "core/activity_log.h"
#include "core/admin_texts.h"
#include "core/session.h"
#include "core/current_user.h"
#include "platform/base/edition.h"
#include "platform/registry/registry.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/number_field.h"
#include "platform/ui/text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lirma::app::tform4_parts {

using core::AdminPage;

// Width in pixels given to the number fields of the tax pages.
inline constexpr int kNumberWidth = 72;
// Greys line edits whose readOnly property is true. The selector tests a property, so a later
// change of readOnly needs repolish to show.
inline const char kStyle[] = "QLineEdit[readOnly=\"true\"] { background: #ececec; color: #303030; }";

// A page's index is the integer value of its AdminPage enumerator.
inline int pageIndex(AdminPage page) { return static_cast<int>(page); }

// Makes a table cell the user cannot edit.
inline QStandardItem* item(const QString& text)
{
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    return i;
}

// A read-only table that selects one whole row at a time and hides the row numbers. Row height is
// set to the font height plus 6 pixels.
inline QTableView* makeGrid(QStandardItemModel* model, const QString& name, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->setAlternatingRowColors(true);
    return view;
}

inline QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Qt does not re-evaluate property selectors when a property changes. Each line edit under root is
// therefore unpolished and polished again to pick up the kStyle colours after its readOnly state
// changes.
inline void repolish(QWidget* root)
{
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        e->style()->unpolish(e);
        e->style()->polish(e);
    }
}

} // namespace lirma::app::tform4_parts
