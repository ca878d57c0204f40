/*
 * Builds the main window's command table as a flat list of rows, each holding a caption path, a
 * rank gate, an optional action and, for main buttons only, a component name and hint.
 * MainCommands returns the fixed rows in display order. WithTemplateMenu takes that list and
 * splices in one row per template command right after the "Compara Terenurile cu Registrul
 * Agricol" entry. In the fixed table only the exit button and "Contul meu" carry an action.
 */
#include "app/main_commands.h"

#include "documents/ui/template_menu.h"

#include <algorithm>

#include "app/tform3.h"
#include "app/tform5.h"
#include "platform/base/dates.h"

namespace lirma::app {

namespace {

// Builds a main-button row whose path is its single caption, with no separator. The brace order
// follows MainCommand's fields (path, gate, action, name, hint), so enabled keeps its default of
// true.
MainCommand button(const char* name, const char* caption, const char* hint, core::Gate gate, CommandAction action = {})
{
    return {caption, gate, std::move(action), name, hint};
}

// Builds a menu-entry row: the full path goes in path, and name and hint stay empty, which is what
// tells an entry apart from a main button.
MainCommand entry(const QString& path, core::Gate gate, CommandAction action = {})
{
    return {path, gate, std::move(action), {}, {}};
}

} // namespace

// Row order here is display order. The "Pe conturi la" caption takes base::YearStart() at call
// time, so its text depends on when the table is built.
std::vector<MainCommand> MainCommands()
{
    using core::Gate;
    // Both prefixes end in " > ", the same text as kPathSeparator, so appending a caption gives a
    // path in the same form as the k... constants.
    const QString lists = QStringLiteral("Liste si Formulare > ");
    const QString util = QStringLiteral("Utilitare > ");
    // One row per command. Fill in the action when its window arrives.
    return {
        // Main buttons, left to right.
        button("MBut1", kCollectionsCommand, "Incasari taxe si impozite. Vizualizare. Adaugare.", Gate::Everyone),
        button("MButCasa", kCashRegisterCommand, "Registrul de casa pe conturi.", Gate::Everyone),
        button("MButGosp", kRegisterCommand, "Adaugare numere de ROL.", Gate::NotCashier),
        button("MBut2", "Liste si Formulare", "Diverse rapoarte.", Gate::Everyone),
        button("MButAdm", kAdminCommand, "Administrare program.", Gate::AdminAction),
        button("UtilBut", "Utilitare", "Utilitare program.", Gate::Everyone),
        button("ToolButton1", "Iesire", "Inchide programul.", Gate::Everyone, [](TForm3& f) { f.ToolButton1Click(); }),

        // Menu "Utilitare". The template entries go under kTemplateMenuPath, after
        // "Compara Terenurile cu Registrul Agricol".
        entry(kBackupRestore, Gate::NotCashier),
        entry(util + "Preluare date din Registru Agricol 2020-2024", Gate::AdminOnly),
        entry(util + "Compara Terenurile cu Registrul Agricol", Gate::Everyone),
        entry(util + "Contul meu", Gate::Everyone, &ShowContulMeu),
        entry(util + "Verificare baze", Gate::AdminOnly),
        entry(kUtilitiesLogGeneral, Gate::Everyone),
        entry(kUtilitiesLogLocal, Gate::Everyone),

        // Menu "Liste si Formulare".
        entry(kDeclarations, Gate::Everyone),
        entry(lists + "Note de plata > Adaugare Note de plata", Gate::Everyone),
        entry(lists + "Note de plata > Listare Borderou note de plata", Gate::Everyone),
        entry(lists + "Somatii - Titluri executorii > Evidenta centralizata", Gate::Everyone),
        entry(lists + "Somatii - Titluri executorii > F.2201 - ANAF", Gate::Everyone),
        entry(lists + "Somatii - Titluri executorii > Listare Borderou somatii", Gate::Everyone),
        entry(kConfirmations, Gate::Everyone),
        entry(kListExecutariSilite, Gate::Everyone),
        entry(kListAmenziTaxe, Gate::Everyone),
        entry(kRolRegisterPrint, Gate::Everyone),
        entry(kRolRegisterExcel, Gate::Everyone),
        entry(kMatricolaTerenuri, Gate::Everyone),
        entry(kMatricolaCladiri, Gate::Everyone),
        entry(kMatricolaAuto, Gate::Everyone),
        entry(kMatricolaCumulat, Gate::Everyone),
        entry(kMatricolaPsi, Gate::Everyone),
        entry(lists + "Lista cu Ramasite / Plusuri > Lista cu Ramasite", Gate::Everyone),
        entry(lists + "Lista cu Ramasite / Plusuri > Lista cu Plusuri", Gate::Everyone),
        entry(lists + "Lista cu Ramasite / Plusuri > Lista Ramasite - Adresa", Gate::Everyone),
        entry(lists + "Lista de incasat > Detaliata", Gate::Everyone),
        entry(lists + "Lista de incasat > Rezumat", Gate::Everyone),
        entry(lists + "Lista de incasat > Pe conturi la " + base::YearStart(), Gate::Everyone),
        entry(lists + "Lista de incasat > Gradul de colectare impozite", Gate::Everyone),
        entry(lists + "Lista de incasat > Plusuri pe conturi", Gate::Everyone),
        entry(lists + "Borderouri Debite / Scadere > Lista Scutiri impozit", Gate::Everyone),
        entry(lists + "Borderouri Debite / Scadere > Lista borderouri", Gate::Everyone),
        entry(lists + "Borderouri Debite / Scadere > Centralizator", Gate::Everyone),
        entry(lists + "Borderouri Debite / Scadere > Borderouri cumulate", Gate::Everyone),
        entry(lists + "Centralizator compensari", Gate::Everyone),
        entry(lists + "Lista Auto", Gate::Everyone),
        entry(lists + "Alte Centralizatoare > Terenuri Intrari-Iesiri", Gate::Everyone),
        entry(lists + "Alte Centralizatoare > Auto peste 12t pentru C.J.", Gate::Everyone),
        entry(lists + "Alte Centralizatoare > Situatie analitica conturi pe ROL", Gate::Everyone),
        entry(kListFizice, Gate::Everyone),
        entry(kListJuridice, Gate::Everyone),
        entry(kListNumarPersoane, Gate::Everyone),
        entry(lists + "Anexe Curtea de conturi", Gate::Everyone),
        entry(lists + "Rapoarte Control > Registru Partizi > Persoane Fizice", Gate::Everyone),
        entry(lists + "Rapoarte Control > Registru Partizi > Persoane Juridice", Gate::Everyone),
        entry(lists + "Rapoarte Control > Registru Partizi > Cumulat", Gate::Everyone),
        entry(lists + "Rapoarte Control > Cladiri neevaluate > Persoane Fizice", Gate::Everyone),
        entry(lists + "Rapoarte Control > Cladiri neevaluate > Persoane Juridice", Gate::Everyone),
        entry(lists + "XML P2000 - ANAF", Gate::Everyone),
        entry(kCancelledReceipts, Gate::Everyone),
        entry(lists + "Legislatie > Legea 277 / 2015", Gate::Everyone),
        entry(lists + "Legislatie > Adresa M.F.2021 - Reevaluare cladiri PJ", Gate::Everyone),
    };
}

// The list is taken by value and returned changed, so the caller's table is untouched unless it
// moves its own list in.
std::vector<MainCommand> WithTemplateMenu(std::vector<MainCommand> commands, const base::Folders& folders)
{
    // The template menu stands right after "Compara Terenurile cu Registrul Agricol".
    auto at = std::find_if(commands.begin(), commands.end(), [](const MainCommand& c) {
        // Matches by suffix, so the first row whose path ends with this caption wins; in the fixed
        // table that is "Utilitare > Compara Terenurile cu Registrul Agricol".
        return c.path.endsWith(QStringLiteral("Compara Terenurile cu Registrul Agricol"));
    });
    // When no row matches, at stays at end() and the template rows are appended at the very end of
    // the list.
    if (at != commands.end())
        ++at;
    // The new rows are gathered first and inserted in one call, because inserting into commands
    // inside the loop could invalidate the iterator at.
    std::vector<MainCommand> rows;
    for (documents::TemplateCommand& t : documents::TemplateMenuCommands(folders)) {
        // For a template path "Name" this gives "Utilitare > Modele listare - Editare > Name".
        // Every template row is gated Everyone whatever the gate of its parent menu.
        MainCommand row = entry(QString::fromLatin1(kTemplateMenuPath) + kPathSeparator + t.path, core::Gate::Everyone);
        row.enabled = t.enabled;
        // A disabled entry still needs an action to be shown (greyed).
        auto run = t.run;
        // run is captured by copy because t refers into the temporary vector returned by
        // TemplateMenuCommands, which is gone once the loop ends.
        row.action = [run](TForm3&) {
            // An empty run makes the action do nothing instead of calling an empty callable.
            if (run)
                run();
        };
        rows.push_back(std::move(row));
    }
    // The rows keep the order TemplateMenuCommands gave them and land as one block before the row
    // that followed the match.
    commands.insert(at, rows.begin(), rows.end());
    return commands;
}

} // namespace lirma::app
