// The texts of the taxpayer register: window, dialog, pages and messages, each defined here once.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::reg::text {

// --- window TGospodarii ---
inline QString WindowCaption() { return QStringLiteral("Gospodarii"); }
// Caption and header label of the register window; "ROL:" carries its own colon.
inline QString HeaderRol() { return QStringLiteral("ROL:"); }
// Navigation entries that are not pages.
inline QString NavIdentification() { return QStringLiteral("Identificare gospodarie"); }
// The leading spaces indent these navigation entries beneath the identification entry;
// NavBuildings uses the same indent followed by a dash.
inline QString NavHeading() { return QStringLiteral("   Categorii de taxe"); }
// The buildings page's entry (the page comes with the buildings).
inline QString NavBuildings() { return QStringLiteral("   - cladiri"); }

// --- identification page ---
inline QString Localitatea() { return QStringLiteral("Localitatea"); }
// Labels of the identification page's filter fields and the title of the band over the exemption
// columns.
inline QString NrRolUnic() { return QStringLiteral("Nr.ROL unic"); }
inline QString NumeDenumire() { return QStringLiteral("Nume/Denumire"); }
inline QString ScutiriBand() { return QStringLiteral("Scutiri"); }
// Grid titles in column order (the last five under the band "Scutiri").
inline QStringList GridTitles()
{
    // Thirteen titles. TaxpayerModel::headerData returns these by section number, so their order
    // must match GridColumn. The last five follow the grid order Clad., C. con, T. extr., T.
    // intrv, Auto.
    return {QStringLiteral("Localitatea"), QStringLiteral("ROL"),       QStringLiteral("Nume/Denumire"),
            QStringLiteral("TIP"),         QStringLiteral("Nr. pers."), QStringLiteral("C.N.P. /C.U.I."),
            QStringLiteral("Strada"),      QStringLiteral("Adresa"),    QStringLiteral("Clad."),
            QStringLiteral("C. con"),      QStringLiteral("T. extr."),  QStringLiteral("T. intrv"),
            QStringLiteral("Auto")};
}
// The label before the count of shown rows; the number is not part of the text.
inline QString TotalShown() { return QStringLiteral("Total gospodarii afisate:"); }
inline QString Observatii() { return QStringLiteral("Observatii:"); }
inline QString Mostenitori() { return QStringLiteral("Mostenitori:"); }
inline QString ScutitDeMajorari() { return QStringLiteral("Scutit de majorari"); }
// The & before a letter marks Qt's keyboard mnemonic for the button, so Alt plus A, M or S
// triggers it.
inline QString AddButton() { return QStringLiteral("&Adauga ROL"); }
inline QString ModifyButton() { return QStringLiteral("&Modifica ROL"); }
inline QString DeleteButton() { return QStringLiteral("&Sterge ROL"); }

// --- dialog TAddGosF ---
inline QString AddCaption() { return QStringLiteral("Adaugare gospodarie"); }
inline QString ModifyCaption() { return QStringLiteral("Modificare gospodarie"); }
inline QString CapDeGospodarie() { return QStringLiteral("Cap de gospodarie"); }
inline QString CnpCui() { return QStringLiteral("CNP / CUI"); }
inline QString Strada() { return QStringLiteral("Strada"); }
inline QString Adresa() { return QStringLiteral("Adresa"); }
inline QString NumarDePersoane() { return QStringLiteral("Numar de persoane"); }
inline QString MostenitoriLabel() { return QStringLiteral("Mostenitori"); }
inline QString TipPersoana() { return QStringLiteral("Tip persoana"); }
inline QString FaraMajorari() { return QStringLiteral("Fara majorari"); }
inline QString IndicativOperator() { return QStringLiteral("Indicativ operator"); }
inline QString ObservatiiLabel() { return QStringLiteral("Observatii"); }
inline QString ScutiriPercent() { return QStringLiteral("Scutiri %"); }
// Exemption labels in the order SCCLAD, SCCC, SCTI, SCAUTO, SCTE.
inline QStringList ExemptionLabels()
{
    // These labels are in SCCLAD, SCCC, SCTI, SCAUTO, SCTE order, which differs from the grid's
    // exemption columns, where extravilan land comes before intravilan land.
    return {QStringLiteral("Cladiri, cladiri anexe"), QStringLiteral("Teren curti - constructii"),
            QStringLiteral("Teren intravilan"), QStringLiteral("Mijloace de transport"),
            QStringLiteral("Teren extravilan")};
}
// The exemption percentages offered, held as text: 0, 30, 50 and 100.
inline QStringList ExemptionEntries() { return {"0", "30", "50", "100"}; }
// Choice texts for the person type (physical or legal) and for yes/no fields.
inline QString Fizica() { return QStringLiteral("FIZICA"); }
inline QString Juridica() { return QStringLiteral("JURIDICA"); }
inline QString Da() { return QStringLiteral("DA"); }
inline QString Nu() { return QStringLiteral("NU"); }
// Cancel and save buttons, each with an Alt mnemonic on its first letter.
inline QString Renunt() { return QStringLiteral("&Renunt"); }
inline QString Memoreaza() { return QStringLiteral("&Memoreaza"); }

