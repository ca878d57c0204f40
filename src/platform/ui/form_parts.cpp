/*
 * Builds the small widgets that forms put together: a gradient heading band holding a bold label,
 * right-aligned labels, and line edits made into number fields through MakeNumberField. It also
 * turns field text into a whole number. Each builder creates its widget under the given parent and
 * returns it.
 */
#include "platform/ui/form_parts.h"

#include "platform/base/decimal.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/number_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lirma::ui {

QWidget* MakeHeadingBand(const QString& text, QWidget* parent, QLabel** label)
{
    auto* band = new ui::GradientPanel(QColor(255, 255, 255), QColor(70, 110, 160), Qt::Horizontal, parent);
    band->setFixedHeight(34);
    auto* l = new QLabel(text, band);
    l->setObjectName("Titlu");
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    // The bold text is one fifth larger than the size the label inherits.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(l);
    // The label pointer is optional; a caller that keeps it can change the band's text later.
    if (label)
        *label = l;
    return band;
}

QLabel* MakeRightLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* MakeWholeField(QWidget* parent, const char* name, int digits, bool negative)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeNumberField(e, ui::NumberFormat{digits, 0, negative});
    return e;
}

QLineEdit* MakeQuantityField(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeNumberField(e, ui::NumberFormat{width, 4, false});
    // This must come after MakeNumberField, which allows width + 5 characters (the digits, the
    // point and four decimals). For example, width 8 gives 13 there, and this line cuts it back to
    // 8.
    e->setMaxLength(width);
    return e;
}

long long WholeOf(const QString& text)
{
    const auto d = base::Decimal::parse(QStringView(text));
    return d ? d->trunc() : 0;
}

} // namespace lirma::ui
