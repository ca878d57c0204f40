// Texts of the receipt history, the cancellation and the cancelled-documents list, each defined once.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::collections::canceltext {

// The mark of a cancelled document (PLATNUME) and the role logged for documents without debit.
inline QString CancelledMark() { return QStringLiteral("ANULAT"); }
// Cancel logs this role in place of ROL for documents whose IDANUL is -1.
inline QString NoDebitRole() { return QStringLiteral("FARA"); }

// Refusals and questions of "Anuleaza chitanta".
inline QString OtherCashierTitle() { return QStringLiteral("Anulare Chitanta"); }
// Cancel returns this both for a cashier acting on another cashier's document and for an actor of
// unknown rank.
inline QString OtherCashier() { return QStringLiteral("Nu puteti anula chitanta altuia!"); }
// Also the title of Cancel's not-found, year-locked, already-cancelled and missing-snapshot
// refusals.
inline QString ConfirmTitle() { return QStringLiteral("Anulare chitanta"); }
inline QString Confirm() { return QStringLiteral("\rAnulati chitanta selectata ?"); }
inline QString LastOnlyTitle() { return QStringLiteral("Anulare"); }
// Returned when the taxpayer has a later document, by IDANUL then IDCHIT, that is not cancelled.
inline QString LastOnly() { return QStringLiteral("Nu puteti anula decat ultima chitanta!"); }
// Shown while the lines are copied to ChitAnul; RestoreProgress follows while the snapshot rows
// are moved back.
inline QString CopyProgress() { return QStringLiteral("Anulez chitanta..."); }
inline QString RestoreProgress() { return QStringLiteral("Refac situatia..."); }
// Returned only by a completed Cancel; Modify and DeleteCancelled succeed with empty texts.
inline QString DoneTitle() { return QStringLiteral("Anulare operatiune"); }
inline QString Done() { return QStringLiteral("Operatiunea a fost anulata!"); }
inline QString AlreadyCancelled() { return QStringLiteral("Chitanta este deja anulata!"); }
// A document with debit whose before-payment state is gone: marking it cancelled would leave the
// balances paid while the receipt says otherwise.
inline QString SnapshotsMissing()
{
    // Cancel refuses with this before any write, so the document remains as it was.
    return QStringLiteral("\rNu mai exista situatia de dinaintea acestei chitante!") + QStringLiteral("\r") +
           QStringLiteral("Chitanta nu a fost anulata. Anuntati administratorul.");
}
inline QString YearLocked(int year)
{
    // Shared by Cancel and CheckModify; the year filled in is the fiscal year the cancellation
    // object was built for.
    return QStringLiteral("\rAnul %1 este blocat de administrator!").arg(year) + QStringLiteral("\r") +
           QStringLiteral("Nu puteti anula sau modifica chitantele lui.");
}
// The document identifier fills %1, for example 57 gives "Nu exista chitanta cu IDCHIT 57!".
inline QString NotFound(qint64 idchit) { return QStringLiteral("Nu exista chitanta cu IDCHIT %1!").arg(idchit); }
inline QString LogAction(const QString& seria, qint64 nr, const QString& date, const QString& payer)
{
    // With series "AB", number 12, date text D and payer P this reads "Anulat Chitanta AB nr.12 /
    // D - P".
    return QStringLiteral("Anulat Chitanta ") + seria + QStringLiteral(" nr.") + QString::number(nr) +
           QStringLiteral(" / ") + date + QStringLiteral(" - ") + payer;
}

// "Modifica chitanta" and "Sterge chitanta".
inline QString ModifyTitle() { return QStringLiteral("Modificare"); }
// Returned by CheckModify for every rank other than Admin and Operator.
inline QString ModifyNotAllowed() { return QStringLiteral("Nu aveti dreptul sa modificati chitanta!"); }
// Checked last by CheckModify, after the rank and the year lock.
inline QString ModifyCancelled() { return QStringLiteral("Chitanta anulata nu se mai poate modifica!"); }
inline QString DeleteTitle() { return QStringLiteral("Stergere Chitanta anulata"); }
inline QString DeleteQuestion() { return QStringLiteral("Stergeti chitanta anulata?"); }
// DeleteCancelled checks the rank before whether the document is cancelled.
inline QString DeleteAdminOnly() { return QStringLiteral("Doar administratorul poate sterge o chitanta anulata!"); }
// Also returned when, under the write lock, the document no longer exists.
inline QString DeleteNotCancelled() { return QStringLiteral("Se poate sterge doar o chitanta anulata!"); }

