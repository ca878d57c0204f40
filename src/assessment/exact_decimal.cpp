/*
 * Exact decimal arithmetic on a 128-bit count of units with a power-of-ten scale, built from
 * base::Decimal and converted back. Every value passes through normalize. That keeps the scale
 * between 0 and kMaxScale with no trailing zero digit, so equal values share one representation.
 * Products and sums check for 128-bit overflow and throw base::DecimalOverflow, and every rounding
 * is half away from zero. Results leave only through rounded, roundedLei or text, each rounding to
 * the places asked.
 */
#include "assessment/exact_decimal.h"

#include <string>

namespace lirma::assessment {

namespace {

using Wide = __int128;

// Far more places than any chain of the building tax needs (about twenty); beyond it the value
// is rounded so that a product never overflows.
constexpr int kMaxScale = 24;

[[noreturn]] void overflow() { throw base::DecimalOverflow("decimal overflow"); }

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// Integer division truncates toward zero; doubling the remainder decides the rounding. For 25/10,
// q is 2 and r is 5, so the result is 3. For -25/10 it is -3. Every caller passes a positive
// divisor.
Wide divideHalfAway(Wide n, Wide d)
{
    Wide q = n / d;
    const Wide r = n % d;
    if (2 * absWide(r) >= d)
        q += n < 0 ? -1 : 1;
    return q;
}

Wide multiply(Wide a, Wide b)
{
    Wide r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

Wide add(Wide a, Wide b)
{
    Wide r;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

} // namespace

ExactDecimal::ExactDecimal(const base::Decimal& d) : units_(d.units()), scale_(base::Decimal::Places) { normalize(); }

ExactDecimal ExactDecimal::fromUnits(__int128 units, int scale)
{
    ExactDecimal e;
    e.units_ = units;
    e.scale_ = scale;
    e.normalize();
    return e;
}

// A negative scale is folded into the units. Trailing zeros are then stripped: 1500 at scale 3
// becomes 15 at scale 1. Rounding above kMaxScale may leave new trailing zeros, hence the second
// normalize.
void ExactDecimal::normalize()
{
    while (scale_ < 0) {
        units_ = multiply(units_, 10);
        ++scale_;
    }
    while (scale_ > 0 && units_ % 10 == 0) {
        units_ /= 10;
        --scale_;
    }
    if (scale_ > kMaxScale) {
        units_ = divideHalfAway(units_, pow10(scale_ - kMaxScale));
        scale_ = kMaxScale;
        normalize();
    }
}

ExactDecimal ExactDecimal::operator*(const ExactDecimal& o) const
{
    // Shed places first when the product would not fit (only far beyond the needs of the tax).
    ExactDecimal a = *this;
    ExactDecimal b = o;
    Wide r;
    // Sheds one digit at a time from the operand with more places. Once both scales reach 0, the
    // multiply below throws instead.
    while (__builtin_mul_overflow(a.units_, b.units_, &r) && (a.scale_ > 0 || b.scale_ > 0)) {
        ExactDecimal& wider = a.scale_ >= b.scale_ ? a : b;
        wider.units_ = divideHalfAway(wider.units_, 10);
        --wider.scale_;
    }
    return fromUnits(multiply(a.units_, b.units_), a.scale_ + b.scale_);
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& o) const
{
    // Both operands are aligned to the larger scale: 1.5 (15, scale 1) plus 0.25 (25, scale 2)
    // gives 150 + 25 = 175 at scale 2.
    const int scale = scale_ > o.scale_ ? scale_ : o.scale_;
    return fromUnits(add(multiply(units_, pow10(scale - scale_)), multiply(o.units_, pow10(scale - o.scale_))), scale);
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal& o) const { return *this + fromUnits(-o.units_, o.scale_); }

int ExactDecimal::compare(const ExactDecimal& o) const
{
    const ExactDecimal d = *this - o;
    // Yields -1, 0 or 1 from the sign of the exact difference.
    return (d.units_ > 0) - (d.units_ < 0);
}

Wide ExactDecimal::unitsAt(int places) const
{
    if (places >= scale_)
        return multiply(units_, pow10(places - scale_));
    return divideHalfAway(units_, pow10(scale_ - places));
}

base::Decimal ExactDecimal::rounded(int places) const
{
    if (places < 0 || places > base::Decimal::Places)
        throw base::DecimalError("unsupported number of decimals");
    const Wide units = multiply(unitsAt(places), pow10(base::Decimal::Places - places));
    // The bound is symmetric, so INT64_MIN itself is refused.
    if (units > INT64_MAX || units < -INT64_MAX)
        overflow();
    return base::Decimal::fromUnits(int64_t(units));
}

int64_t ExactDecimal::roundedLei() const
{
    const Wide lei = unitsAt(0);
    if (lei > base::Decimal::MaxLei || lei < -base::Decimal::MaxLei)
        overflow();
    return int64_t(lei);
}

// For units 5 at 2 places, digits "5" is padded to "005" and becomes "0.05". The sign comes from
// the rounded units, so -0.004 at 2 places prints without a minus.
QString ExactDecimal::text(int places) const
{
    const Wide units = unitsAt(places);
    Wide magnitude = absWide(units);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    if (int(digits.size()) <= places)
        digits.insert(0, size_t(places + 1 - int(digits.size())), '0');
    if (places > 0)
        digits.insert(digits.size() - size_t(places), 1, '.');
    if (units < 0)
        digits.insert(0, 1, '-');
    return QString::fromStdString(digits);
}

} // namespace lirma::assessment
