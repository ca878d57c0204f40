// list NAME: produces one of the lists of the menu or of the cash register into --out without opening it,
// and prints the rows it wrote (a header line first; the rows of a further sheet follow after an empty
// line). `list --help` prints the names.
#include "commands.h"
#include "list_support.h"

#include "collections/balance.h"
#include "core/session.h"
#include "db/settings.h"
#include "lists/analytic_list.h"
#include "lists/arrears_list.h"
#include "lists/collect_list.h"
#include "lists/collect_summaries.h"
#include "lists/collection_summaries.h"
#include "lists/debit_lists.h"
#include "lists/account_register.h"
#include "lists/unvalued_buildings.h"
#include "platform/base/dates.h"

#include <QString>

#include <functional>
#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Holds the options every list may take, and each list reads only those it needs. Defaults: roles
// 0 to 0, invalid dates standing for the fiscal year's bounds, document kind "BD" with number 0.
struct ListArgs {
    QString village;
    int64_t from = 0, to = 0;
    QDate periodFrom, periodTo;
    bool transfers = false;
    // Has three states, traced at the operator text in incasat-detaliata: absent, empty, or a
    // name.
    std::optional<QString> operatorName;
    QString group;
    QString person;
    // Never set from --date directly. runList fills it after --date has moved the session's day.
    QDate date;
    bool exclude = false;
    bool byVillage = false;
    bool band = false;
    int64_t bandFrom = 0, bandTo = 0;
    bool credits = false;
    bool zero = false;
    QString docKind = QStringLiteral("BD");
    int64_t docNr = 0;
    std::string out;
};

// name is what the command line matches. run builds the list and returns its ListOutput, which
// holds the written file's path, the header and the rows.
struct ListEntry {
    const char* name;
    const char* menu; // where the list is in the program
    std::function<lists::ListOutput(core::Session&, const ListArgs&)> run;
};

// Copies the village, role range and person type unchanged. An empty village stays empty here,
// unlike in incasat-detaliata, which puts villageText into the filter.
lists::TaxpayerFilter filterOf(const ListArgs& a)
{
    lists::TaxpayerFilter f;
    f.village = a.village;
    f.roleFrom = a.from;
    f.roleTo = a.to;
    f.personType = a.person;
    return f;
}

// An empty --village is shown as the text for "any village".
QString villageText(const ListArgs& a) { return a.village.isEmpty() ? QStringLiteral(" * indiferent *") : a.village; }

// Shared by the three arrears lists. kind chooses arrears or credits, and addressGroups is true
// only for ramasite-adresa.
lists::ListOutput arrears(core::Session& s, const ListArgs& a, lists::ArrearsKind kind, bool addressGroups)
{
    lists::ArrearsOptions o;
    o.filter = filterOf(a);
    o.kind = kind;
    o.excludeEmpty = a.exclude;
    o.byVillage = a.byVillage;
    o.addressGroups = addressGroups;
    o.villageText = villageText(a);
    return lists::ListaRamasite(s, o);
}

lists::PeriodScope scopeOf(core::Session& s, const ListArgs& a)
{
    lists::PeriodScope p;
    // --period sets both dates together, so either both are valid or both default. With fiscal
    // year 2024 the defaults are 01.01.2024 to 31.12.2024.
    p.from = a.periodFrom.isValid() ? a.periodFrom : QDate(s.fiscalYear(), 1, 1);
    p.to = a.periodTo.isValid() ? a.periodTo : QDate(s.fiscalYear(), 12, 31);
    p.transfers = a.transfers;
    // A missing --operator is passed as an empty name, so here an absent and an empty operator
    // look the same.
    p.cashier = lists::CashierScope(s.user(), a.operatorName.value_or(QString()));
    return p;
}

lists::DocumentPeriod documentPeriodOf(core::Session& s, const ListArgs& a)
{
    const lists::PeriodScope p = scopeOf(s, a);
    // The document lists take only the two dates. Transfers and cashier are dropped.
    return {p.from, p.to};
}

