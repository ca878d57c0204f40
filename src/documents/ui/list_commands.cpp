#include "documents/ui/list_commands.h"

#include "documents/simple_lists.h"
#include "documents/ui/tselsat.h"

namespace lirma::documents {

TSelSat& SelSatDialog()
{
    // Lives for the whole run; never destroyed at exit, when the widgets' application may be gone.
    static TSelSat* dialog = new TSelSat();
    return *dialog;
}

void ListaNumarPersoaneCommand(storage::Database& db, const base::Folders& folders)
{
    TSelSat& dialog = SelSatDialog();
    if (!dialog.Ask(db, QString::fromLatin1(kListaNumarPersoaneTitle)))
        return;
    ListaNumarPersoane(db, folders, dialog.village(), dialog.anyVillage());
}

} // namespace lirma::documents
