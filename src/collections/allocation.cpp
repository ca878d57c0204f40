/*
 * Splits the amounts typed against a taxpayer's balance into receipt lines and per-row updates.
 * ClassifyAmounts picks the operation kind from the signs of every ACHITAT. AllocatePayment then
 * runs a GroupAllocator over each impozite row, and allocateLevy or allocateDebit over each taxe
 * or debite row with a nonzero amount. All of them append to one shared line vector, and the
 * result is refused unless the line totals equal the receipt value. FinalLines and MergeLines
 * later stamp document, series, number and classification code onto the lines and fold identical
 * lines together.
 */
#include "collections/allocation.h"

#include "collections/collections_texts.h"
#include "collections/penalty.h"
#include "platform/base/dates.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace lirma::collections {

using base::Decimal;

// FinalLines reads these letters back: C becomes a receipt, N a note, and anything else an order.
QString LineType(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Receipt:
        return QStringLiteral("C");
    case OperationKind::PaymentOrder:
        return QStringLiteral("O");
    case OperationKind::CompensationNote:
        return QStringLiteral("N");
    }
    return {};
}

namespace {

QString documentOf(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Receipt:
        return texts::ReceiptDocument();
    case OperationKind::PaymentOrder:
        return texts::OrderDocument();
    case OperationKind::CompensationNote:
        return texts::NoteDocument();
    }
    return {};
}

// q = h / r rounded to the nearest 0.0001, then q x amount in whole lei.
Decimal ratio(int64_t h, int64_t r) { return Decimal(h) / Decimal(r); }
// Worked example: h = 100 and r = 300 give q = 0.3333; applied to amount 200 that is 66.66,
// rounded to 67.
int64_t share(const Decimal& q, int64_t amount) { return (q * Decimal(amount)).roundHalfAway(); }

class GroupAllocator {
public:
    // Copies the row's amounts into working values that allocate consumes. h_ starts as the typed
    // ACHITAT and shrinks as parts of it are assigned.
    GroupAllocator(const ImpoziteRow& row, OperationKind kind, bool debitsTouched, const AllocationOptions& o,
                   std::vector<ReceiptLine>& lines)
        : row_(row), kind_(kind), debitsTouched_(debitsTouched), o_(o), lines_(lines)
    {
        h_ = row.ACHITAT;
        v_ = row.SUMA;
        j_ = row.REST;
        f_ = row.RED1;
        z_ = row.DATOR;
        dp_ = row.DEPOZ;
        k_ = row.MAJOR;
    }

    // The *0 fields carry the row's original values beside the new ones. REDUC passes through
    // unchanged, because f_ only shapes the lines and the REST arithmetic.
    GroupUpdate run()
    {
        allocate();
        GroupUpdate u;
        u.GRUPA = row_.GRUPA;
        u.IDRES = row_.IDRES;
        u.SUMA = v_;
        u.REST = j_;
        u.REDUC = row_.REDUC;
        u.DATOR = z_;
        u.DEPOZ = dp_;
        u.MAJOR = k_;
        u.SUMA0 = row_.SUMA;
        u.REST0 = row_.REST;
        u.REDUC0 = row_.REDUC;
        u.DATOR0 = row_.DATOR;
        u.DEPOZ0 = row_.DEPOZ;
        u.MAJOR0 = row_.MAJOR;
        return u;
    }

private:
    // Carried penalties of a no-penalty taxpayer are neither paid nor changed.
    int64_t carried() const { return o_.noPenalties ? 0 : k_; }

    // Returns a reference into lines_, which the next push_back may invalidate, so each caller
    // finishes with its line before calling line() again.
    ReceiptLine& line()
    {
        ReceiptLine l;
        l.GRUPA = row_.GRUPA;
        l.TIP = LineType(kind_);
        lines_.push_back(l);
        return lines_.back();
    }

