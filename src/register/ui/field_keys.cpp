/*
 * Selects a list box entry by exact, case-sensitive text, adding unknown non-empty text as a new
 * entry.
 */
#include "register/ui/field_keys.h"

#include <QComboBox>

namespace lirma::reg {

void SelectOrAdd(QComboBox* box, const QString& text)
{
    int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);
        i = box->count() - 1;
    }
    // An empty text that is not found leaves i at -1: an editable box then shows empty edit text,
    // a fixed box loses its selection.
    if (box->isEditable() && i < 0)
        box->setEditText(text);
    else
        box->setCurrentIndex(i);
}

} // namespace lirma::reg