// --- checks of the dialog ---
inline QString MissingVillage() { return QStringLiteral("Lipseste Localitatea!"); }
inline QString BadRole() { return QStringLiteral("Numar de ROL incorect!"); }
inline QString BadCode() { return QStringLiteral("CNP / CUI incorect!"); }
inline QString MissingName() { return QStringLiteral("Lipseste Capul de gospodarie!"); }
inline QString DuplicateRoleTitle() { return QStringLiteral("Verificare numar de ROL"); }
inline QString DuplicateRoleText()
{
    // Two lines: the unique ROL number already exists, followed by a question whether to continue.
    return QStringLiteral("Numarul unic de ROL exista deja!\rContinuati in halul asta?! ;)");
}
inline QString DuplicateCodeTitle() { return QStringLiteral("Verificare CNP"); }
inline QString DuplicateCodeText(const QString& rol, const QString& name)
{
    // Example: rol "12" and name "N" give "Acest CNP mai exista la ROL 12\rN !\rContinuati
    // memorarea ?", which is three lines: the ROL, the name, and the question.
    return QStringLiteral("Acest CNP mai exista la ROL ") + rol + QStringLiteral("\r") + name + QStringLiteral(" !") +
           QStringLiteral("\r") + QStringLiteral("Continuati memorarea ?");
}

// --- modify and delete ---
inline QString NothingToModify() { return QStringLiteral("Nu aveti ce modifica!"); }
inline QString NothingToDelete() { return QStringLiteral("Nu aveti ce sterge!"); }
inline QString DeleteTitle() { return QStringLiteral("Stergere gospodarie"); }
inline QString DeleteQuestion1(const QString& rol, const QString& village)
{
    // Example: rol "7" and village "V" give "Doriti sa stergeti gospodaria cu \rnr.ROL 7 din V?",
    // with the ROL starting the second line.
    return QStringLiteral("Doriti sa stergeti gospodaria cu \rnr.ROL ") + rol + QStringLiteral(" din ") + village +
           QStringLiteral("?");
}
// Further delete questions with rising warnings about erasing the household's whole history, all
// its receipts and therefore balances and reports.
inline QString DeleteQuestion2() { return QStringLiteral("Stergem toata istoria omului din calculator ?!"); }
inline QString DeleteQuestion3()
{
    return QStringLiteral(
        "\rSe sterg toate chitantele omului de-a lungul vremii !!!\rVa dati seama ca se modifica toate soldurile ?!");
}
inline QString DeleteQuestion4()
{
    return QStringLiteral("Deci va asumati riscul sa schimbati toate rapoartele de pana acum ?!");
}
// Title and text of a message about stepping back from the deletion; DeleteProgress is the text
// shown while the household is being deleted.
inline QString DeleteBackTitle() { return QStringLiteral("Emotii mari"); }
inline QString DeleteBackText() { return QStringLiteral("Bine ati revenit cu picioarele pe pamant !"); }
inline QString DeleteProgress() { return QStringLiteral("Sterg gospodaria..."); }

// --- asset pages ---
inline QString UnsavedTitle() { return QStringLiteral("Date nememorate"); }
// Two lines: the page has unsaved changes, and the user is asked whether to save them.
// CancelChanges and SaveChanges are the labels of the two choices.
inline QString UnsavedText()
{
    return QStringLiteral("Ati facut modificari in pagina si nu le-ati memorat!\rDoriti sa le memorati?");
}
inline QString CancelChanges() { return QStringLiteral("Anuleaza modificarile"); }
inline QString SaveChanges() { return QStringLiteral("Memoreaza modificarile"); }
inline QString LockedTitle() { return QStringLiteral("Modificare matricola"); }
inline QString LockedText()
{
    // Two lines: the change is refused, and the user should tell the network chief or work on
    // something else.
    return QStringLiteral("Nu puteti modifica !\rAnuntati seful de retea sau lucrati la altceva!");
}
// Texts of two value rules: a capacity above 3000 cmc, and not having both a credit and arrears.
inline QString CapacityOver3000() { return QStringLiteral("Capacitatea trebuie sa fie peste 3000 cmc!"); }
inline QString CreditAndArrears() { return QStringLiteral("Nu puteti avea si sold si restanta!"); }
// A page value that its column cannot hold.
inline QString NotANumber() { return QStringLiteral("Valoare incorecta! Introduceti un numar."); }
inline QString NotWhole() { return QStringLiteral("Introduceti un numar intreg!"); }
// Example: TooManyDecimals(2) gives "Cel mult 2 zecimale!".
inline QString TooManyDecimals(int decimals) { return QStringLiteral("Cel mult %1 zecimale!").arg(decimals); }
inline QString Negative() { return QStringLiteral("Valoarea nu poate fi negativa!"); }
inline QString OutOfRange(const QString& max)
{
    // The limit arrives already formatted as text. Example: OutOfRange("100") gives "Valoarea
    // maxima este 100!", and BelowRange works the same way with "minima".
    return QStringLiteral("Valoarea maxima este ") + max + QStringLiteral("!");
}
inline QString BelowRange(const QString& min)
{
    return QStringLiteral("Valoarea minima este ") + min + QStringLiteral("!");
}

} // namespace lirma::reg::text