    void allocate()
    {
        const bool note = kind_ == OperationKind::CompensationNote;
        // For a positive note amount the discount is recomputed as a percentage of v_ - h_, and
        // only when some debit row was touched. Example: 10 percent, v_ = 500, h_ = 200 gives f_ =
        // 30.
        if (note && h_ > 0)
            f_ =
                debitsTouched_ ? (o_.compensationDiscountPercent * Decimal(v_ - h_) / Decimal(100)).roundHalfAway() : 0;

        // The stored credit is applied before the typed amount, so the amount only meets what the
        // credit left unpaid.
        setOffCredit();

        // While credit remains, the whole amount, positive or negative, moves the credit. Example:
        // dp_ = 50, h_ = -80 gives dp_ = -30, then j_ grows by 30 and dp_ becomes 0.
        if (dp_ > 0 && h_ != 0) {
            line().DEPOZIT = h_;
            dp_ += h_;
            if (dp_ < 0) {
                // More taken out than the credit held: the rest is owed again on the year.
                j_ -= dp_;
                dp_ = 0;
            }
            return;
        }
        if (h_ == 0)
            return;
        // A negative note amount with no credit left is booked as a negative deposit and added
        // back to the year. Example: h_ = -40 raises j_ by 40.
        if (h_ < 0 && note) {
            line().DEPOZIT = h_;
            j_ -= h_;
            dp_ = 0;
            return;
        }
        // Positive amounts, and order amounts of either sign, meet the arrears first.
        if (h_ > 0 || kind_ == OperationKind::PaymentOrder)
            payArrears();
        // currentYear returns false once the amount is used up; only when it returns true does
        // what is left go to the credit.
        if (h_ > 0 && !currentYear())
            return;
        if (h_ > 0) {
            line().DEPOZIT = h_;
            dp_ += h_;
            h_ = 0;
        }
    }

    // The credit pays the arrears first, then the carried penalties, then the year.
    void setOffCredit()
    {
        const int64_t k = carried();
        // Example: dp_ = 100, z_ = 60, k = 30 clears both and leaves dp_ = 10. With dp_ = 70, z_
        // drops to 0, dp_ to 10, and k_ by 10.
        if (dp_ > 0 && z_ + k > 0) {
            if (dp_ >= z_ + k) {
                dp_ -= z_ + k;
                z_ = 0;
                if (!o_.noPenalties)
                    k_ = 0;
            } else {
                const int64_t toArrears = std::clamp<int64_t>(z_, 0, dp_);
                z_ -= toArrears;
                dp_ -= toArrears;
                const int64_t toPenalties = std::clamp<int64_t>(k, 0, dp_);
                k_ -= toPenalties;
                dp_ -= toPenalties;
            }
        }
        if (dp_ > 0 && j_ > 0) {
            // The discount counts when the credit clears the year. Example: j_ = 200, f_ = 20, dp_
            // = 190 gives dp_ = 10 and j_ = 0.
            if (j_ - f_ <= dp_) {
                dp_ -= j_ - f_;
                j_ = 0;
            } else {
                j_ -= dp_;
                dp_ = 0;
            }
        }
    }

    void payArrears()
    {
        const int64_t k = carried();
        // The penalty on the arrears runs from the last day of the previous fiscal year to the
        // operation date.
        const int64_t p =
            z_ > 0 ? ComputePenalty(o_.noPenalties, QDate(o_.fiscalYear - 1, 12, 31), o_.date, z_, o_.fiscalYear) : 0;
        const int64_t r = z_ + k + p;
        if (r <= 0)
            return;
        if (h_ >= r) {
            ReceiptLine& l = line();
            l.RESTANTA = z_;
            l.MAJOREST = k;
            l.MAJOR = p;
            h_ -= r;
            z_ = 0;
            if (!o_.noPenalties)
                k_ = 0;
            return;
        }
        // In a partial payment, the arrears and the carried penalties get the proportional share,
        // and the new penalty takes the remainder. Example: z_ = 200, k = 0, p = 100, h_ = 150
        // gives q = 0.5, restanta 100, major 50.
        const Decimal q = ratio(h_, r);
        int64_t restanta = share(q, z_);
        int64_t majorest = share(q, k);
        int64_t major = h_ - majorest - restanta;
        if (h_ > 0) {
            // The rounded quotient may leave the new penalty outside 0..p: the parts stay within
            // what is due, arrears first.
            if (major > p) {
                int64_t excess = major - p;
                const int64_t a = std::min(excess, z_ - restanta);
                restanta += a;
                excess -= a;
                majorest += std::min(excess, k - majorest);
            } else if (major < 0) {
                int64_t deficit = -major;
                const int64_t b = std::min(deficit, majorest);
                majorest -= b;
                deficit -= b;
                restanta -= std::min(deficit, restanta);
            }
            // Recomputed after the adjustment so the three parts add up exactly to h_.
            major = h_ - majorest - restanta;
        }
        ReceiptLine& l = line();
        l.RESTANTA = restanta;
        l.MAJOREST = majorest;
        l.MAJOR = major;
        z_ -= restanta;
        k_ -= majorest;
        h_ = 0;
    }

