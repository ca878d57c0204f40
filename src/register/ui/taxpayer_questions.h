// The questions of the register window around its logic: the checks of the add/modify dialog
// shown as a balloon or asked, and the four questions before a taxpayer is deleted.
#pragma once

#include "register/taxpayer_register.h"

#include <functional>
#include <optional>

class QWidget;

namespace lirma::reg {

// The field a balloon points at (nullptr without a window).
using FieldWidget = std::function<QWidget*(InputField)>;

// TaxpayerRegister::Check, its refusal shown as a balloon on its field and its questions asked in
// order. `focus` receives the field that must take the focus when the check stops. true when
// accepted.
bool ValidateTaxpayer(TaxpayerRegister& reg, TaxpayerInput& input, std::optional<int64_t> editedId,
                      const FieldWidget& widgetOf, InputField* focus = nullptr);

// The four questions of "&Sterge ROL"; true after four DA answers.
bool ConfirmTaxpayerDelete(const Taxpayer& taxpayer);

} // namespace lirma::reg
