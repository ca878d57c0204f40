#include "cashregister/ui/list_commands.h"

#include "cashregister/enforcement_list.h"
#include "cashregister/fines_list.h"
#include "cashregister/ui/tselgrupa.h"
#include "cashregister/ui/tselperpf.h"

#include <QDate>

namespace lirma::cashregister {

void SituatiaExecutarilorSiliteCommand(storage::Database& db, const base::Folders& folders, const QString& unitName)
{
    TSelPerPF& dialog = SelPerPFDialog();
    if (!dialog.Ask(true))
        return;
    SituatiaExecutarilorSilite(db, folders, unitName, dialog.fromDate(), dialog.toDate(), dialog.personType());
}

void ListaAmenziTaxeCommand(storage::Database& db, const base::Folders& folders)
{
    TSelGrupa& dialog = SelGrupaDialog();
    if (!dialog.AskFeeGroup(db, QString::fromLatin1(kFinesDialogTitle)))
        return;
    ListaAmenziTaxe(db, folders, dialog.group(), dialog.onlyWithBalance(), dialog.personType(), QDate::currentDate());
}

} // namespace lirma::cashregister