    // The current year; false when the row is done (nothing may go to the credit).
    bool currentYear()
    {
        // Nothing is due on the year, so the caller may send the rest to the credit.
        if (j_ <= 0)
            return true;
        const QDate t1 = base::FirstTermDate(o_.fiscalYear);
        const QDate t2 = base::SecondTermDate(o_.fiscalYear);
        const QDate d = o_.date;
        const Instalments parts = SplitInstalments(v_, j_);

        // Up to the first term there is no penalty, and any surplus goes straight to the credit.
        // Example: j_ = 300, f_ = 30, h_ = 400 gives CURENT 300, REDUCERE 30, DEPOZIT 130.
        if (d <= t1) {
            ReceiptLine& l = line();
            if (h_ >= j_ - f_) {
                l.CURENT = j_;
                l.REDUCERE = f_;
                l.DEPOZIT = h_ - j_ + f_;
                dp_ += l.DEPOZIT;
                j_ = 0;
            } else {
                // A partial payment gets no discount.
                l.CURENT = h_;
                j_ -= h_;
            }
            h_ = 0;
            return false;
        }
        if (d <= t2) {
            // Between the terms, only the first instalment's unpaid part bears a penalty, counted
            // from the first term.
            const int64_t p = ComputePenalty(o_.noPenalties, t1, d, parts.unpaid1, o_.fiscalYear);
            const int64_t r = j_ + p;
            ReceiptLine& l = line();
            if (h_ >= r) {
                l.CURENT = j_;
                l.MAJOR = p;
                l.DEPOZIT = h_ - r;
                dp_ += l.DEPOZIT;
                j_ = 0;
            } else {
                const int64_t b = parts.unpaid1 + p;
                // If the amount covers the first instalment and its penalty, the whole penalty is
                // taken (q = 1). Otherwise it is proportional: unpaid1 = 100, p = 10, h_ = 55
                // gives MAJOR 5, CURENT 50.
                const Decimal q = h_ >= b ? Decimal(1) : ratio(h_, b);
                l.MAJOR = share(q, p);
                l.CURENT = h_ - l.MAJOR;
                j_ -= l.CURENT;
            }
            h_ = 0;
            return false;
        }
        // After the second term: the first instalment, then the second.
        if (!instalment(t1, parts.unpaid1))
            return false;
        // No second instalment is outstanding, so true lets the remainder reach the credit.
        if (parts.unpaid2 <= 0)
            return true;
        return instalment(t2, parts.unpaid2);
    }

    // Pays one overdue instalment with its penalty; false when the amount ran out on it.
    bool instalment(const QDate& term, int64_t unpaid)
    {
        const int64_t p = unpaid > 0 ? ComputePenalty(o_.noPenalties, term, o_.date, unpaid, o_.fiscalYear) : 0;
        const int64_t r = unpaid + p;
        if (h_ >= r) {
            if (r != 0) { // nothing was overdue on it: no empty line
                ReceiptLine& l = line();
                l.CURENT = unpaid;
                l.MAJOR = p;
            }
            h_ -= r;
            j_ -= unpaid;
            return true;
        }
        // Worked example for a short amount: p = 10, r = 110, h_ = 55 give q = 0.5, MAJOR 5,
        // CURENT 50.
        const Decimal q = ratio(h_, r);
        ReceiptLine& l = line();
        l.MAJOR = share(q, p);
        l.CURENT = h_ - l.MAJOR;
        j_ -= l.CURENT;
        h_ = 0;
        return false;
    }

    const ImpoziteRow& row_;
    OperationKind kind_;
    bool debitsTouched_;
    const AllocationOptions& o_;
    std::vector<ReceiptLine>& lines_;
    int64_t h_ = 0, v_ = 0, j_ = 0, f_ = 0, z_ = 0, dp_ = 0, k_ = 0;
};

