// The per-account register ("Registru Partizi") and the court-of-accounts annexes: per taxpayer and tax
// group what was owed at 1 January, debited and reduced during the year, collected, and what remains
// (the final balance from the same computation as the other lists); Annex 8 lists every collection
// document, Annex 11 the register per taxpayer and account.
#pragma once

#include "lists/list_common.h"

namespace lirma::lists {

enum class RegisterVariant { Natural = 1, Legal = 2, All = 3, Annexes = 4 };

// One row of the register: a taxpayer (a payment without debit: IDGOS -1 and the role written on its
// receipt) and a group.
struct RegisterRow {
    int64_t idgos = 0;
    QString rol, grupa, codcl;
    int64_t LRAVANS = 0, LR = 0, LRMAJ = 0, DEBIT = 0, BD = 0, BS = 0;
    int64_t INCDEB = 0, INCBON = 0, INCLR = 0, INCMAJC = 0, INCMAJLR = 0, INCFD = 0, INCNUM = 0;
    int64_t SOLDDEB = 0, SOLDMAJ = 0, SOLDAVANS = 0, SOLDLR = 0;
};

// The register rows by taxpayer and group (INCBON shown positive, a negative final arrears moved into
// the final credit). The final balances are taken at 31 December of the fiscal year, or today when
// that is earlier.
std::vector<RegisterRow> BuildAccountRegister(core::Session& session, RegisterVariant variant);

// "Registru Partizi": template "Partizi", one row per group and account.
ListOutput RegistruPartizi(core::Session& session, RegisterVariant variant);

// The annex files: tab-separated, Windows-1250, CRLF line ends.
inline constexpr char kAnnexLineEnd[] = "\r\n";
// A field of an annex: tabs and line breaks become spaces.
QString AnnexField(const QString& text);
// An account code of eight characters followed by "XXX" is written as those eight characters.
QString AnnexAccount(const QString& code);
// An amount as "0.00".
QString AnnexAmount(int64_t lei);

struct AnnexFiles {
    QString folder; // "RaportCC_" + year + "_" + today under the chosen folder
    QString annex8, annex11;
    int lines8 = 0, lines11 = 0;
};
inline constexpr char kAnnexTitle[] = "Raport CC";

// Writes "A8_" and "A11_" + year + "_" + C.U.I. + ".tsv" into the report folder under `chosenFolder`.
// When the report folder exists the user is asked whether to replace the annexes in it (only those two
// files are replaced; nothing else in the folder is touched), unless `replace` says so already (the
// command line). nullopt when the user declined or a file could not be written (he was told).
std::optional<AnnexFiles> WriteAnnexes(core::Session& session, const QString& chosenFolder, bool replace = false);

} // namespace lirma::lists
