/*
 * Two menu commands, each of which takes a shared selection dialog and asks it. Only when the
 * dialog answers true does the command run the list with the dialog's answers; otherwise it
 * returns and nothing is produced.
 */
#include "cashregister/ui/list_commands.h"

#include "cashregister/enforcement_list.h"
#include "cashregister/fines_list.h"
#include "cashregister/ui/tselgrupa.h"
#include "cashregister/ui/tselperpf.h"

#include <QDate>

namespace lirma::cashregister {

void SituatiaExecutarilorSiliteCommand(storage::Database& db, const base::Folders& folders, const QString& unitName,
                                       const QDate& today, int fiscalYear)
{
    TSelPerPF& dialog = SelPerPFDialog();
    // Given before Ask, which is where the dialog is shown.
    dialog.setToday(today, fiscalYear);
    if (!dialog.Ask(true))
        return;
    SituatiaExecutarilorSilite(db, folders, unitName, dialog.fromDate(), dialog.toDate(), dialog.personType());
}

void ListaAmenziTaxeCommand(storage::Database& db, const base::Folders& folders, const QDate& today)
{
    TSelGrupa& dialog = SelGrupaDialog();
    if (!dialog.AskFeeGroup(db, QString::fromLatin1(kFinesDialogTitle)))
        return;
    ListaAmenziTaxe(db, folders, dialog.group(), dialog.onlyWithBalance(), dialog.personType(), today);
}

} // namespace lirma::cashregister
