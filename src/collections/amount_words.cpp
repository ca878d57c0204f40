/*
 * Spells a lei amount in Romanian words run together with no spaces, either from text or from a
 * whole number. The text is split at its first decimal point. The decimals must be digits but are
 * never spelled. The whole part is cut into groups of three digits; spellGroup spells each group,
 * which is then followed by its scale word, and only the final one or two is switched to its
 * masculine form.
 */
#include "collections/amount_words.h"

#include <array>

namespace lirma::collections {

namespace {

// Feminine forms: the scale words that follow are feminine plurals.
const std::array<const char*, 10> Word{"zero", "una", "doua", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua"};

// Indexes the table without a check: every digit reaching here comes from a string already checked
// to hold only 0 to 9.
QString word(int digit) { return QString::fromLatin1(Word[size_t(digit)]); }

QString spellGroup(int h, int t, int u)
{
    QString s;
    if (h == 1)
        s += QStringLiteral("unasuta");
    else if (h > 1)
        s += word(h) + QStringLiteral("sute");

    // Tens and units are read together. 0 adds nothing, so a group of three zeros spells as empty;
    // 11 and 12 have their own forms; 13 to 19 add "sprezece"; and from 20 on, 34 gives
    // "treizecisipatru".
    const int tu = 10 * t + u;
    if (tu >= 1 && tu <= 9)
        s += word(u);
    else if (tu == 10)
        s += QStringLiteral("zece");
    else if (tu == 11)
        s += QStringLiteral("unsprezece");
    else if (tu == 12)
        s += QStringLiteral("doisprezece");
    else if (tu >= 13 && tu <= 19)
        s += word(u) + QStringLiteral("sprezece");
    else if (tu >= 20) {
        s += word(t) + QStringLiteral("zeci");
        if (u != 0)
            s += QStringLiteral("si") + word(u);
    }
    return s;
}

// `digits`: decimal digits only, at least one.
QString spellWhole(QString digits)
{
    // Left-padded to whole groups: "1234" becomes "001234", whose two groups give "unamii" and
    // "douasutetreizecisipatru".
    while (digits.size() % 3 != 0)
        digits.prepend(QLatin1Char('0'));
    const qsizetype n = digits.size() / 3;
    QString result;
    for (qsizetype g = 0; g < n; ++g) {
        const auto d = [&](int k) { return digits[g * 3 + k].unicode() - u'0'; };
        const QString group = spellGroup(d(0), d(1), d(2));
        // A group of three zeros adds neither words nor its scale word, so 1000000 spells
        // "unamilioane".
        if (group.isEmpty())
            continue;
        result += group;
        switch (n - g) { // position counted from the right
        case 2:
            result += QStringLiteral("mii");
            break;
        case 3:
            result += QStringLiteral("milioane");
            break;
        case 4:
            result += QStringLiteral("miliarde");
            break;
        default:
            break; // units, and groups beyond billions, get no scale word
        }
    }
    // Empty only when every group was zero, e.g. "000". Otherwise 21 ends as "douazecisiunu" and 2
    // becomes "doi".
    if (result.isEmpty())
        return QStringLiteral("zero");
    // Masculine form of a final one or two only; unamii, douasute inside stay as they are.
    if (result.endsWith(QLatin1String("una")))
        result.back() = QLatin1Char('u');
    else if (result.size() > 3 && result.endsWith(QLatin1String("doua")))
        result.replace(result.size() - 4, 4, QStringLiteral("doi"));
    return result;
}

} // namespace

QString AmountInWords(QStringView text, QChar thousandsSeparator)
{
    QString t = text.trimmed().toString();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    // A point given as the separator is not removed, so the first point still counts as the
    // decimal point.
    if (thousandsSeparator != QLatin1Char('.'))
        t.remove(thousandsSeparator);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString decimals = point < 0 ? QString() : t.mid(point + 1);

    const auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // Any non-digit, including a second point, or a minus sign with no digits gives an empty
    // string.
    if (!allDigits(whole) || !allDigits(decimals) || (negative && whole.isEmpty() && decimals.isEmpty()))
        return {};
    // An empty whole part, as in ".5", spells as zero.
    const QString words = spellWhole(whole.isEmpty() ? QStringLiteral("0") : whole);
    // -0.5 spells zero lei: there is nothing to put a minus before.
    if (negative && words != QLatin1String("zero"))
        return QStringLiteral("minus") + words;
    return words;
}

QString AmountInWords(int64_t lei) { return AmountInWords(QString::number(lei)); }

} // namespace lirma::collections
