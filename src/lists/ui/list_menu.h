// The main-menu entries of the arrears and collection lists: each asks its choices in a selection
// dialog (TFAlegeROL, TAddListDeInc, TSelGrupa) and runs its list.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::lists {

struct ListMenuCommand {
    QString path; // under "Liste si Formulare > "
    std::function<void()> run;
};

// The entries, each taking the session when it runs.
std::vector<ListMenuCommand> ListMenuCommands(const std::function<core::Session&()>& session);

} // namespace lirma::lists
