/*
 * Holds the rules of the line change made in the confirmation dialog. PartsOf copies a receipt
 * line's six parts. ModificationRefusal and then PartsProblem decide whether a change may go
 * ahead. ApplyModification writes the parts onto the line and shifts the line's group in the
 * allocation by the difference. The group is found by its GRUPA name, and only for lines with an
 * empty DENUM.
 */
#include "collections/line_modification.h"

#include "collections/counter_texts.h"

namespace lirma::collections {

LineParts PartsOf(const ReceiptLine& l)
{
    LineParts p;
    p.RESTANTA = l.RESTANTA;
    p.MAJOREST = l.MAJOREST;
    p.DEPOZIT = l.DEPOZIT;
    p.CURENT = l.CURENT;
    p.REDUCERE = l.REDUCERE;
    p.MAJOR = l.MAJOR;
    return p;
}

namespace {

// The group row a line belongs to, or -1.
int groupOf(const ReceiptLine& line, const Allocation& allocation)
{
    // Levy and debit lines carry their justifying document; a debit may bear a group's name.
    if (!line.DENUM.isEmpty())
        return -1;
    // The index is into allocation.groups, and the first group with the same GRUPA wins.
    for (size_t i = 0; i < allocation.groups.size(); ++i)
        if (allocation.groups[i].GRUPA == line.GRUPA)
            return int(i);
    return -1;
}

} // namespace

std::optional<QString> ModificationRefusal(const std::vector<ReceiptLine>& lines, int index,
                                           const Allocation& allocation)
{
    // Checked first, so an empty list or a bad index never reaches the lookups below, which index
    // lines directly.
    if (lines.empty() || index < 0 || index >= int(lines.size()))
        return countertext::NothingToModify();
    if (allocation.kind == OperationKind::PaymentOrder)
        return countertext::OrderNotModified();
    // Both tests must pass: the group name is a yearly tax, and the line has an empty DENUM and a
    // GRUPA found among the allocation's groups.
    if (!IsYearlyTaxGroup(lines[size_t(index)].GRUPA) || groupOf(lines[size_t(index)], allocation) < 0)
        return countertext::ModifyTaxesOnly();
    return std::nullopt;
}

std::optional<QString> PartsProblem(const LineParts& parts, int64_t total)
{
    // The match must be exact, and REDUCERE counts negatively: RESTANTA 100, CURENT 50 and
    // REDUCERE 10 add up to 140.
    if (parts.sum() == total)
        return std::nullopt;
    return countertext::PartsDoNotAddUp(total, parts.sum());
}

void ApplyModification(std::vector<ReceiptLine>& lines, int index, const LineParts& parts, Allocation& allocation)
{
    // at() throws std::out_of_range for an index that ModificationRefusal would have refused.
    ReceiptLine& line = lines.at(size_t(index));
    const LineParts before = PartsOf(line);
    // Only the changes are applied, so earlier set-offs and other lines stay in the group. Raising
    // CURENT from 30 to 50 lowers REST by 20, and a larger DEPOZIT raises DEPOZ. REDUCERE and
    // MAJOR move no group field, and a line with no group changes only itself.
    if (const int i = groupOf(line, allocation); i >= 0) {
        GroupUpdate* g = &allocation.groups[size_t(i)];
        g->REST -= parts.CURENT - before.CURENT;
        g->DATOR -= parts.RESTANTA - before.RESTANTA;
        g->MAJOR -= parts.MAJOREST - before.MAJOREST;
        g->DEPOZ += parts.DEPOZIT - before.DEPOZIT;
    }
    line.RESTANTA = parts.RESTANTA;
    line.MAJOREST = parts.MAJOREST;
    line.DEPOZIT = parts.DEPOZIT;
    line.CURENT = parts.CURENT;
    line.REDUCERE = parts.REDUCERE;
    line.MAJOR = parts.MAJOR;
    // TOTAL is derived from the new parts rather than kept from before.
    line.TOTAL = line.computedTotal();
}

} // namespace lirma::collections
