/*
 * Builds the program's date field and removes its step buttons, so dates are typed in.
 */
#include "register/ui/date_field.h"

#include "platform/ui/date_field.h"

namespace lirma::reg {

QDateEdit* MakeDateField(QWidget* parent, const char* name)
{
    ui::DateField* e = ui::MakeDateField(parent, name);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return e;
}

} // namespace lirma::reg
