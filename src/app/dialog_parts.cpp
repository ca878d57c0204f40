/*
 * Builds a title band: a horizontal blue gradient panel holding one bold white label, kept left by
 * a trailing stretch. The label's point size comes from the caller, and the label is handed back
 * through the optional out-pointer.
 */
#include "app/dialog_parts.h"

#include "platform/ui/gradient_panel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace lirma::app {

QWidget* MakeTitleBand(const QString& text, QWidget* parent, QLabel** label, int pointSize)
{
    auto* band = new ui::GradientPanel(QColor(0x1f, 0x4e, 0x8c), QColor(0x9c, 0xbd, 0xe8), Qt::Horizontal, parent);
    auto* l = new QLabel(text, band);
    l->setObjectName("Titlu");
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(pointSize);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(l);
    layout->addStretch(1);
    if (label)
        *label = l;
    return band;
}

} // namespace lirma::app
