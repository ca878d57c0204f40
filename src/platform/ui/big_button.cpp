/*
 * Sets up a bold auto-raised tool button with a 32-pixel icon above its caption, or the caption
 * alone when the icon is null, at least 96×64.
 */
#include "platform/ui/big_button.h"

namespace lirma::ui {

BigButton::BigButton(const QString& caption, const QIcon& icon, QWidget* parent) : QToolButton(parent)
{
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setMinimumSize(96, 64);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

} // namespace lirma::ui
