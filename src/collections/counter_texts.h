// Texts of the collections window, the confirmation dialog and the line modification dialog,
// each defined once.
#pragma once

#include <QString>

namespace lirma::collections::countertext {

// TGospodarieF
inline QString Caption() { return QStringLiteral("Incasari"); }
// Ends with a colon and a space because the value follows it on the same label.
inline QString Rol() { return QStringLiteral("ROL: "); }
inline QString Localitatea() { return QStringLiteral("Localitatea"); }
inline QString DataCalcularii() { return QStringLiteral("Data calcularii"); }
inline QString CnpCui() { return QStringLiteral("CNP / CUI"); }
inline QString TipPers() { return QStringLiteral("Tip Pers."); }
inline QString Scutiri() { return QStringLiteral("Scutiri (%)"); }
inline QString Cladiri() { return QStringLiteral("Cladiri"); }
inline QString CurtiCon() { return QStringLiteral("Curti-Con."); }
inline QString Auto() { return QStringLiteral("Auto"); }
inline QString TerenIntrav() { return QStringLiteral("Teren intrav."); }
inline QString TerenExtrav() { return QStringLiteral("Teren extrav."); }
inline QString Adresa() { return QStringLiteral("Adresa"); }
inline QString Strada() { return QStringLiteral("Strada"); }
inline QString IndOper() { return QStringLiteral("Ind.Oper.:"); }
inline QString NrPersoane() { return QStringLiteral("Nr.persoane"); }
inline QString Mostenitori() { return QStringLiteral("Mostenitori:"); }
inline QString Observatii() { return QStringLiteral("Observatii"); }
inline QString FaraMajorari() { return QStringLiteral("Fara majorari"); }
inline QString TotalDatorie() { return QStringLiteral("Total datorie"); }
inline QString ValoareChitanta() { return QStringLiteral("Valoare chitanta"); }
// The ampersand marks the Alt mnemonic letter in Qt labels; IstoricChitante and PaginaRol carry
// one the same way.
inline QString Opereaza() { return QStringLiteral("&OPEREAZA"); }
inline QString AdaugaTaxa() { return QStringLiteral("Adauga o taxa/amenda"); }
inline QString IstoricChitante() { return QStringLiteral("&Istoric chitante"); }
inline QString PaginaRol() { return QStringLiteral("Pagina de &ROL"); }

// Grid titles and column titles.
inline QString ImpoziteTitle() { return QStringLiteral(" IMPOZITE"); }
inline QString TaxeTitle() { return QStringLiteral(" TAXE / AMENZI"); }
inline QString DebiteTitle() { return QStringLiteral(" DEBITE IN TIMPUL ANULUI"); }
inline QString DenumireImpozit() { return QStringLiteral("Denumire impozit"); }
inline QString DenumireCreanta() { return QStringLiteral("Denumire creanta"); }
inline QString ValoareInitiala() { return QStringLiteral("Valoare initiala"); }
inline QString RestDePlata() { return QStringLiteral("Rest de plata"); }
// The plural and singular forms are separate texts because different grids use them as column
// titles.
inline QString Ramasite() { return QStringLiteral("Ramasite"); }
inline QString Ramasita() { return QStringLiteral("Ramasita"); }
inline QString Majorari() { return QStringLiteral("Majorari"); }
inline QString Bonificatie() { return QStringLiteral("Bonificatie"); }
inline QString TotalDePlata() { return QStringLiteral("Total de plata"); }
inline QString Achita() { return QStringLiteral("ACHITA"); }
inline QString Explicatii() { return QStringLiteral("Explicatii"); }
inline QString Nr() { return QStringLiteral("Nr."); }
inline QString DinData() { return QStringLiteral("Din data"); }
inline QString Curent() { return QStringLiteral("Curent"); }
inline QString Reducere() { return QStringLiteral("Reducere"); }
inline QString Categoria() { return QStringLiteral("Categoria"); }
inline QString Valoare() { return QStringLiteral("Valoare"); }

// TChitantaF
inline QString Seria() { return QStringLiteral("Seria"); }
// Differs from DinData only in case; it is kept separate so the receipt dialog can change without
// touching the collections window.
inline QString DinDataDoc() { return QStringLiteral("din data"); }
inline QString PayerBox() { return QStringLiteral("ELEMENTE DE IDENTIFICARE A PLATITORULUI"); }
inline QString Titular() { return QStringLiteral("Titular"); }
inline QString NrUnicRol() { return QStringLiteral("Nr.unic ROL"); }
// The dotted form of CnpCui, used in the receipt dialog.
inline QString CnpCuiDoc() { return QStringLiteral("C.N.P./C.U.I."); }
inline QString CinePlateste() { return QStringLiteral("Cine plateste"); }
// Carries a colon because it labels the total; TotalColumn is the column title and has none.
inline QString Total() { return QStringLiteral("TOTAL:"); }
inline QString DenumireaCreantei() { return QStringLiteral("Denumirea creantei"); }
inline QString DocJus() { return QStringLiteral("Doc. jus."); }
inline QString CodClasificare() { return QStringLiteral("Cod clasificare"); }
inline QString Sold() { return QStringLiteral("Sold"); }
inline QString Reduc() { return QStringLiteral("Reduc."); }
inline QString TotalColumn() { return QStringLiteral("TOTAL"); }
// The button label carries the mnemonic, while ModificationTitle holds the same words without it
// as the dialog caption.
inline QString DetaliiModificari() { return QStringLiteral("Detalii / &Modificari"); }
inline QString CoduriClasificare() { return QStringLiteral("Coduri clasificare"); }
inline QString Renunt() { return QStringLiteral("&Renunt"); }
inline QString CheckingDuplicates() { return QStringLiteral("Verific dubluri la chitanta..."); }
inline QString TraceStoring() { return QStringLiteral("Incep sa memorez chitanta..."); }
inline QString TraceStored() { return QStringLiteral("Am operat tot. Arat chitanta, daca e chitanta."); }
// Storing failed with an error of the data folder: nothing was stored.
inline QString StoreFailed(const QString& error)
{
    // The fixed first line is followed by CR LF and the error text exactly as given, so an empty
    // error leaves a trailing line break.
    return QStringLiteral("Chitanta nu a fost memorata!") + QStringLiteral("\r\n") + error;
}

// TFModificare
inline QString ModificationTitle() { return QStringLiteral("Detalii / Modificari"); }
inline QString NothingToModify() { return QStringLiteral("Nu aveti ce modifica!"); }
inline QString ModifyTaxesOnly()
{
    // Joined with CR LF into three lines, and the button name is shown in literal double quotes.
    return QStringLiteral("De aici puteti modifica numai impozitele!") + QStringLiteral("\r\n") +
           QStringLiteral("Pentru alte taxe si amenzi, folositi butonul ") +
           QStringLiteral("\"Modificare taxa / amenda\"") + QStringLiteral("\r\n") +
           QStringLiteral("sau verificati daca ati trecut conturile la impozite !");
}
// The lines of a payment order are the amounts returned as typed: their split is not edited.
inline QString OrderNotModified() { return QStringLiteral("Liniile unui ordin de plata nu se pot modifica!"); }
inline QString PartsDoNotAddUp(qint64 total, qint64 sum)
{
    // Both amounts are written with QString::number, with no digit grouping; for total 150 and sum
    // 140 the numbers appear as 150 and 140.
    return QStringLiteral("Suma totala incasata trebuie sa fie ") + QString::number(total) + QStringLiteral("!") +
           QStringLiteral("\r\n") + QStringLiteral("Acum aveti suma ") + QString::number(sum) +
           QStringLiteral(". Mai studiati problema...");
}
// The part names of the modification dialog are separate from the grid titles even where the words
// match, as Ramasita and Reducere do.
inline QString RamasitaPart() { return QStringLiteral("Ramasita"); }
inline QString MajorarePart() { return QStringLiteral("Majorare"); }
inline QString PlusuriPart() { return QStringLiteral("Plusuri"); }
inline QString CurentePart() { return QStringLiteral("Curente"); }
inline QString ReducerePart() { return QStringLiteral("Reducere"); }
inline QString MajorariPart() { return QStringLiteral("Majorari"); }
// The ampersand makes M the Alt mnemonic of the store button.
inline QString Memoreaza() { return QStringLiteral("&Memoreaza"); }

} // namespace lirma::collections::countertext