// The history window.
inline QString HistorySuffix() { return QStringLiteral(" - Istoric chitante."); }
inline QString NoDebitHistoryTitle() { return QStringLiteral("FARA DEBIT - Istoric chitante."); }
inline QString DocumentsBand() { return QStringLiteral("  Chitante taiate"); }
inline QString ContentBand() { return QStringLiteral("  Continut chitanta"); }
inline QStringList DocumentColumns()
{
    return {QStringLiteral("TIP"),  QStringLiteral("Seria"),    QStringLiteral("Nr."),   QStringLiteral("Din data"),
            QStringLiteral("Suma"), QStringLiteral("Platitor"), QStringLiteral("Casier")};
}
inline QStringList ContentColumns()
{
    return {QStringLiteral("Grupa"),    QStringLiteral("Rest."),  QStringLiteral("Penal. rest."),
            QStringLiteral("Avans"),    QStringLiteral("Curent"), QStringLiteral("Penalit."),
            QStringLiteral("Reducere"), QStringLiteral("Suma")};
}
inline QString PayerFilter() { return QStringLiteral("Platitor"); }
inline QString CashierFilter() { return QStringLiteral("Casier"); }
inline QString Any() { return QStringLiteral("* indiferent *"); }
inline QString ModifyButton() { return QStringLiteral("Modifica chitanta"); }
inline QString CancelButton() { return QStringLiteral("Anuleaza chitanta"); }
inline QString PrintButton() { return QStringLiteral("Listeaza chitanta"); }
inline QString DeleteButton() { return QStringLiteral("Sterge chitanta"); }
inline QString CloseButton() { return QStringLiteral("&Inchide"); }

// TFModiChit.
inline QString DateField() { return QStringLiteral("Din data de"); }
inline QString SeriesField() { return QStringLiteral("Seria"); }
inline QString NumberField() { return QStringLiteral("Numarul"); }
inline QString ModifyConfirm() { return QStringLiteral("Modifica"); }
inline QString ModifyClose() { return QStringLiteral("Inchide"); }

// The cancelled-documents window and its printout.
inline QString CancelledCaption() { return QStringLiteral("Chitante anulate"); }
inline QString NoneCancelled() { return QStringLiteral("Nu exista chitante anulate!"); }
inline QString NothingToList() { return QStringLiteral("Nu aveti ce lista!"); }
inline QString ListButton() { return QStringLiteral("&Listeaza"); }
inline QStringList CancelledColumns()
{
    // Six headers, as many as the CancelledDocument fields other than IDCHIT and DATAI.
    return {QStringLiteral("Document justificativ"),
            QStringLiteral("Localitatea"),
            QStringLiteral("ROL"),
            QStringLiteral("Suma"),
            QStringLiteral("Titular"),
            QStringLiteral("Casier")};
}
inline QStringList CancelledLineColumns()
{
    // Eight headers, as many as CancelledLine has fields, with "Majorari" appearing twice.
    return {QStringLiteral("Grupa"),  QStringLiteral("Ramasita"), QStringLiteral("Majorari"), QStringLiteral("Plus"),
            QStringLiteral("Curent"), QStringLiteral("Majorari"), QStringLiteral("Reducere"), QStringLiteral("Suma")};
}
inline QString TownHall() { return QStringLiteral("Primaria "); }
inline QString PrintTotal() { return QStringLiteral("Total"); }
// The page number fills %1.
inline QString PrintPage() { return QStringLiteral("Pagina %1"); }

} // namespace lirma::collections::canceltext
