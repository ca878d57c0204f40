// What the cash register window and its operation dialog show the user, each text defined once.
#pragma once

#include <QString>

namespace lirma::cashregister::texts {

// The window caption; RegisterTitle, a different text, is the title of the message Open shows when
// no work file can be made.
inline QString WindowTitle() { return QStringLiteral("Registrul de casa"); }
inline QString RegisterTitle() { return QStringLiteral("Registru de Casa"); }
// "Fisierul " + path + " este blocat de Windows!\rInchideti programul si dati un restart!"
inline QString WorkFileLocked(const QString& path)
{
    // The "\r" puts the message on two lines. Open passes the RegCasa0 path of the temporary
    // folder.
    return QStringLiteral("Fisierul ") + path + QStringLiteral(" este blocat de Windows!") + QStringLiteral("\r") +
           QStringLiteral("Inchideti programul si dati un restart!");
}
// Shown on the progress while Open builds the work table.
inline QString Summarizing() { return QStringLiteral("Centralizez chitantele..."); }
// Written as DOCJUS on every summary line. Explanations reads RegCasa, so this text is never
// offered as an explanation.
inline QString DailySummary() { return QStringLiteral("Centralizator zilnic"); }
// The first entry of Operators, leading space included.
inline QString AnyOperator() { return QStringLiteral(" * indiferent *"); }

inline QString PreviousBalance() { return QStringLiteral("Sold precedent : "); }
inline QString CarryForward() { return QStringLiteral("De reportat : "); }
inline QString TotalReceived() { return QStringLiteral("Total incasat"); }
inline QString TotalPaid() { return QStringLiteral("Total platit"); }

// Captions of the window.
inline QString DinData() { return QStringLiteral("Din data"); }
inline QString Operator() { return QStringLiteral("Operator"); }
inline QString ListRegisterButton() { return QStringLiteral("Listeaza Registru de casa"); }
inline QString ServiceNoteButton() { return QStringLiteral("Nota de serviciu"); }
inline QString ArrearsButton() { return QStringLiteral("Incasari Ramasite"); }
inline QString AddButton() { return QStringLiteral("Adauga incasare/plata"); }
inline QString ModifyButton() { return QStringLiteral("Modifica incasare/plata"); }
inline QString DeleteButton() { return QStringLiteral("Sterge incasare/plata"); }
inline QString PaymentsButton() { return QStringLiteral("Lista plati"); }
inline QString SummariesGroup() { return QStringLiteral("  Centralizatoare  "); }
inline QString SummaryAccountNames() { return QStringLiteral("Incasari - Denumire Cont"); }
inline QString SummaryAccountNumbers() { return QStringLiteral("Chitante - Numar Cont"); }
inline QString SummaryCollector() { return QStringLiteral("Chitante - Incasator"); }
inline QString SummaryAccountsCollectors() { return QStringLiteral("Conturi - Incasatori total"); }
inline QString SummaryAccountsTotals() { return QStringLiteral("Conturi - Totaluri"); }
// Grid titles.
inline QString ColumnNr() { return QStringLiteral("Nr. act."); }
inline QString ColumnExplanation() { return QStringLiteral("Explicatii"); }
inline QString ColumnPaid() { return QStringLiteral("Platit"); }
inline QString ColumnReceived() { return QStringLiteral("Incasat"); }
inline QString ColumnOperator() { return QStringLiteral("Operator"); }

// The operation dialog.
inline QString AddOperTitle() { return QStringLiteral("Adaugare operatiune"); }
inline QString AddOperHeading() { return QStringLiteral("Adaugare Operatiune"); }
inline QString ModifyOperHeading() { return QStringLiteral("Modificare Operatiune"); }
inline QString NumarAct() { return QStringLiteral("Numar act"); }
inline QString DinDataLower() { return QStringLiteral("din data"); }
inline QString Explicatii() { return QStringLiteral("Explicatii"); }
inline QString TipulOperatiunii() { return QStringLiteral("Tipul operatiunii"); }
inline QString SumaLei() { return QStringLiteral("Suma (lei)"); }
inline QString Incasare() { return QStringLiteral("INCASARE"); }
inline QString Plata() { return QStringLiteral("PLATA"); }
inline QString Memoreaza() { return QStringLiteral("&Memoreaza"); }
inline QString Renunt() { return QStringLiteral("&Renunt"); }
// Returned by CheckOperation when the cleaned DOCJUS is empty.
inline QString NoExplanation() { return QStringLiteral("Lipseste Documentul justificativ!"); }
// Returned for an amount of 0 or below.
inline QString NoAmount() { return QStringLiteral("Lipseste Suma!"); }
// RegCasa.dbf holds 8 digits.
inline QString AmountTooLarge() { return QStringLiteral("Suma poate avea cel mult 8 cifre!"); }

// Refusals of modify and delete.
inline QString NotForYou() { return QStringLiteral("Nu aveti ce cauta aici!"); }
// ModifyRefusal gives this when the day shows no line.
inline QString NothingToModify() { return QStringLiteral("Nu aveti ce modifica!"); }
inline QString OnlyTypedOperations()
{
    // ModifyRefusal gives this when the selected line is a daily summary.
    return QStringLiteral("Nu puteti modifica decat operatiunile introduse manual!");
}
// DeleteRefusal gives this when the day shows no line.
inline QString NothingToDelete() { return QStringLiteral("Nu aveti ce sterge!"); }
// DeleteRefusal gives this for a summary line.
inline QString CannotDeleteLine() { return QStringLiteral("Nu puteti sterge linia selectata!"); }
inline QString DeleteTitle() { return QStringLiteral("Stergere Operatiune"); }
inline QString DeleteQuestion(const QString& docjus)
{
    // The DOCJUS of the line is placed between the two fixed parts, followed by a space and a
    // question mark.
    return QStringLiteral("Stergem operatiunea ") + docjus + QStringLiteral(" ?");
}
inline QString ChooseOperator() { return QStringLiteral("Alegeti un operator!"); }

// Template markers and names.
inline QString UatPrefix() { return QStringLiteral("U.A.T. "); }

} // namespace lirma::cashregister::texts
