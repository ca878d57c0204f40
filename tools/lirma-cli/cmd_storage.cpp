// sql and create: the storage engine for support staff.
#include "commands.h"

#include "platform/storage/storage.h"

#include <iostream>

using lirma::storage::Database;
using lirma::storage::Transaction;

namespace {

// Prints a result set as tab-separated lines. The header line appears only when it was asked for
// and the result has columns. A result set with no rows prints nothing more than that optional
// header.
void printRows(const lirma::storage::ResultSet& rs, bool header)
{
    if (header && !rs.columns.empty()) {
        for (size_t c = 0; c < rs.columns.size(); ++c)
            std::cout << (c ? "\t" : "") << rs.columns[c];
        std::cout << "\n";
    }
    for (const auto& row : rs.rows) {
        for (size_t c = 0; c < row.size(); ++c)
            std::cout << (c ? "\t" : "") << row[c].toText();
        std::cout << "\n";
    }
}

// `--header` may appear anywhere. Every other argument is a statement, and the statements run in
// the order given.
int runSql(cli::Context& ctx, const std::vector<std::string>& args)
{
    bool header = false;
    std::vector<std::string> statements;
    for (const auto& a : args) {
        if (a == "--header")
            header = true;
        else
            statements.push_back(a);
    }
    if (statements.empty())
        throw std::runtime_error("sql: no statement given");
    Database db(ctx.dataFolder);
    std::vector<lirma::storage::ResultSet> results;
    {
        // All statements share one transaction. If any query throws, commit is never reached and
        // nothing has been printed yet.
        Transaction tx(db);
        for (const auto& s : statements)
            results.push_back(db.query(s));
        tx.commit();
    }
    // Printed only once everything is committed: a failure prints no rows.
    for (const auto& rs : results)
        printRows(rs, header);
    return 0;
}

int runCreate(cli::Context& ctx, const std::vector<std::string>& args)
{
    // Exactly two arguments are expected: the table name and the column list, passed as one quoted
    // argument.
    if (args.size() != 2)
        throw std::runtime_error("create: TABLE and a column list are expected");
    Database db(ctx.dataFolder);
    // The column list text is parsed by parseColumnList before the table is created in the data
    // folder's database.
    db.createTable(args[0], lirma::storage::parseColumnList(args[1]));
    return 0;
}

cli::Registrar sqlCommand({"sql", true, runSql, "[--header] STATEMENT...",
                           "run statements in one transaction, print rows"});
cli::Registrar createCommand({"create", true, runCreate, "TABLE \"COL TYPE, ...\"",
                              "create a table (CHAR(n), DECIMAL(w,d), DATE)"});

} // namespace
