// The texts of the debit receipt confirmations: register, add dialog, number dialog, messages.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::certificates::text {

// --- the main menu and the register TConfDeb ---
inline QString ConfirmationsMenu() { return QStringLiteral("Confirmare de primire debite"); }
inline QString ConfirmationsCaption() { return QStringLiteral("Confirmare Debite"); }
inline QString ConfirmationsHeading() { return QStringLiteral("Lista Confirmarilor de primire a debitelor"); }
inline QStringList ConfirmationGridTitles()
{
    return {QStringLiteral("Numarul"),     QStringLiteral("Din data"),         QStringLiteral("Suma"),
            QStringLiteral("Numarul"),     QStringLiteral("Din data"),         QStringLiteral("ROL"),
            QStringLiteral("Numele si prenumele"), QStringLiteral("Localitatea"), QStringLiteral("Strada"),
            QStringLiteral("Adresa"),      QStringLiteral("Nume si prenume"), QStringLiteral("Localitatea"),
            QStringLiteral("Adresa"),      QStringLiteral("Cod"),             QStringLiteral("Natura"),
            QStringLiteral("Numarul"),     QStringLiteral("Din data")};
}
inline QString SearchBy() { return QStringLiteral("Cautare dupa"); }
inline QString SearchRol() { return QStringLiteral("ROL"); }
inline QString SearchName() { return QStringLiteral("Nume si prenume"); }
inline QString AddConfirmationButton() { return QStringLiteral("&Adauga Confirmare"); }
inline QString DeleteConfirmationButton() { return QStringLiteral("&Sterge Confirmare"); }
inline QString PrintConfirmationButton() { return QStringLiteral("&Listeaza Confirmare"); }
inline QString CloseButton() { return QStringLiteral("&Inchide"); }

// --- the add dialog ---
inline QString AddConfirmationCaption() { return QStringLiteral("Adaugare Confirmare de primire debit"); }
inline QString ChooseRol() { return QStringLiteral("Alegeti un ROL"); }
inline QString AccountMarkPF() { return QStringLiteral("  >> PF >>  "); }
inline QString AccountMarkPJ() { return QStringLiteral("  >> PJ >>  "); }
inline QString ChangeNumberButton() { return QStringLiteral("Modifica numarul Confirmarii."); }
inline QString NoVillage() { return QStringLiteral("Nu ati ales Localitatea!"); }
inline QString NoHolder() { return QStringLiteral("Nu ati ales Titularul!"); }
inline QString NoAmount() { return QStringLiteral("Mai trebuie si-o suma pe aici..."); }
inline QString WrongDispatchList() { return QStringLiteral("Numar borderou incorect!"); }
inline QString WrongLetter() { return QStringLiteral("Numar adresa inaintata incorect!"); }
inline QString NoSender() { return QStringLiteral("Lipseste Nume destinatar!"); }
inline QString HolderNotInVillage() { return QStringLiteral("Nu exista Titularul in satul ales!"); }

// --- "Stabileste numarul Confirmarii" ---
inline QString NumberCaption() { return QStringLiteral("Stabileste numarul Confirmarii"); }
inline QString NumberLabel() { return QStringLiteral("Numarul Confirmarii"); }
inline QString NumberLabel2() { return QStringLiteral("de primire a debitelor"); }
inline QString WrongConfirmationNumber() { return QStringLiteral("Numar de Confirmare Debit incorect!"); }

// --- deleting and printing ---
inline QString DeleteConfirmationTitle() { return QStringLiteral("Stergere Confirmare"); }
inline QString OnlyLastConfirmation() { return QStringLiteral("Nu puteti sterge decat ultima Confirmare !"); }
inline QString DeleteConfirmationQuestion(const QString& number, const QString& date)
{
    return QStringLiteral("Doriti sa stergeti Confirmarea nr.") + number + QStringLiteral(" / ") + date +
           QStringLiteral(" ?");
}
inline QString PrintConfirmationTitle() { return QStringLiteral("Listare Confirmare de primire a debitelor"); }
inline QString MissingConfirmationTemplate()
{
    return QStringLiteral("Fisierul \\DATA\\ConfirmareD.rtf nu exista!\rActualizati programul!");
}

} // namespace lirma::certificates::text
