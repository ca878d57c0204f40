// balance: the three work tables of the collections window for one taxpayer, as CalcOm fills them.
#include "commands.h"

#include "collections/balance_store.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Prints the table name, then the layout's field names as a tab-separated header, then each row's
// cells joined by tabs. Rows are printed as given, so their cell count is never checked against
// the layout.
void printTable(const char* name, const std::vector<storage::FieldDef>& layout, const std::vector<QStringList>& rows)
{
    std::cout << name << "\n";
    // The tab goes before every name except the first, so the header line has no leading or
    // trailing tab.
    for (size_t c = 0; c < layout.size(); ++c)
        std::cout << (c ? "\t" : "") << layout[c].name;
    std::cout << "\n";
    for (const QStringList& row : rows)
        std::cout << row.join(QLatin1Char('\t')).toStdString() << "\n";
}

// Every argument is read as an option followed by its value, so a missing value or an unknown
// option throws before the database is touched. A taxpayer that CalcOm cannot find also throws;
// otherwise the three tables and the total are printed and 0 is returned.
int runBalance(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    core::Session& session = ctx.session();
    // This is the date the collections window would use by default, and --date replaces it.
    QDate date = collections::DefaultCalculationDate(session.today(), session.fiscalYear());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option needs a value: "--idgos" given as the last argument fails here instead of
        // being read past the end.
        if (i + 1 >= args.size())
            throw std::runtime_error("balance: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("balance: --idgos must be a whole number");
        } else if (a == "--date") {
            date = base::ParseDate(value);
            if (!date.isValid())
                throw std::runtime_error("balance: --date must be a date dd.MM.yyyy");
            // The window's date picker goes no further than 31 December of the fiscal year.
            date = std::min(date, collections::LatestCalculationDate(session.fiscalYear()));
        } else {
            throw std::runtime_error("balance: unknown argument " + a);
        }
    }
    if (!idgos)
        throw std::runtime_error("balance: --idgos N is required");

    // CalcOm returns nothing when no taxpayer has this IDGOS. All three tables below are cut from
    // the same result->balance, so they agree with each other and with the total.
    const auto result = collections::CalcOm(session.database(), session.settings(), *idgos, date, session.fiscalYear());
    if (!result)
        throw std::runtime_error("balance: no taxpayer with IDGOS " + std::to_string(*idgos));

    printTable("IMPOZITE", collections::ImpoziteLayout(), collections::ImpoziteCells(result->balance));
    printTable("TAXE", collections::TaxeLayout(), collections::TaxeCells(result->balance));
    printTable("DEBITE", collections::DebiteLayout(), collections::DebiteCells(result->balance));
    // The total comes after the three tables, on its own line.
    std::cout << "TOTAL\t" << result->balance.total << "\n";
    return 0;
}

cli::Registrar balanceCommand({"balance", true, runBalance, "--idgos N [--date dd.MM.yyyy]",
                               "a taxpayer's taxes, levies and debits due at the date"});

} // namespace
