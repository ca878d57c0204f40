// rolpage: a taxpayer's ROL page, line by line, and as PDF.
#include "commands.h"
#include "painting.h"

#include "core/session.h"
#include "db/settings.h"
#include "registers/rol_page.h"
#include "registers/rol_page_output.h"

#include <QString>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using namespace lirma;

// Reads the taxpayer's ROL page for the session's fiscal year and today, and prints every line
// that is not a spacer. When `--pdf` is given, it also writes the printed page.
int runRolPage(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    QString pdf;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("rolpage: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("rolpage: --idgos must be a whole number");
        } else if (a == "--pdf") {
            pdf = value;
        } else {
            throw std::runtime_error("rolpage: unknown argument " + a);
        }
    }
    if (!idgos)
        throw std::runtime_error("rolpage: --idgos N is required");

    core::Session& session = ctx.session();
    // An empty result means there is no taxpayer with that IDGOS, and the command stops with an
    // error.
    const auto page = registers::ReadRolPage(session.database(), *idgos, session.fiscalYear(), session.today());
    if (!page)
        throw std::runtime_error("rolpage: no taxpayer with IDGOS " + std::to_string(*idgos));

    std::cout << registers::RolLineColumns().join(QLatin1Char('\t')).toStdString() << "\n";
    // Spacer lines are left out of the text output only. The PDF is made from the whole page.
    for (const registers::RolLine& line : page->lines)
        if (!line.spacer())
            std::cout << registers::RolLineCells(line).join(QLatin1Char('\t')).toStdString() << "\n";

    // The painting environment is obtained only when a PDF is asked for. Holding it in `gui` keeps
    // it alive until the function returns, so it outlives the writePdf call.
    const auto gui = pdf.isEmpty() ? nullptr : cli::GuiForPainting();
    if (!pdf.isEmpty() && !report::Document(registers::RolPageReport(*page)).writePdf(pdf))
        throw std::runtime_error("rolpage: cannot write " + pdf.toStdString());
    return 0;
}

cli::Registrar rolPageCommand({"rolpage", true, runRolPage, "--idgos N [--pdf FILE]",
                               "a taxpayer's ROL page: one line per movement with debit, credit, running balance\n"
                               "and penalties; with --pdf also the printed page"});

} // namespace
