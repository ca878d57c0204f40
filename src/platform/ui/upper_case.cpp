/*
 * Sets up a line edit as an upper-case field: a length cap, a validator owned by the field, and
 * optional masking.
 */
#include "platform/ui/upper_case.h"

#include <QLineEdit>

namespace lirma::ui {

void MakeUpperCaseField(QLineEdit* field, int maxLength, bool masked)
{
    field->setMaxLength(maxLength);
    field->setValidator(new UpperCaseValidator(field));
    if (masked) {
        field->setEchoMode(QLineEdit::Password);
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    }
}

} // namespace lirma::ui
