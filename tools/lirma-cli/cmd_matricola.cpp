// matricola: the matricola registers (land, buildings, vehicles, cumulated, PSI / guard fees) as
// workbooks from their templates; prints the rows written.
#include "commands.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/settings.h"
#include "registers/matricola.h"
#include "registers/register_texts.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

const std::pair<const char*, registers::MatricolaKind> kKinds[] = {
    {"terenuri", registers::MatricolaKind::Terenuri}, {"cladiri", registers::MatricolaKind::Cladiri},
    {"auto", registers::MatricolaKind::Auto},         {"cumulat", registers::MatricolaKind::Cumulat},
    {"psi", registers::MatricolaKind::Psi},
};

// Builds the header line that is printed above the rows. The Cladiri register is printed from
// `table.buildings` rather than from `table.rows`, so its header is a fixed COL1 to COL18. Every
// other kind takes its header from the column names of `table.rows`, in column order.
QStringList Header(const registers::MatricolaTable& table)
{
    QStringList h;
    if (table.kind == registers::MatricolaKind::Cladiri) {
        for (int c = 1; c <= 18; ++c)
            h << QStringLiteral("COL%1").arg(c);
        return h;
    }
    for (int c = 0; c < table.rows.columnCount(); ++c)
        h << table.rows.columnName(c);
    return h;
}

// The first argument picks the register and the rest are options. The table is built from the
// session, then printed to stdout as tab-separated lines, and only then written to the workbook.
// If the write fails, the rows are already on stdout when the exception is thrown.
int runMatricola(cli::Context& ctx, const std::vector<std::string>& args)
{
    if (args.empty())
        throw std::runtime_error("matricola: terenuri, cladiri, auto, cumulat or psi is required");
    std::optional<registers::MatricolaKind> kind;
    // The match is exact and case-sensitive, so "Terenuri" is refused as unknown. The names in
    // kKinds differ from each other, so at most one entry matches even though the loop does not
    // stop early.
    for (const auto& [name, k] : kKinds)
        if (args[0] == name)
            kind = k;
    if (!kind)
        throw std::runtime_error("matricola: unknown register " + args[0]);

    registers::MatricolaChoice choice;
    QString out;
    bool haveFrom = false, haveTo = false;
    // `--all` is the only flag. Every other option takes the next argument as its value. A
    // trailing option, even an unknown one such as `--foo`, is therefore reported as "needs a
    // value" rather than as an unknown argument.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--all") {
            choice.option = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw std::runtime_error("matricola: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--village") {
            choice.range.village = value;
        } else if (a == "--type") {
            // The type is upper-cased before the check, so "fizica" is accepted and stored as
            // "FIZICA".
            choice.range.personType = value.toUpper();
            if (choice.range.personType != "FIZICA" && choice.range.personType != "JURIDICA")
                throw std::runtime_error("matricola: --type is FIZICA or JURIDICA");
        } else if (a == "--from" || a == "--to") {
            // Negative numbers are refused, for example `--from -3`. Nothing here compares `from`
            // with `to`.
            const std::optional<int64_t> n = db::parseWhole(value);
            if (!n || *n < 0)
                throw std::runtime_error("matricola: " + a + " must be a whole number");
            (a == "--from" ? choice.range.from : choice.range.to) = *n;
            (a == "--from" ? haveFrom : haveTo) = true;
        } else if (a == "--out") {
            out = value;
        } else {
            throw std::runtime_error("matricola: unknown argument " + a);
        }
    }
    if (out.isEmpty())
        throw std::runtime_error("matricola: --out FILE is required");
    // For the Psi register a lone `--from` or a lone `--to` is allowed. Every other kind needs
    // both of them or neither.
    if (*kind != registers::MatricolaKind::Psi && haveFrom != haveTo)
        throw std::runtime_error("matricola: --from and --to go together");

    core::Session& session = ctx.session();
    // The administrator values are loaded for the user name after trimming and upper-casing, so "
    // admin " becomes "ADMIN". They must be loaded before `admin().text` reads the locality, and
    // before BuildMatricola receives `session.admin()`.
    session.loadAdministratorValues(QString::fromStdString(ctx.user).trimmed().toUpper());
    registers::MatricolaContext context;
    context.fiscalYear = session.fiscalYear();
    context.locality = session.admin().text(QString::fromLatin1(core::admin_names::LocalitateaLab));
    const registers::MatricolaTable table =
        registers::BuildMatricola(session.database(), session.admin(), session.settings(), *kind, choice, context);
    // When RefusedWhenEmpty judges the built table empty, nothing is printed and no workbook is
    // written.
    if (registers::RefusedWhenEmpty(table))
        throw std::runtime_error("matricola: " + registers::text::NothingChosen().toStdString());

    std::cout << Header(table).join(QLatin1Char('\t')).toStdString() << "\n";
    // The Cladiri lines come from `buildings`, which matches the 18-column header from Header. The
    // other kinds convert each cell of `rows` to text.
    if (table.kind == registers::MatricolaKind::Cladiri) {
        for (const QStringList& cells : table.buildings)
            std::cout << cells.join(QLatin1Char('\t')).toStdString() << "\n";
    } else {
        for (int r = 0; r < table.rows.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table.rows.columnCount(); ++c)
                cells << QString::fromStdString(table.rows.value(r, c).toText());
            std::cout << cells.join(QLatin1Char('\t')).toStdString() << "\n";
        }
    }
    QString error;
    // The workbook is written through the session's folders and the table built above. On failure
    // the error text filled in by WriteMatricola is thrown after the rows have been printed.
    if (!registers::WriteMatricola(session.folders(), table, out, &error))
        throw std::runtime_error("matricola: " + error.toStdString());
    return 0;
}

// The registration object at namespace scope adds the command when the program starts. The usage
// text and the description are what the help output shows.
cli::Registrar matricolaCommand({"matricola", true, runMatricola,
                                 "(terenuri|cladiri|auto|cumulat|psi) [--village V] [--type FIZICA|JURIDICA]\n"
                                 "[--from ROL --to ROL] [--all] --out FILE",
                                 "a matricola register as a workbook; --all includes the taxpayers without assets\n"
                                 "(PSI / Paza: without fees); prints the rows written"});

} // namespace
