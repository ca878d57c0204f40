// A date entry as every dialog of the buildings shows it: the program's date field without
// step buttons.
#pragma once

class QDateEdit;
class QWidget;

namespace lirma::reg {

QDateEdit* MakeDateField(QWidget* parent, const char* name);

} // namespace lirma::reg
