// What the program's input fields tell the clerk when they refuse or correct what was typed.
// Each text is defined here once.
#pragma once

#include <QString>

namespace lirma::ui::inputtext {

// An amount field refused `typed` (the whole text as it would have become).
inline QString NotAnAmount(const QString& typed, bool negative)
{
    return QStringLiteral("\"%1\" nu este o suma: scrieti lei intregi, numai cu cifre%2.")
        .arg(typed, negative ? QStringLiteral(" (cu minus in fata pentru o suma negativa)") : QString());
}
// A number field with decimals refused `typed`.
inline QString NotANumber(const QString& typed, int decimals, bool negative)
{
    return QStringLiteral(
               "\"%1\" nu este un numar: scrieti cifre%2 si, pentru zecimale, punctul (cel mult %3 zecimale).")
        .arg(typed, negative ? QStringLiteral(", minus in fata pentru un numar negativ") : QString())
        .arg(decimals);
}
inline QString TooManyDigits(int digits) { return QStringLiteral("Aici incap cel mult %1 cifre.").arg(digits); }

// A text field refused a character the tables cannot hold; `instead` is the plain letter to
// write in its place ("" when there is none).
inline QString CharacterNotHeld(const QString& character, const QString& instead)
{
    QString text = QStringLiteral("Caracterul \"%1\" nu poate fi memorat in tabele (ele folosesc codul Windows-1250).")
                       .arg(character);
    if (!instead.isEmpty())
        text += QStringLiteral(" Scrieti \"%1\" in locul lui.").arg(instead);
    return text;
}

// A date field could not read what was typed.
inline QString NoSuchDate(const QString& typed)
{
    return QStringLiteral(
               "\"%1\" nu este o data: scrieti ziua, luna si anul, de exemplu 31122024, 31.12.2024 sau 31/12/2024.")
        .arg(typed);
}
// A date field put its nearest allowed day in place of the one typed.
inline QString DateAfterLatest(const QString& typed, const QString& latest)
{
    return QStringLiteral("Data %1 este dupa %2, ultima zi care se poate alege aici: s-a pus %2.").arg(typed, latest);
}
inline QString DateBeforeEarliest(const QString& typed, const QString& earliest)
{
    return QStringLiteral("Data %1 este inainte de %2, prima zi care se poate alege aici: s-a pus %2.")
        .arg(typed, earliest);
}

} // namespace lirma::ui::inputtext
