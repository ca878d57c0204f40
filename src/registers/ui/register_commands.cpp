/*
 * Runs the menu commands of the ROL register and the Matricola register. Each command shows the
 * shared ROL choice dialog set up for its register. Unless the dialog is cancelled, RangeOf turns
 * the dialog's choice into a TaxpayerRange and the register's runner receives it.
 */
#include "registers/ui/register_commands.h"

#include "registers/register_texts.h"

#include "cashregister/ui/tfalegerol.h"
#include "core/session.h"

namespace lirma::registers {

reg::TaxpayerRange RangeOf(const cashregister::TFAlegeROL& dialog)
{
    reg::TaxpayerRange range;
    range.village = dialog.village();
    range.personType = dialog.personType();
    range.from = dialog.fromRol();
    range.to = dialog.toRol();
    return range;
}

void RolRegisterCommand(core::Session& session, RolRegisterOutput output)
{
    cashregister::TFAlegeROL& dialog = cashregister::AlegeROLDialog();
    cashregister::AlegeROLOptions options;
    options.title = text::RegisterTitle();
    options.personType = true;
    // A cancelled dialog ends the command; the result of RunRolRegister is not used here.
    if (!dialog.Ask(session.database(), options))
        return;
    RunRolRegister(session, RangeOf(dialog), output);
}

void MatricolaCommand(core::Session& session, MatricolaKind kind)
{
    const MatricolaInfo& info = MatricolaInfoOf(kind);
    cashregister::TFAlegeROL& dialog = cashregister::AlegeROLDialog();
    cashregister::AlegeROLOptions options;
    options.title = info.dialogTitle;
    options.checkboxCaption = info.checkbox;
    options.checkbox = true;
    options.personType = true;
    if (!dialog.Ask(session.database(), options))
        return;
    MatricolaChoice choice;
    choice.range = RangeOf(dialog);
    // The checkbox state is read after Ask returns, alongside the range.
    choice.option = dialog.optionChecked();
    RunMatricola(session, kind, choice);
}

} // namespace lirma::registers
