// village-levy: "Adauga o taxa la to&ata localitatea" without the window: one levy row for every
// taxpayer of a village that passes the dialog's filters, in one transaction.
#include "commands.h"

#include "core/activity_log.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/base/dates.h"
#include "register/village_taxes.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Parses a dd.MM.yyyy value and throws, naming the option, when the date is invalid, so callers
// get a valid date or an exception.
QDate dateArgument(const QString& value, const char* option)
{
    const QDate date = base::ParseDate(value);
    if (!date.isValid())
        throw std::runtime_error(std::string("village-levy: ") + option + " must be a date dd.MM.yyyy");
    return date;
}

// Reads flags and valued options into VillageLevyOptions and requires a village, a group and a
// value. It then acts as the user, checks that the group is a levy, and passes the options to
// CheckVillageLevy before AddLevy writes. It returns 2 for an unknown user, a failed check or a
// locked year. It returns 0 after printing the rows added and the first and last id.
int runVillageLevy(cli::Context& ctx, const std::vector<std::string>& args)
{
    reg::VillageLevyOptions o;
    QString user = QString::fromStdString(ctx.user);
    bool valueGiven = false;
    std::optional<QDate> date;
    // Flags take no value and are matched first; every other argument must be followed by its
    // value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--per-member") {
            o.perMember = true;
        } else if (a == "--per-sqm") {
            // The dialog offers it only for households with houses.
            o.perSqm = true;
            // --per-sqm also sets withHouses, whether or not --houses is given and in whatever
            // order.
            o.withHouses = true;
        } else if (a == "--houses") {
            o.withHouses = true;
        } else if (a == "--no-members") {
            o.noMembers = true;
        } else {
            if (i + 1 >= args.size())
                throw std::runtime_error("village-levy: " + a + " needs a value");
            const QString value = QString::fromStdString(args[++i]);
            if (a == "--village") {
                o.village = value;
            } else if (a == "--group") {
                o.tax = value;
            } else if (a == "--value") {
                // The value is trimmed before parsing; negative numbers are rejected and zero is
                // accepted.
                const auto v = base::Decimal::parse(value.trimmed());
                if (!v || v->isNegative())
                    throw std::runtime_error("village-levy: --value must be a number such as 12.5");
                o.value = *v;
                // o.value alone cannot show whether --value appeared, so this flag lets an
                // explicit 0 count as given.
                valueGiven = true;
            } else if (a == "--user") {
                user = value;
            } else if (a == "--date") {
                date = dateArgument(value, "--date");
            } else if (a == "--born-from") {
                // Either bound switches the birth filter on; a bound not given keeps whatever
                // VillageLevyOptions holds by default.
                o.byBirth = true;
                o.bornFrom = dateArgument(value, "--born-from");
            } else if (a == "--born-to") {
                o.byBirth = true;
                o.bornTo = dateArgument(value, "--born-to");
            } else if (a == "--sex") {
                o.bySex = true;
                // M leaves female as it is and F sets it; any other letter throws.
                if (value == QLatin1String("F"))
                    o.female = true;
                else if (value != QLatin1String("M"))
                    throw std::runtime_error("village-levy: --sex must be M or F");
            } else {
                throw std::runtime_error("village-levy: unknown argument " + a);
            }
        }
    }
    if (o.village.isEmpty() || o.tax.isEmpty() || !valueGiven)
        throw std::runtime_error("village-levy: --village V, --group G and --value X are required");
    core::Session& session = ctx.session();
    // An unknown user is reported here and turned into exit code 2 instead of leaving as an
    // exception.
    try {
        ctx.actAs(user.toStdString());
    } catch (const std::exception& e) {
        std::cerr << "village-levy: " << e.what() << "\n";
        return 2;
    }
    // Without --date the session's proposed date becomes the levy date, while the check and
    // AddLevy still receive session.today().
    o.date = date.value_or(session.proposedDate());
    // Each action the levy logs goes through the session's activity log, with its rol and action
    // text.
    reg::VillageTaxes taxes(
        session.database(), session.counters(), session.settings(),
        [&session](const QString& rol, const QString& action) { session.log().LogAction(rol, action); },
        session.fiscalYear());
    // The group is checked against the levy list before the filters, so this error names the group
    // itself.
    if (!taxes.LevyTaxes().contains(o.tax))
        throw std::runtime_error("village-levy: " + o.tax.toStdString() + " is not a levy of CodCL (TIP T)");
    if (const auto p = reg::CheckVillageLevy(o, session.today(), session.fiscalYear());
        p != reg::VillageLevyProblem::None) {
        std::cerr << reg::VillageLevyProblemText(p, o, session.fiscalYear()).toStdString() << "\n";
        return 2;
    }
    const reg::VillageTaxes::LevyResult r = taxes.AddLevy(o, session.today());
    // With the year locked, exit code 2 is returned and the row counts are not printed.
    if (r.locked) {
        std::cerr << "village-levy: the year " << session.fiscalYear() << " is locked\n";
        return 2;
    }
    std::cout << "ROWS\tFIRST\tLAST\n" << r.rows << "\t" << r.ids.first << "\t" << r.ids.last << "\n";
    return 0;
}

cli::Registrar villageLevyCommand(
    {"village-levy", true, runVillageLevy,
     "--village V --group G --value X --user U [--per-member] [--per-sqm] [--houses] [--no-members]\n"
     "  [--born-from dd.MM.yyyy --born-to dd.MM.yyyy] [--sex M|F] [--date dd.MM.yyyy]",
     "add a levy to every taxpayer of a village that passes the filters, in one transaction;\n"
     "print the rows added and their IDDAT range (the year locked: exit 2, nothing written)"});

} // namespace
