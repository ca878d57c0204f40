// The debit and reduction documents ("Borderouri Debite / Scadere") and the asset lists that read the
// same rows: one document, the documents of a period, the documents cumulated per taxpayer, the
// exemptions granted and the land entries and exits.
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

// One line of a debit ("BD") or reduction ("BS") document, from the four sources: the levies entered by
// hand (Datorii TIP "M": RESTINI + SUMA2 debited, REDUC reduced) and Debit.dbf (positive SUMAINI
// debited, negative reduced). `amount` is positive; `signedAmount` keeps the Debit row's sign.
struct DebitDocumentLine {
    int64_t idgos = 0;
    QString kind; // "BD" or "BS"
    int64_t nr = 0;
    QDate day;
    QString group;
    QString categ;       // of a Debit.dbf row; "" for a levy
    bool fromDebit = false;
    int64_t amount = 0;
    int64_t signedAmount = 0;
};
std::vector<DebitDocumentLine> DebitDocumentLines(storage::Database& db);

struct DocumentPeriod {
    QDate from, to;
};

// "Lista borderouri": the document of `kind` and number `nr` within the period, one row per taxpayer
// (by name) and one column per group; amounts without sign. Debit.dbf rows belong to a reduction
// document by their category ("Vanzare", "Reducere"), to a debit document otherwise.
ListOutput ListaBorderouri(core::Session& session, const QString& kind, int64_t nr, const DocumentPeriod& period);
// "Centralizator": every document of the period (the levies' debits and Debit.dbf's signed amounts),
// one row per day and number.
ListOutput CentralizatorBorderouri(core::Session& session, const DocumentPeriod& period);
// "Borderouri cumulate": template "BDBS", all documents, the debits, the reductions.
ListOutput BorderouriCumulate(core::Session& session, const DocumentPeriod& period);
// "Lista Scutiri impozit": template "Scutiri".
ListOutput ListaScutiri(core::Session& session);
// "Terenuri Intrari-Iesiri": template "TE"; the land class of a category name (1 arable, 2 vineyards,
// 3 pastures and hay fields, 4 forests, 5 orchards), 0 for a category the list leaves out.
int LandClass(const QString& denum);
ListOutput TerenuriIntrariIesiri(core::Session& session, const DocumentPeriod& period);

} // namespace lirma::lists