const std::vector<ListEntry>& entries()
{
    // Built once, on the first call. --help prints the lists in this order.
    static const std::vector<ListEntry> e = {
        {"ramasite", "Lista cu Ramasite",
         [](core::Session& s, const ListArgs& a) { return arrears(s, a, lists::ArrearsKind::Arrears, false); }},
        {"plusuri", "Lista cu Plusuri",
         [](core::Session& s, const ListArgs& a) { return arrears(s, a, lists::ArrearsKind::Credits, false); }},
        {"ramasite-adresa", "Lista Ramasite - Adresa",
         [](core::Session& s, const ListArgs& a) { return arrears(s, a, lists::ArrearsKind::Arrears, true); }},
        {"incasat-detaliata", "Lista de incasat > Detaliata",
         [](core::Session& s, const ListArgs& a) {
             lists::CollectOptions o;
             o.filter = filterOf(a);
             // Here the filter itself gets the display text, so an empty village becomes " *
             // indiferent *" inside the filter.
             o.filter.village = villageText(a);
             o.filter.indop = a.operatorName;
             // With no --operator the text is "* TOATE *"; with --operator "" it is "* LIPSA *";
             // with --operator ION it is "ION".
             o.operatorText = !a.operatorName ? QStringLiteral("* TOATE *")
                              : a.operatorName->isEmpty() ? QStringLiteral("* LIPSA *")
                                                          : *a.operatorName;
             // The calculation date that runList set from the session's day.
             o.date = a.date;
             o.band = a.band;
             o.bandFrom = a.bandFrom;
             o.bandTo = a.bandTo;
             o.includeCredits = a.credits;
             o.includeZero = a.zero;
             return lists::ListaDeIncasatDetaliata(s, o);
         }},
        {"incasat-rezumat", "Lista de incasat > Rezumat",
         [](core::Session& s, const ListArgs& a) {
             // Takes the village text and the person type, which is empty when --person is absent.
             return lists::ListaDeIncasatRezumat(s, {villageText(a), a.person});
         }},
        {"incasat-conturi", "Lista de incasat > Pe conturi la 01.01.",
         [](core::Session& s, const ListArgs&) { return lists::ListaDeIncasatPeConturi(s); }},
        {"grad-colectare", "Lista de incasat > Gradul de colectare impozite",
         [](core::Session& s, const ListArgs&) { return lists::GradulDeColectare(s); }},
        {"plusuri-conturi", "Lista de incasat > Plusuri pe conturi",
         [](core::Session& s, const ListArgs&) { return lists::PlusuriPeConturi(s); }},
        {"situatie-analitica", "Situatie analitica conturi pe ROL",
         [](core::Session& s, const ListArgs& a) {
             // The analytic rows are read from the database, then filtered by the person type and
             // the group.
             return lists::SituatieAnalitica(s, lists::AnalyticRows(s.database()), a.person, a.group);
         }},
        {"incasari-ramasite", "Registru de Casa > Incasari Ramasite",
         [](core::Session& s, const ListArgs& a) { return lists::IncasariRamasite(s, scopeOf(s, a)); }},
        {"chitante-incasator", "Registru de Casa > Centralizatoare > Chitante - Incasator",
         [](core::Session& s, const ListArgs& a) { return lists::ChitanteIncasator(s, scopeOf(s, a)); }},
        {"conturi-incasatori", "Registru de Casa > Centralizatoare > Conturi - Incasatori total",
         [](core::Session& s, const ListArgs& a) { return lists::ConturiIncasatori(s, scopeOf(s, a)); }},
        {"conturi-totaluri", "Registru de Casa > Centralizatoare > Conturi - Totaluri",
         [](core::Session& s, const ListArgs& a) { return lists::ConturiTotaluri(s, scopeOf(s, a)); }},
        {"borderou", "Borderouri Debite / Scadere > Lista borderouri (--doc BD|BS NR)",
         [](core::Session& s, const ListArgs& a) {
             // Without --doc this is kind "BD", number 0.
             return lists::ListaBorderouri(s, a.docKind, a.docNr, documentPeriodOf(s, a));
         }},
        {"borderou-centralizator", "Borderouri Debite / Scadere > Centralizator",
         [](core::Session& s, const ListArgs& a) { return lists::CentralizatorBorderouri(s, documentPeriodOf(s, a)); }},
        {"borderouri-cumulate", "Borderouri Debite / Scadere > Borderouri cumulate",
         [](core::Session& s, const ListArgs& a) { return lists::BorderouriCumulate(s, documentPeriodOf(s, a)); }},
        {"scutiri", "Borderouri Debite / Scadere > Lista Scutiri impozit",
         [](core::Session& s, const ListArgs&) { return lists::ListaScutiri(s); }},
        {"partizi-fizice", "Rapoarte Control > Registru Partizi > Persoane Fizice",
         [](core::Session& s, const ListArgs&) { return lists::RegistruPartizi(s, lists::RegisterVariant::Natural); }},
        {"partizi-juridice", "Rapoarte Control > Registru Partizi > Persoane Juridice",
         [](core::Session& s, const ListArgs&) { return lists::RegistruPartizi(s, lists::RegisterVariant::Legal); }},
        {"partizi-cumulat", "Rapoarte Control > Registru Partizi > Cumulat",
         [](core::Session& s, const ListArgs&) { return lists::RegistruPartizi(s, lists::RegisterVariant::All); }},
        {"neevaluate-fizice", "Rapoarte Control > Cladiri neevaluate > Persoane Fizice",
         [](core::Session& s, const ListArgs&) { return lists::CladiriNeevaluate(s, true); }},
        {"neevaluate-juridice", "Rapoarte Control > Cladiri neevaluate > Persoane Juridice",
         [](core::Session& s, const ListArgs&) { return lists::CladiriNeevaluate(s, false); }},
        {"terenuri", "Alte Centralizatoare > Terenuri Intrari-Iesiri",
         [](core::Session& s, const ListArgs& a) { return lists::TerenuriIntrariIesiri(s, documentPeriodOf(s, a)); }},
    };
    return e;
}

