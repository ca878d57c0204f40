// The main-menu entries of the arrears and collection lists: each asks its choices in a selection
// dialog (TFAlegeROL, TAddListDeInc, TSelGrupa) and runs its list.
#pragma once

#include <QString>

#include <functional>
#include <map>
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

// The cash register's summary buttons by caption: each asks the period (TFAlegePerioada, with the
// transfer option where it is offered) and produces its summary for the operator chosen in the register.
std::map<QString, std::function<void(const QString&)>>
CashRegisterSummaries(const std::function<core::Session&()>& session);

} // namespace lirma::lists
