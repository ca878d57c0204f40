// debit-details: what "&Detalii debite" shows for a taxpayer, a header line then one row per line.
#include "commands.h"

#include "collections/debit_details.h"
#include "core/session.h"
#include "db/settings.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Only "--idgos N" is accepted. Any other argument, and a trailing "--idgos" with no value, falls
// into the unknown-argument error. No check is made here that the taxpayer exists. The header
// comes from the layout's field names, then DebitDetails gives the rows, each printed tab-joined;
// if there are no rows, only the header is printed.
int runDebitDetails(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--idgos" && i + 1 < args.size()) {
            idgos = db::parseWhole(QString::fromStdString(args[++i]));
            if (!idgos)
                throw std::runtime_error("debit-details: --idgos must be a whole number");
        } else {
            throw std::runtime_error("debit-details: unknown argument " + args[i]);
        }
    }
    if (!idgos)
        throw std::runtime_error("debit-details: --idgos N is required");
    core::Session& session = ctx.session();
    QStringList header;
    for (const auto& f : collections::DebitDetailsLayout())
        header << QString::fromStdString(f.name);
    std::cout << header.join(QLatin1Char('\t')).toStdString() << "\n";
    // Each row is turned into display cells by DebitDetailCells, which match the header's columns.
    for (const auto& row : collections::DebitDetails(session.database(), *idgos, session.fiscalYear()))
        std::cout << collections::DebitDetailCells(row).join(QLatin1Char('\t')).toStdString() << "\n";
    return 0;
}

cli::Registrar debitDetailsCommand({"debit-details", true, runDebitDetails, "--idgos N",
                                    "print a taxpayer's debit details: levies as first assessed, debits, arrears"});

} // namespace
