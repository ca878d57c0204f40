/*
 * Shows the register's taxpayer check and the delete confirmation to the user through the
 * interaction service. The check either refuses, with a balloon on the field, or asks its
 * questions one at a time. Only an all-DA run accepts.
 */
#include "register/ui/taxpayer_questions.h"

#include "platform/interaction/interaction.h"
#include "register/register_texts.h"

namespace lirma::reg {

bool ValidateTaxpayer(TaxpayerRegister& reg, TaxpayerInput& input, std::optional<int64_t> editedId,
                      const FieldWidget& widgetOf, InputField* focus)
{
    // editedId tells the register whether the check is for a new taxpayer or a stored one, by its
    // id; the input may be cleaned in place.
    const TaxpayerCheck check = reg.Check(input, editedId);
    if (check.refusal) {
        // Without a widget lookup, the balloon has no field to point at.
        ui::ShowProblem(check.refusal->message, widgetOf ? widgetOf(check.refusal->field) : nullptr);
        if (focus)
            *focus = check.refusal->field;
        return false;
    }
    // The questions are asked in the register's order; the first answer other than DA stops the
    // loop and names that question's field for the focus.
    for (const TaxpayerCheck::Question& q : check.questions) {
        if (ui::ShowMessage(q.title, q.text, ui::BtnDa | ui::BtnNu, ui::KindAtentie) != ui::ReplyDa) {
            if (focus)
                *focus = q.field;
            return false;
        }
    }
    return true;
}

bool ConfirmTaxpayerDelete(const Taxpayer& t)
{
    const int yesNo = ui::BtnDa | ui::BtnNu;
    if (ui::ShowMessage(text::DeleteTitle(), text::DeleteQuestion1(t.rol, t.satul), yesNo, ui::KindConfirmare) !=
        ui::ReplyDa)
        return false;
    if (ui::ShowMessage(text::DeleteTitle(), text::DeleteQuestion2(), yesNo, ui::KindAtentie) != ui::ReplyDa)
        return false;
    if (ui::ShowMessage(text::DeleteTitle(), text::DeleteQuestion3(), yesNo, ui::KindAtentie) != ui::ReplyDa)
        return false;
    // Only a refusal at the fourth and last question adds a note; refusals at the first three
    // return silently.
    if (ui::ShowMessage(text::DeleteTitle(), text::DeleteQuestion4(), yesNo, ui::KindAtentie) != ui::ReplyDa) {
        ui::ShowMessage(text::DeleteBackTitle(), text::DeleteBackText(), ui::BtnOk, ui::KindInformatie);
        return false;
    }
    return true;
}

} // namespace lirma::reg
