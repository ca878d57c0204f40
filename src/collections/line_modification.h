// "Detalii / Modificari" of the confirmation dialog: the cashier changes how the total of a
// yearly tax group's line is split. The line takes the new parts and the group's new balance
// moves by the change of its lines, so a credit set off before the lines were made, and the
// other lines of the group, are kept.
#pragma once

#include "collections/allocation.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::collections {

// The six parts of a line as the dialog shows them.
struct LineParts {
    int64_t RESTANTA = 0; // "Ramasita"
    int64_t MAJOREST = 0; // "Majorare"
    int64_t DEPOZIT = 0;  // "Plusuri"
    int64_t CURENT = 0;   // "Curente"
    int64_t REDUCERE = 0; // "Reducere"
    int64_t MAJOR = 0;    // "Majorari"

    int64_t sum() const { return RESTANTA + MAJOREST + DEPOZIT + CURENT + MAJOR - REDUCERE; }
    bool operator==(const LineParts&) const = default;
};

LineParts PartsOf(const ReceiptLine& line);

// Why line `index` cannot be modified (the message, title "Detalii / Modificari"); nullopt
// when it can: it must exist, belong to a payment that is no payment order, and be a line of a
// yearly tax group of the operation (not a levy or a debit).
std::optional<QString> ModificationRefusal(const std::vector<ReceiptLine>& lines, int index,
                                           const Allocation& allocation);

// The message when the parts do not add up to the line's total; nullopt when they do.
std::optional<QString> PartsProblem(const LineParts& parts, int64_t total);

// Puts the parts on line `index` and moves its group's new balance by the change: REST by the
// current amount, DATOR by the arrears, MAJOR by the carried penalties, DEPOZ by the credit.
// Signs are kept. The parts must add up (PartsProblem) and the line be modifiable.
void ApplyModification(std::vector<ReceiptLine>& lines, int index, const LineParts& parts, Allocation& allocation);

} // namespace lirma::collections
