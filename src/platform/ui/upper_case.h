// Input fields whose text is kept upper case as the user types (names, passwords, codes).
#pragma once

#include "platform/ui/text_field.h"

class QLineEdit;

namespace lirma::ui {

// Turns whatever is typed or pasted into upper case; refuses, with a balloon, what the tables
// cannot hold.
class UpperCaseValidator : public TextValidator {
    Q_OBJECT
public:
    explicit UpperCaseValidator(QObject* parent = nullptr) : TextValidator(true, parent) {}
};

// Makes the field upper case, at most maxLength characters, masked with "*" when asked.
void MakeUpperCaseField(QLineEdit* field, int maxLength, bool masked = false);

} // namespace lirma::ui
