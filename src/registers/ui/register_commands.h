// The main menu's "Registrul de ROL" and "Registrul Matricol": the ROL dialog, then the register.
#pragma once

#include "registers/matricola.h"
#include "registers/rol_register.h"

namespace lirma::core {
class Session;
}
namespace lirma::cashregister {
class TFAlegeROL;
}

namespace lirma::registers {

// The dialog's choice as a range of taxpayers.
reg::TaxpayerRange RangeOf(const cashregister::TFAlegeROL& dialog);

// "Registrul de ROL > Listare directa" / "> Export in Excel".
void RolRegisterCommand(core::Session& session, RolRegisterOutput output);

// "Registrul Matricol > ...": the dialog with the register's title and checkbox, then the register.
void MatricolaCommand(core::Session& session, MatricolaKind kind);

} // namespace lirma::registers
