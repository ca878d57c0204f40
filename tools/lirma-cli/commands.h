#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lirma::core {
class Session;
}

namespace cli {

struct Context {
    std::filesystem::path dataFolder;
    std::string user = "ADMIN";
    int year = 0; // --year: the session's fiscal year (0: the edition's)
    // The program folder of the session ("": the detected one) and whether the session registers
    // its temporary folder for work tables (set before the first session()).
    std::filesystem::path programFolder;
    bool workstation = false;

    Context();
    ~Context();
    // The office session on --data, opened on first use; it writes nothing by being opened.
    lirma::core::Session& session();
    // Acts as a user of the users file: his rank and identification (LEGIT) become the session's
    // user and his administrator values are loaded. Throws when the users file does not know him.
    void actAs(const std::string& name);

private:
    std::unique_ptr<lirma::core::Session> session_;
};

struct Command {
    std::string name;
    bool needsData;
    std::function<int(Context&, const std::vector<std::string>&)> run;
    // For --help: the arguments, and what it does (a line break starts a new help line).
    std::string arguments;
    std::string summary;
    // --help after the command's name goes to the command (which prints its own help).
    bool takesHelp = false;
};

// Each command file adds itself with a static Registrar.
void addCommand(Command c);
const Command* findCommand(const std::string& name);
// Every command, by name.
std::vector<const Command*> allCommands();

struct Registrar {
    explicit Registrar(Command c) { addCommand(std::move(c)); }
};

} // namespace cli
