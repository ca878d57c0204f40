// The texts of the village-wide commands and of their dialog TFAddTaxaFixa, each defined here once.
#pragma once

#include <QString>

namespace lirma::reg::village_text {

// --- buttons of the register window ---
inline QString QuantityButton() { return QStringLiteral("Adauga la Alte taxe o cantitate fi&xa"); }
// Qt shows the letter after "&" underlined and uses it as the button's keyboard shortcut, so this
// button answers to Alt+A and the quantity button above to Alt+X; two "&" markers on the same
// letter in one window would make the shortcuts clash.
inline QString LevyButton() { return QStringLiteral("Adauga o taxa la to&ata localitatea"); }

// --- dialog TFAddTaxaFixa ---
inline QString QuantityCaption() { return QStringLiteral("Alte taxe"); }
// The caption and heading depend on the mode: the Quantity texts are shown when the dialog sets a
// quantity, the Levy texts when it adds a levy.
inline QString LevyCaption() { return QStringLiteral("Adauga taxa la toti"); }
inline QString QuantityHeading() { return QStringLiteral("Stabilire cantitate"); }
inline QString LevyHeading() { return QStringLiteral("Definire taxa"); }
inline QString Taxa() { return QStringLiteral("Taxa"); }
inline QString QuantityLabel() { return QStringLiteral("cantitatea"); }
inline QString ValueLabel() { return QStringLiteral("Valoare"); }
inline QString Lei() { return QStringLiteral("lei."); }
inline QString CuCase() { return QStringLiteral("Adauga numai gospodariilor cu case"); }
inline QString PeMp() { return QStringLiteral("Valoarea este per mp constructie"); }
inline QString CuVarsta() { return QStringLiteral("Adauga numai persoanelor nascute in perioada"); }
inline QString CuSex() { return QStringLiteral("Adauga doar persoanelor de sex"); }
inline QString Masculin() { return QStringLiteral("Masculin"); }
inline QString Feminin() { return QStringLiteral("Feminin"); }
inline QString CuMembri() { return QStringLiteral("Pretul este per membru de gospodarie (numai pers.fizice)"); }
inline QString FaraMembri() { return QStringLiteral("Adauga numai gospodariilor fara niciun membru"); }
inline QString DinData() { return QStringLiteral("data adaugarii"); }
inline QString Renunt() { return QStringLiteral("&Renunt"); }
inline QString Adauga() { return QStringLiteral("Adauga"); }

// --- balloons ---
inline QString NoVillage() { return QStringLiteral("Alegeti mai intai o localitate!"); }
// Shown on the Varsta1 field when CheckLevyFilters returns VillageLevyProblem::WrongPeriod.
inline QString WrongPeriod() { return QStringLiteral("Interval ales incorect!"); }
// Shown on the FaraMembri box when both member options are ticked
// (VillageLevyProblem::MembersBoth).
inline QString MembersBoth() { return QStringLiteral("Ori cu membri ori fara membri!!"); }

// --- the quantity command ---
inline QString QuantityTitle() { return QStringLiteral("Adaugare taxa fixa"); }
// The pieces are joined exactly as given. For example, village "Sat", tax "LIN3" and quantity "5"
// give "\rPunem la toata localitatea Sat la taxa LIN3\r cantitatea 5 ?". The text starts with a
// carriage return, and the second line keeps a leading space.
inline QString QuantityQuestion(const QString& village, const QString& tax, const QString& quantity)
{
    return QStringLiteral("\rPunem la toata localitatea ") + village + QStringLiteral(" la taxa ") + tax +
           QStringLiteral("\r") + QStringLiteral(" cantitatea ") + quantity + QStringLiteral(" ?");
}
inline QString QuantityDone() { return QStringLiteral("Taxa a fost stabilita la toata localitatea."); }
// This is the log text for the quantity command. For example, quantity "5", tax "LIN3" and 12 rows
// give "Stabilit cantitatea 5 la LIN3 pentru toata localitatea: 12 roluri".
inline QString QuantityAction(const QString& tax, const QString& quantity, int64_t rows)
{
    return QStringLiteral("Stabilit cantitatea ") + quantity + QStringLiteral(" la ") + tax +
           QStringLiteral(" pentru toata localitatea: ") + QString::number(rows) + QStringLiteral(" roluri");
}

// --- the levy command ---
inline QString LevyTitle() { return QStringLiteral("Adaugare taxa la toti"); }
// This warning belongs to the per-square-metre levy: it is shown because the built areas are not
// available for legal persons.
inline QString SqmWarning()
{
    return QStringLiteral("\rAceasta taxa nu se va aplica la Pers.Juridice\rpentru ca nu avem suprafetele!");
}
inline QString LevyQuestion(const QString& village, const QString& tax, const QString& value)
{
    return QStringLiteral("\rAdaugam la toata localitatea ") + village + QStringLiteral(" taxa ") + tax +
           QStringLiteral("\r") + QStringLiteral(" in valoare de ") + value + QStringLiteral(" lei ?");
}
// The value is inserted as the caller formats it; only the row count is converted here, with
// QString::number.
inline QString LevyDone(const QString& tax, const QString& value, const QString& village, int64_t rows)
{
    return QStringLiteral("Taxa ") + tax + QStringLiteral(", in valoare de ") + value + QStringLiteral(" lei") +
           QStringLiteral("\r") + QStringLiteral("a fost adaugata la toata localitatea ") + village +
           QStringLiteral(",") + QStringLiteral("\r") + QStringLiteral("respectiv la ") + QString::number(rows) +
           QStringLiteral(" roluri.");
}
// This is the log text for the levy command. For example, 3 rows, first 101 and last 103 end in ":
// 3 roluri, IDDAT 101-103". The first and last numbers are printed as given, joined by a hyphen.
inline QString LevyAction(const QString& tax, const QString& value, int64_t rows, int64_t first, int64_t last)
{
    return QStringLiteral("Adaugat taxa ") + tax + QStringLiteral(" (") + value +
           QStringLiteral(" lei) la toata localitatea: ") + QString::number(rows) + QStringLiteral(" roluri, IDDAT ") +
           QString::number(first) + QStringLiteral("-") + QString::number(last);
}
// Progress text shown while the levy rows are being written.
inline QString AddingProgress() { return QStringLiteral("Adaug taxa..."); }

} // namespace lirma::reg::village_text
