// The texts of the tax declarations: the menu entry, the selection dialog TSelROL and its messages.
#pragma once

#include <QString>

namespace lirma::certificates::text {

// The menu entry and the caption share one text; the caption titles every message MakeDeclarations
// shows.
inline QString DeclarationsMenu() { return QStringLiteral("Declaratii de impunere"); }
inline QString DeclarationsCaption() { return QStringLiteral("Declaratii de impunere"); }
inline QString DeclarationsHeading() { return QStringLiteral("Alegeti ROL-urile"); }
inline QString AnyVillage() { return QStringLiteral(" * indiferent *"); }
inline QString FromRol() { return QStringLiteral("incepand cu numarul de ROL"); }
inline QString ToRol() { return QStringLiteral("pana la numarul de ROL"); }
inline QString PersonType() { return QStringLiteral("Tip persoana"); }
inline QString ByAddress() { return QStringLiteral("Ordonare dupa adresa"); }
inline QString FirstNumber() { return QStringLiteral("Numerotare acte incepand cu"); }
// CheckSelection returns WrongInterval for a set upper ROL below the lower one, and WrongNumber
// for a first act number that is not positive.
inline QString WrongInterval() { return QStringLiteral("Interval incorect!"); }
inline QString WrongNumber() { return QStringLiteral("Numar incorect!"); }
// The leading "\r" starts the message on a new line. It is shown both when no taxpayer matches and
// when none of them owes anything.
inline QString NoRol() { return QStringLiteral("\rNu exista niciun ROL in conditiile alese!"); }
inline QString Making() { return QStringLiteral("Creez declaratiile..."); }
// Appended to a group's name when DeclarationLines splits an amount above 50, giving labels such
// as "GROUP - rata I" and "GROUP - rata II".
inline QString FirstInstalment() { return QStringLiteral(" - rata I"); }
inline QString SecondInstalment() { return QStringLiteral(" - rata II"); }

} // namespace lirma::certificates::text