LevyUpdate allocateLevy(const TaxeRow& row, OperationKind kind, std::vector<ReceiptLine>& lines)
{
    const int64_t h = row.ACHITAT;
    int64_t v = row.SUMA;
    int64_t j = row.REST;
    // g is the amount left once REST is covered; its sign chooses the cases below.
    const int64_t g = h - j;
    ReceiptLine l;
    l.GRUPA = row.GRUPA;
    l.DOCJUS = documentOf(kind);
    l.DENUM = row.DOCJUS;
    l.TIP = LineType(kind);
    if (g >= 0) {
        l.RESTANTA = j;
        j = 0;
    }
    // An amount that falls short of REST goes wholly to arrears. A negative one goes to REDUCERE
    // when the row has a reduction, and otherwise to CURENT.
    if (g < 0) {
        if (h >= 0)
            l.RESTANTA = h;
        else if (row.REDUC > 0)
            l.REDUCERE = -h;
        else
            l.CURENT = h;
        // Money moved off an overpaid levy by a compensation note is owed again on the year.
        if (kind == OperationKind::CompensationNote && j <= 0)
            v -= h;
        else
            j -= h;
    }
    // Example: j = 50, v = 100, h = 200 gives g = 150 and e = 50, so the line has RESTANTA 50,
    // CURENT 100, DEPOZIT 50, and v becomes -50.
    if (g > 0) {
        const int64_t e = g - v;
        if (e >= 0) {
            l.CURENT = v;
            l.DEPOZIT = e;
            v = -e; // an overpaid levy keeps a negative SUMA
        } else {
            l.CURENT = g;
            v -= g;
        }
    }
    lines.push_back(l);
    return {row.IDDAT, v, j};
}

DebitUpdate allocateDebit(const DebiteRow& row, OperationKind kind, std::vector<ReceiptLine>& lines)
{
    const int64_t h = row.ACHITAT;
    int64_t j = row.SUMAC;
    const int64_t k = row.MAJOR;
    // g is the amount left after both SUMAC and MAJOR are covered.
    const int64_t g = h - j - k;
    ReceiptLine l;
    l.GRUPA = row.GRUPA;
    l.DOCJUS = documentOf(kind);
    l.DENUM = row.DOCJUS;
    l.TIP = LineType(kind);
    if (h < 0) {
        l.CURENT = h;
        j -= h;
    } else if (g >= 0) {
        l.MAJOR = k;
        l.CURENT = h - k;
        j = -g; // an overpaid debit keeps a negative SUMAC
    } else {
        // Proportional split: h = 60, j = 100, k = 20 gives q = 0.5, CURENT 50, MAJOR 10, and j =
        // 50. The row's MAJOR is not part of the update.
        const Decimal q = ratio(h, j + k);
        l.CURENT = share(q, j);
        l.MAJOR = h - l.CURENT;
        j -= l.CURENT;
    }
    lines.push_back(l);
    return {row.IDDEB, j};
}

} // namespace

std::optional<OperationKind> ClassifyAmounts(const Balance& b, QString* message)
{
    // pos sums the positive amounts and neg sums the sizes of the negative ones.
    int64_t pos = 0, neg = 0;
    const auto add = [&](int64_t h) {
        if (h > 0)
            pos += h;
        else
            neg -= h;
    };
    for (const auto& r : b.impozite)
        add(r.ACHITAT);
    for (const auto& r : b.taxe)
        add(r.ACHITAT);
    for (const auto& r : b.debite)
        add(r.ACHITAT);
    const auto refuse = [&](const QString& text) -> std::optional<OperationKind> {
        if (message)
            *message = text;
        return std::nullopt;
    };
    // Worked cases: +100 and -100 give a note, while +100 and -50 are refused. Only negatives give
    // an order, and only positives a receipt.
    if (pos + neg == 0)
        return refuse(texts::NothingEntered());
    if (pos != 0 && neg != 0)
        return pos == neg ? std::optional(OperationKind::CompensationNote) : refuse(texts::NoteNotBalanced());
    return neg != 0 ? OperationKind::PaymentOrder : OperationKind::Receipt;
}