// Whether the text is whole is decided by db::parseWhole. A failure names the option.
int64_t wholeArg(const std::string& option, const std::string& value)
{
    const auto n = db::parseWhole(QString::fromStdString(value));
    if (!n)
        throw std::runtime_error("list: " + option + " must be a whole number");
    return *n;
}

QDate dateArg(const std::string& option, const std::string& value)
{
    const QDate d = base::ParseDate(QString::fromStdString(value));
    if (!d.isValid())
        throw std::runtime_error("list: " + option + " must be a date dd.MM.yyyy");
    return d;
}

void printNames()
{
    std::cout << "lists (list NAME):\n";
    for (const ListEntry& e : entries())
        std::cout << e.name << "\t" << e.menu << "\n";
}

int runList(cli::Context& ctx, const std::vector<std::string>& args)
{
    // A bare "list" prints the names and returns 2, since no list was named. "list --help" prints
    // the same and returns 0.
    if (args.empty() || args[0] == "--help") {
        printNames();
        return args.empty() ? 2 : 0;
    }
    const ListEntry* entry = nullptr;
    // There is no break, so if two entries shared a name the later one would be taken.
    for (const ListEntry& e : entries())
        if (args[0] == e.name)
            entry = &e;
    if (!entry)
        throw std::runtime_error("list: no list named " + args[0] + " (list --help names them)");

    ListArgs a;
    std::optional<QDate> today;
    // Options start after the list name. Each call to value() consumes the next argument, so
    // --period and --band take two values each.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& o = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::runtime_error("list: " + o + " needs a value");
            return args[++i];
        };
        if (o == "--village")
            a.village = QString::fromStdString(value());
        else if (o == "--from")
            a.from = wholeArg(o, value());
        else if (o == "--to")
            a.to = wholeArg(o, value());
        else if (o == "--period") {
            // The two calls run in order: the first date is the start of the period, the second
            // its end.
            a.periodFrom = dateArg(o, value());
            a.periodTo = dateArg(o, value());
        } else if (o == "--transfers")
            a.transfers = true;
        else if (o == "--operator")
            a.operatorName = QString::fromStdString(value());
        else if (o == "--group")
            a.group = QString::fromStdString(value());
        else if (o == "--person") {
            // Upper-cased before the check, so "fizica" is accepted as "FIZICA".
            a.person = QString::fromStdString(value()).toUpper();
            if (a.person != QLatin1String("FIZICA") && a.person != QLatin1String("JURIDICA"))
                throw std::runtime_error("list: --person is FIZICA or JURIDICA");
        } else if (o == "--date")
            today = dateArg(o, value());
        else if (o == "--exclude")
            a.exclude = true;
        else if (o == "--by-village")
            a.byVillage = true;
        else if (o == "--band") {
            a.band = true;
            a.bandFrom = wholeArg(o, value());
            a.bandTo = wholeArg(o, value());
        } else if (o == "--credits")
            a.credits = true;
        else if (o == "--zero")
            a.zero = true;
        else if (o == "--doc") {
            // Upper-cased and checked before the number is read, so "--doc bs 7" gives kind "BS"
            // with number 7.
            a.docKind = QString::fromStdString(value()).toUpper();
            if (a.docKind != QLatin1String("BD") && a.docKind != QLatin1String("BS"))
                throw std::runtime_error("list: --doc is BD or BS followed by the number");
            a.docNr = wholeArg(o, value());
        } else if (o == "--out")
            a.out = value();
        else
            throw std::runtime_error("list: unknown argument " + o);
    }
    // Checked only after all options are parsed, so a bad option is reported first.
    if (a.out.empty())
        throw std::runtime_error("list: --out FILE is required");

    // The list is produced into this folder and delivered to --out once it is built.
    cli::PrivateListFolder folder(ctx);
    core::Session& session = ctx.session();
    try {
        ctx.actAs(ctx.user);
    } catch (const std::exception&) {
        // A folder without a users file: the lists name nobody as their author.
        session.loadAdministratorValues(QString());
    }
    // This must come before a.date is computed, so that --date decides the calculation date.
    if (today)
        session.setToday(*today);
    // The same date the collections window would use, which is at most 31 December of the fiscal
    // year.
    a.date = collections::DefaultCalculationDate(session.today(), session.fiscalYear());
    const lists::ListOutput out = entry->run(session, a);
    // The file is delivered before any row is printed, so the printed rows match what was written.
    folder.deliver(out.path, a.out);
    cli::PrintRows(out.header, out.rows);
    // Each further sheet follows after one empty line, with its own header.
    for (const lists::ListTable& t : out.otherSheets) {
        std::cout << "\n";
        cli::PrintRows(t.header, t.rows);
    }
    return 0;
}

cli::Registrar listCommand(
    {"list", true, runList,
     "NAME [--village V] [--from ROL --to ROL] [--period D D] [--transfers] [--operator U] [--group G]\n"
     "[--person FIZICA|JURIDICA] [--date D] [--exclude] [--by-village] [--band MIN MAX] [--credits] [--zero]\n"
     "[--doc BD|BS NR] "
     "--out FILE",
     "produce the list NAME into FILE without opening it and print its rows; list --help names the lists",
     true});

} // namespace
