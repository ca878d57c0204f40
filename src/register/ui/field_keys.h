// Helpers of the register's entry fields.
#pragma once

class QComboBox;
class QString;

namespace lirma::reg {

// The text of a list box set to `text`; a text that is not among its entries (imported data)
// is added as an entry first, so that saving keeps it.
void SelectOrAdd(QComboBox* box, const QString& text);

} // namespace lirma::reg
