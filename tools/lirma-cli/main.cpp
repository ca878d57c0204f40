// lirma-cli: the system's own logic on a data folder, without a display.
// Prints plain text (rows tab-separated), exits 0 on success, 1 with a one-line error.
#include "commands.h"

#include "platform/storage/io_counters.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Generated from the command table, so that a new command is never missing from it.
void usage(std::ostream& out)
{
    out << "usage: lirma-cli --data DIR [--user NAME] [--year Y] COMMAND [ARGS]\n"
           "commands:\n";
    constexpr size_t column = 32;
    for (const cli::Command* c : cli::allCommands()) {
        std::string head = "  " + c->name + (c->arguments.empty() ? "" : " " + c->arguments);
        std::istringstream lines(c->summary);
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            if (first && head.size() + 2 <= column)
                out << head << std::string(column - head.size(), ' ') << line << "\n";
            else if (first)
                out << head << "\n" << std::string(column, ' ') << line << "\n";
            else
                out << std::string(column, ' ') << line << "\n";
            first = false;
        }
        if (first)
            out << head << "\n";
    }
}

} // namespace

namespace {

// LIRMA_IO_REPORT=FILE: the bytes the run read from and wrote to the data folder are written to
// FILE at its end (the total, then one line per file), for the benchmarks that run the command line.
struct IoReport {
    ~IoReport()
    {
        const char* file = std::getenv("LIRMA_IO_REPORT");
        if (!file || !*file)
            return;
        const lirma::storage::FileIo total = lirma::storage::IoTotal();
        std::ofstream out(file);
        out << "read " << total.bytesRead << " written " << total.bytesWritten << "\n";
        for (const auto& [name, io] : lirma::storage::IoByFile())
            out << name << "\t" << io.bytesRead << "\t" << io.bytesWritten << "\n";
    }
};

// Whether a --help seen now belongs to the command already named (which prints its own help).
bool commandTakesHelp(const std::vector<std::string>& rest)
{
    const cli::Command* cmd = rest.empty() ? nullptr : cli::findCommand(rest.front());
    return cmd && cmd->takesHelp;
}

} // namespace

int main(int argc, char** argv)
{
    const IoReport ioReport;
    cli::Context ctx;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            ctx.dataFolder = argv[++i];
        else if (a == "--user" && i + 1 < argc)
            ctx.user = argv[++i];
        else if (a == "--year" && i + 1 < argc) {
            const std::string y = argv[++i];
            char* end = nullptr;
            const long year = std::strtol(y.c_str(), &end, 10);
            if (y.empty() || *end != '\0' || year < 1990 || year > 2100) {
                std::cerr << "lirma-cli: --year expects a year, not '" << y << "'\n";
                return 1;
            }
            ctx.year = int(year);
        }
        else if ((a == "--help" || a == "-h") && !commandTakesHelp(rest)) {
            usage(std::cout);
            return 0;
        } else
            rest.push_back(a);
    }
    if (rest.empty()) {
        usage(std::cerr);
        return 1;
    }
    std::string command = rest.front();
    rest.erase(rest.begin());
    const cli::Command* cmd = cli::findCommand(command);
    if (!cmd) {
        std::cerr << "lirma-cli: unknown command '" << command << "'\n";
        return 1;
    }
    // A command's own help needs no data folder.
    const bool ownHelp = cmd->takesHelp && !rest.empty() && (rest.front() == "--help" || rest.front() == "-h");
    if (cmd->needsData && ctx.dataFolder.empty() && !ownHelp) {
        std::cerr << "lirma-cli: --data DIR is required\n";
        return 1;
    }
    try {
        return cmd->run(ctx, rest);
    } catch (const std::exception& e) {
        std::string msg = e.what();
        for (auto& c : msg)
            if (c == '\n' || c == '\r')
                c = ' ';
        std::cerr << "lirma-cli: " << msg << "\n";
        return 1;
    }
}
