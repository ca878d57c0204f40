// Texts of the payments without debit (TFFaraDebit) and of the debit details (TFDetaliiDebite),
// each defined here once.
#pragma once

#include <QString>

namespace lirma::collections::nodebit_texts {

// Also the title of the refusals that StoreWithoutDebit returns when CheckWithoutDebit finds a
// problem.
inline QString Caption() { return QStringLiteral("Operatiuni fara debit"); }
// The three operation kinds and the three document labels below follow the same order: cash,
// transfer, payment.
inline QString KindCash() { return QStringLiteral("INCASARE NUMERAR"); }
inline QString KindTransfer() { return QStringLiteral("INCASARE PRIN VIRAMENT"); }
inline QString KindPayment() { return QStringLiteral("PLATA"); }
inline QString LabelCash() { return QStringLiteral("Chitanta seria"); }
inline QString LabelTransfer() { return QStringLiteral("Ordin de plata"); }
inline QString LabelPayment() { return QStringLiteral("O.P. seria"); }

// Captions of the form's fields and grid columns, returned exactly as written.
inline QString TipOperatiune() { return QStringLiteral("Tipul operatiunii"); }
inline QString DinData() { return QStringLiteral("din data"); }
inline QString Nr() { return QStringLiteral("Nr."); }
inline QString Titular() { return QStringLiteral("Titular"); }
inline QString Cnp() { return QStringLiteral("C.N.P. / C.F."); }
inline QString Strada() { return QStringLiteral("Strada"); }
inline QString Adresa() { return QStringLiteral("Adresa"); }
inline QString Platitor() { return QStringLiteral("Platitor"); }
inline QString TipPersoana() { return QStringLiteral("Tip persoana"); }
inline QString Fizica() { return QStringLiteral("Fizica"); }
inline QString Juridica() { return QStringLiteral("Juridica"); }
inline QString Selectati() { return QStringLiteral("Selectati ce sa adaugam pe chitanta"); }
inline QString Contul() { return QStringLiteral("Contul"); }
inline QString Detalii() { return QStringLiteral("Detalii"); }
inline QString Suma() { return QStringLiteral("SUMA"); }
// The same word twice, once upper-case and once capitalised, so each place keeps its own spelling.
inline QString SumaGrid() { return QStringLiteral("Suma"); }
inline QString Lei() { return QStringLiteral("LEI"); }
// The leading spaces are part of the caption.
inline QString Continut() { return QStringLiteral("  Continut chitanta"); }
inline QString Total() { return QStringLiteral("TOTAL"); }
inline QString AdaugaBut() { return QStringLiteral("&Adauga pe chitanta"); }
inline QString StergeBut() { return QStringLiteral("&Sterge de pe chitanta"); }
inline QString CoduriBut() { return QStringLiteral("Coduri clasificare"); }
inline QString OpereazaBut() { return QStringLiteral("&Opereaza"); }
inline QString RenuntBut() { return QStringLiteral("&Renunt"); }

// Messages of the checks made before a document is stored.
inline QString NoGroup() { return QStringLiteral("Nu ati ales grupa!"); }
inline QString NoAmount() { return QStringLiteral("Nu ati trecut suma!"); }
inline QString DeleteTitle() { return QStringLiteral("Stergere linie"); }
// Begins with a carriage return, which is part of the message text.
inline QString DeleteQuestion() { return QStringLiteral("\rDoriti sa stergeti linia selectata de pe chitanta?"); }
inline QString NothingOnReceipt() { return QStringLiteral("Nu aveti nimic pe chitanta!"); }
inline QString NoHolder() { return QStringLiteral("Nu ati specificat Titularul!"); }
inline QString BadCode() { return QStringLiteral("C.N.P. incorect!"); }
inline QString NoPayer() { return QStringLiteral("Lipseste numele platitorului!"); }
// A ninth line: the button is disabled, the logic says so too.
inline QString TooManyLines() { return QStringLiteral("Pe chitanta incap cel mult 8 linii!"); }
inline QString OrderTitle() { return QStringLiteral("Ordin de plata"); }
inline QString OrderStored() { return QStringLiteral("Ordinul de plata a fost memorat!"); }
// The activity log's entry of a stored document.
inline QString StoredAction(const QString& document, qint64 number)
{
    // StoreWithoutDebit passes "Chitanta" for cash and the kind's name otherwise, so document
    // "Chitanta" with number 12 gives "Operat fara debit Chitanta nr.12".
    return QStringLiteral("Operat fara debit ") + document + QStringLiteral(" nr.") + QString::number(number);
}

// --- TFDetaliiDebite ---
inline QString DetailsCaption(const QString& name) { return name + QStringLiteral(" - detalii debite"); }
// Texts of the debit details window.
inline QString DetailsButton() { return QStringLiteral("&Detalii debite"); }
inline QString NoDebitButton() { return QStringLiteral("Incasari fara debit"); }
inline QString Inchide() { return QStringLiteral("&Inchide"); }
inline QString FileInaccessible(const QString& path)
{
    // The path goes in as given, and the two sentences are joined by a carriage return.
    return QStringLiteral("Fisierul ") + path + QStringLiteral(" nu poate fi accesat!") + QStringLiteral("\r") +
           QStringLiteral("Restartati calculatorul si mai incercati odata!");
}

} // namespace lirma::collections::nodebit_texts