AllocationResult AllocatePayment(const Balance& balance, const AllocationOptions& options)
{
    AllocationResult result;
    QString message;
    const std::optional<OperationKind> kind = ClassifyAmounts(balance, &message);
    if (!kind) {
        result.message = message;
        result.title = texts::OperationTitle();
        return result;
    }
    const bool debitsTouched =
        std::any_of(balance.debite.begin(), balance.debite.end(), [](const DebiteRow& r) { return r.ACHITAT != 0; });

    Allocation a;
    a.kind = *kind;
    a.value = ReceiptValue(balance);
    // Every impozite row runs even when its ACHITAT is zero, since the stored credit may still
    // settle arrears. Levies and debits run only when touched.
    for (const ImpoziteRow& row : balance.impozite)
        a.groups.push_back(GroupAllocator(row, *kind, debitsTouched, options, a.lines).run());
    for (const TaxeRow& row : balance.taxe)
        if (row.ACHITAT != 0)
            a.levies.push_back(allocateLevy(row, *kind, a.lines));
    for (const DebiteRow& row : balance.debite)
        if (row.ACHITAT != 0)
            a.debits.push_back(allocateDebit(row, *kind, a.lines));
    for (ReceiptLine& l : a.lines)
        l.TOTAL = l.computedTotal();

    // A typed amount may never vanish.
    const int64_t total = LinesTotal(a.lines);
    // Any shortfall, including rounding drift, refuses the whole allocation. result.allocation
    // stays empty and only the message and title are set.
    if (total != a.value) {
        result.message = texts::LinesDoNotAddUp(total, a.value);
        result.title = texts::OperationTitle();
        return result;
    }
    result.allocation = std::move(a);
    return result;
}

std::vector<ReceiptLine> FinalLines(std::vector<ReceiptLine> lines, const QHash<QString, QString>& codes,
                                    const QString& series, int64_t nextReceiptNumber)
{
    // Stable, so lines with equal group, DENUM and TIP keep their allocation order.
    std::stable_sort(lines.begin(), lines.end(), [](const ReceiptLine& x, const ReceiptLine& y) {
        return std::tie(x.GRUPA, x.DENUM, x.TIP) < std::tie(y.GRUPA, y.DENUM, y.TIP);
    });
    for (ReceiptLine& l : lines) {
        // Only receipt lines get a series and the next receipt number; notes and orders get
        // neither.
        if (l.TIP == QLatin1String("C")) {
            l.DOCJUS = texts::ReceiptDocument();
            l.SERIA = series;
            l.NR = nextReceiptNumber;
        } else if (l.TIP == QLatin1String("N")) {
            l.DOCJUS = texts::FinalNoteDocument();
            l.SERIA.clear();
            l.NR = 0;
        } else {
            l.DOCJUS = texts::FinalOrderDocument();
            l.SERIA.clear();
            l.NR = 0;
        }
        // A group with no code gets an empty CODCLAS.
        l.CODCLAS = codes.value(l.GRUPA);
        l.TOTAL = l.computedTotal();
    }
    return lines;
}

std::vector<ReceiptLine> MergeLines(const std::vector<ReceiptLine>& lines)
{
    using Key = std::tuple<QString, QString, QString, int64_t, QString, QString, QString>;
    // The map orders the output by the key tuple, not by input order. Lines that differ in any key
    // field stay separate, and the amounts of lines sharing a key, TOTAL included, are summed.
    std::map<Key, ReceiptLine> merged;
    for (const ReceiptLine& l : lines) {
        const Key key{l.GRUPA, l.DOCJUS, l.SERIA, l.NR, l.DENUM, l.CODCLAS, l.TIP};
        auto [it, inserted] = merged.try_emplace(key, l);
        if (inserted)
            continue;
        ReceiptLine& m = it->second;
        m.RESTANTA += l.RESTANTA;
        m.MAJOREST += l.MAJOREST;
        m.DEPOZIT += l.DEPOZIT;
        m.CURENT += l.CURENT;
        m.MAJOR += l.MAJOR;
        m.REDUCERE += l.REDUCERE;
        m.TOTAL += l.TOTAL;
    }
    std::vector<ReceiptLine> out;
    for (auto& [key, l] : merged)
        out.push_back(l);
    return out;
}

std::optional<QString> NothingToOperate(const std::vector<ReceiptLine>& lines)
{
    // Only the line with the smallest DENUM, then GRUPA, is checked; an empty list or a blank
    // group on that line gives the message.
    const auto first = std::min_element(lines.begin(), lines.end(), [](const ReceiptLine& x, const ReceiptLine& y) {
        return std::tie(x.DENUM, x.GRUPA) < std::tie(y.DENUM, y.GRUPA);
    });
    if (first == lines.end() || first->GRUPA.trimmed().isEmpty())
        return texts::NothingToOperate();
    return std::nullopt;
}

int64_t LinesTotal(const std::vector<ReceiptLine>& lines)
{
    // Sums the stored TOTAL values, so computedTotal must already have filled them.
    int64_t sum = 0;
    for (const ReceiptLine& l : lines)
        sum += l.TOTAL;
    return sum;
}

} // namespace lirma::collections
