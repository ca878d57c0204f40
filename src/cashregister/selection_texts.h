// Captions, field labels and messages of the selection dialogs of the lists, each defined once.
#pragma once

#include <QString>

namespace lirma::cashregister::seltext {

// Shared.
inline QString Cancel() { return QStringLiteral("&Renunt"); }
// Labels of the first and last day of a period.
inline QString StartDate() { return QStringLiteral("Incepand cu data"); }
inline QString EndDate() { return QStringLiteral("terminand cu data"); }
inline QString Village() { return QStringLiteral("Localitatea"); }
inline QString PersonType() { return QStringLiteral("Tip persoana"); }
// "FIZICA" and "JURIDICA" are also the person-type values the lists bind against G.TIP.
// FinesListTitle lower-cases them, so their spelling and case matter.
inline QString Fizica() { return QStringLiteral("FIZICA"); }
inline QString Juridica() { return QStringLiteral("JURIDICA"); }
// ListaAmenziTaxe takes "" for any person type, not this caption.
inline QString AnyPersonType() { return QStringLiteral("* indiferent *"); }
// In Qt button text the ampersand marks the following letter as the keyboard mnemonic.
inline QString AmAles() { return QStringLiteral("&Am ales"); }
// Returned by PeriodProblem when the first day is after the last.
inline QString BadPeriod() { return QStringLiteral("Perioada incorecta!"); }
// Returned by RolRangeProblem when the upper role number is below the lower.
inline QString BadRange() { return QStringLiteral("Interval incorect!"); }
// Returned by AmountBandProblem when the upper amount is below the lower.
inline QString BadAmounts() { return QStringLiteral("Sume incorecte!"); }

// TFAlegePerioada.
inline QString PeriodCaption() { return QStringLiteral("Perioada"); }
inline QString PeriodHeading() { return QStringLiteral("Alegeti perioada"); }
inline QString IncludeTransfers() { return QStringLiteral("Inclusiv platile prin virament"); }
inline QString Listeaza() { return QStringLiteral("Listeaza"); }

// TSelPerPF.
inline QString SelPerPFCaption() { return QStringLiteral("Situatie"); }
inline QString Arata() { return QStringLiteral("Arata"); }

// TFAlegeROL.
inline QString AlegeROLCaption() { return QStringLiteral("Listare"); }
inline QString AlegeROLHeading() { return QStringLiteral("Alegeti ROL-urile"); }
// The leading space is part of the text, so any comparison with it must go through this function.
// In a byte-ordered list, a leading space sorts before letters.
inline QString AllVillages() { return QStringLiteral(" * toate *"); }
inline QString FromRol() { return QStringLiteral("incepand cu numarul de ROL"); }
inline QString ToRol() { return QStringLiteral("pana la numarul de ROL"); }
inline QString AddressOrder() { return QStringLiteral("Ordonare dupa adresa"); }
inline QString CalculationDate() { return QStringLiteral("Data calcularii"); }

// TSelectPer.
inline QString SelectPerCaption() { return QStringLiteral("Rapoarte"); }
// The mnemonic form of Arata.
inline QString ArataAmp() { return QStringLiteral("&Arata"); }
inline QString Operator() { return QStringLiteral("Indicativ operator"); }
inline QString RolFrom() { return QStringLiteral("Numerele de ROL de la"); }
inline QString BalanceDate() { return QStringLiteral("Situatia se va calcula la data de"); }
inline QString StartNumber() { return QStringLiteral("incepand cu nr."); }
inline QString FromDate() { return QStringLiteral("din data"); }
inline QString OnlyDebtsFrom() { return QStringLiteral("Doar cu datorii de la"); }
inline QString UpTo() { return QStringLiteral("pana la"); }
inline QString Lei() { return QStringLiteral("lei."); }
inline QString NoVillageSelected() { return QStringLiteral("Nu aveti nici o localitate selectata!"); }
// Title of the question asked when LongRunQuestionNeeded is true.
inline QString LongRunTitle() { return QStringLiteral("Generare formulare"); }
// "Aceasta operatie poate dura cam " + minutes + " minute." + "\r" + "Continuati ?"
inline QString LongRunText(long long minutes)
{
    // The minutes come from LongRunMinutes, and a carriage return alone separates the two
    // sentences. For example, 2 gives "Aceasta operatie poate dura cam 2 minute." then "Continuati
    // ?".
    return QStringLiteral("Aceasta operatie poate dura cam ") + QString::number(minutes) + QStringLiteral(" minute.") +
           QStringLiteral("\r") + QStringLiteral("Continuati ?");
}

// TAddListDeInc.
inline QString ListDeIncCaption() { return QStringLiteral("Lista de incasat"); }
inline QString ListDeIncHeading() { return QStringLiteral("Alegeti ce includem in lista"); }
// Same text as AnyGroup and the same leading space, but a separate function, so each can change on
// its own.
inline QString AnyVillage() { return QStringLiteral(" * indiferent *"); }
inline QString FizicaTitle() { return QStringLiteral("Fizica"); }
inline QString JuridicaTitle() { return QStringLiteral("Juridica"); }
// The asterisks and spaces are part of these choices, so any comparison must use these functions
// rather than literals.
inline QString AllOperators() { return QStringLiteral("* TOATE *"); }
inline QString NoOperator() { return QStringLiteral("* LIPSA *"); }
inline QString IncludePluses() { return QStringLiteral("Include si plusurile"); }
inline QString IncludeWithoutDebits() { return QStringLiteral("Include si gospodariile fara debite"); }
inline QString OnlyDebtsOf() { return QStringLiteral("Doar datoriile de la"); }
inline QString ArataLista() { return QStringLiteral("Arata Lista"); }
inline QString NoVillageChosen() { return QStringLiteral("Nu ati ales satul!"); }

// TBordSelect.
inline QString BordCaption() { return QStringLiteral("Borderouri"); }
inline QString BordHeading() { return QStringLiteral("Alegeti Borderoul dorit"); }
inline QString BordNumber() { return QStringLiteral("Numar borderou"); }
inline QString BordTotal() { return QStringLiteral("Valoare totala"); }
inline QString BordPeriod() { return QStringLiteral("Perioada de afisat"); }
// AmAles without the mnemonic ampersand.
inline QString AmAlesPlain() { return QStringLiteral("Am ales"); }
inline QString NoBordTitle() { return QStringLiteral("Alegere Borderou"); }
inline QString NoBord() { return QStringLiteral("Nu aveti nici un Borderou introdus!"); }
inline QString NothingToChoose() { return QStringLiteral("Nu aveti ce alege!"); }

// TSelGrupa.
inline QString Group() { return QStringLiteral("Grupa"); }
inline QString OnlyWithBalance() { return QStringLiteral("Doar rolurile cu sold"); }
inline QString Raporteaza() { return QStringLiteral("Raporteaza"); }
inline QString AnalyticCaption() { return QStringLiteral("Situatia analitica"); }
// Same text as AnyVillage and the same leading space.
inline QString AnyGroup() { return QStringLiteral(" * indiferent *"); }

// TAlegeROLF.
inline QString AlegeROLFHeading() { return QStringLiteral("Alegeti un ROL"); }
// Label of the list filled with TaxpayerEntry texts, "name rol.role".
inline QString HolderRol() { return QStringLiteral("Titular / ROL"); }
inline QString NoVillage() { return QStringLiteral("Nu ati ales Localitatea!"); }
inline QString NoHolder() { return QStringLiteral("Nu ati ales Titularul!"); }
inline QString HolderNotFound() { return QStringLiteral("Nu exista Titularul in satul ales!"); }

} // namespace lirma::cashregister::seltext
