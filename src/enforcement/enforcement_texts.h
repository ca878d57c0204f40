// The texts the enforcement documents show, each defined once.
#pragma once

namespace lirma::enforcement::texts {

// Payment notices.
inline constexpr char kNoticeWord[] = "Nota de plata";
// Caption and heading of the notices list.
inline constexpr char kNoticesCaption[] = "Note de plata";
inline constexpr char kNoticesHeading[] = "Lista notelor de plata eliberate";
inline constexpr char kNoticeDialogHeading[] = "Date despre Nota de plata";
inline constexpr char kNoticesProgress[] = "Generare Note de plata...";
inline constexpr char kNoTaxpayerTitle[] = "Listare Formular";
// Starts with "\r", as most of the message texts here do.
inline constexpr char kNoTaxpayerText[] = "\rNu exista nici un ROL in conditiile alese!";
// Told when the run ended without a notice (nobody owed anything, or in the band).
inline constexpr char kNoNoticeText[] = "\rNu a fost emisa nici o Nota de plata:\rniciun contribuabil ales nu are de plata!";
// The %1 is a QString::arg-style placeholder for the number of notices produced before the stop.
inline constexpr char kNoticeStoppedText[] = "\rGenerarea a fost oprita dupa %1 note de plata.";
// Refusals for the selection of the notice run: no village, a bad range, or a bad band of sums.
inline constexpr char kNoVillageText[] = "Nu aveti nici o localitate selectata!";
inline constexpr char kBadRangeText[] = "Interval incorect!";
inline constexpr char kBadBandText[] = "Sume incorecte!";
inline constexpr char kLongRunTitle[] = "Generare formulare";

// The number dialog.
inline constexpr char kNumberMissing[] = "Introduceti numarul!";
// Checks of the date entered in the number dialog.
inline constexpr char kFutureDate[] = "Ups! Data din viitor?!";
inline constexpr char kLastYearDate[] = "Data este de anul trecut!";

// Summons.
inline constexpr char kSummonsWord[] = "Somatia";
// Caption and heading of the summons list and of its dialog.
inline constexpr char kSummonsCaption[] = "Somatii/Titluri";
inline constexpr char kSummonsHeading[] = "Lista somatiilor eliberate";
inline constexpr char kSummonsDialogCaption[] = "Somatie/Titlu executoriu";
inline constexpr char kSummonsDialogHeading[] = "Date despre Somatie";
inline constexpr char kSummonsDialogButton[] = "Adauga Somatie";
inline constexpr char kSummonsAddTitle[] = "Adaugare Somatie si Titlu";
inline constexpr char kSummonsTitle[] = "Somatie - Titlu";
inline constexpr char kNoArrearsText[] = "Nu exista restante la acest ROL!";
// The %1 takes the number of lines of the summons, which is set against the limit of 20 written in
// the text.
inline constexpr char kTooManyLinesText[] = "Pe formular incap maxim 20 linii!\rDvs. aveti %1 linii!\rContinuati?";
// Titles and refusals for cancelling and for confirming a summons.
inline constexpr char kCancelTitle[] = "Anulare Somatie";
inline constexpr char kNothingToCancel[] = "Nu aveti ce anula!";
inline constexpr char kNoReason[] = "Lipseste motivul!";
inline constexpr char kConfirmTitle[] = "Confirmare Somatie";
inline constexpr char kChooseSummons[] = "Alegeti mai intai o somatie!";
inline constexpr char kBadConfirmDate[] = "Data Confirmarii este incorecta!";
inline constexpr char kF2201Title[] = "F.2201";
// WriteF2201 hands this text back as its refusal with mid(1), which drops the leading "\r".
inline constexpr char kF2201None[] = "\rNu aveti nicio somatie in perioada aleasa!";
// Prompt for the folder in which the F2201 XML is placed.
inline constexpr char kF2201Folder[] = "Alegeti unde punem XML-ul";
// Shown once the XML has been written.
inline constexpr char kF2201DoneTitle[] = "ANAF F2201";
inline constexpr char kF2201DoneText[] = "\rXML a fost creat!\rIncarcati-l in DuckIntegrator!";

// Garnishments.
inline constexpr char kGarnishmentTitle[] = "Poprire";
inline constexpr char kGarnishmentNoArrears[] = "\rNu exista restante la acest ROL!";
inline constexpr char kNoTitleNumber[] = "Nu ati scris Numarul titlului!";
inline constexpr char kGarnishmentDeleteTitle[] = "Stergere Poprire";
inline constexpr char kGarnishmentDeleteText[] = "\rDoriti sa stergeti Poprirea selectata?";
inline constexpr char kGarnishmentAddLog[] = "Adaugare Poprire";
inline constexpr char kStopCaption[] = "Sistare urmarire";

// Template names in the data folder.
inline constexpr char kNoticeTemplate[] = "NotaPlata";
// File names resolved inside the data folder, as BeginTemplateDocument does with its templateFile.
inline constexpr char kTitleTemplate[] = "Titlu.rtf";
// The bank and employer garnishment templates, matching PopririRow's TIP values "BANCA" and
// "ANGAJATOR".
inline constexpr char kBankTemplate[] = "PopBanca2.rtf";
inline constexpr char kEmployerTemplate[] = "PopAngaj2.rtf";
inline constexpr char kStopTemplate[] = "Sistare.rtf";

} // namespace lirma::enforcement::texts
