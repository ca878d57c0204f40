// pay: "&OPEREAZA" for one taxpayer without the window: the amounts typed, the operation confirmed
// as the dialog shows it (except --doc and --number), the stored receipt lines printed.
#include "commands.h"

#include "collections/payment_store.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/base/dates.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;
using collections::TypedAmount;

// Splits a `--row` value at the first ':' and the first '='. For example, "iddat:42=1500" gives
// colon=5 and eq=8. The prefix is upper-cased to "IDDAT", which selects Taxe, the id is read from
// the text "42", and the amount from "1500". A missing '=' gives eq=-1, and an '=' before the ':'
// gives eq<colon, so both are refused.
TypedAmount parseRow(const QString& text)
{
    // IDRES:id=AMOUNT, IDDAT:id=AMOUNT or IDDEB:id=AMOUNT
    const int colon = text.indexOf(QLatin1Char(':'));
    const int eq = text.indexOf(QLatin1Char('='));
    if (colon < 0 || eq < colon)
        throw std::runtime_error("pay: --row must be IDRES:id=AMOUNT, IDDAT:id=AMOUNT or IDDEB:id=AMOUNT");
    TypedAmount t;
    const QString kind = text.left(colon).toUpper();
    if (kind == QLatin1String("IDRES"))
        t.table = TypedAmount::Table::Impozite;
    else if (kind == QLatin1String("IDDAT"))
        t.table = TypedAmount::Table::Taxe;
    else if (kind == QLatin1String("IDDEB"))
        t.table = TypedAmount::Table::Debite;
    else
        throw std::runtime_error("pay: --row must start with IDRES, IDDAT or IDDEB");
    const auto id = db::parseWhole(text.mid(colon + 1, eq - colon - 1));
    const auto amount = db::parseWhole(text.mid(eq + 1));
    if (!id || !amount)
        throw std::runtime_error("pay: --row needs a whole identifier and a whole amount");
    t.id = *id;
    t.amount = *amount;
    return t;
}

// Collects the taxpayer, the rows or `--all`, and the optional date, document kind and number. It
// then acts as the cashier and calls collections::Pay. A refused payment prints the reason on
// stderr and exits with 2; a stored one prints the receipt lines.
int runPay(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    // --user is taken by the program's own options, wherever it stands.
    QString user = QString::fromStdString(ctx.user);
    std::optional<QDate> typedDate;
    bool all = false;
    std::vector<TypedAmount> rows;
    collections::PaymentRequest request;
    std::optional<QString> doc;
    // `--all` is the only flag. `--row` may be repeated, and its amounts are kept in the order
    // they were typed.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--all") {
            all = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw std::runtime_error("pay: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("pay: --idgos must be a whole number");
        } else if (a == "--user") {
            user = value;
        } else if (a == "--date") {
            const QDate date = base::ParseDate(value);
            if (!date.isValid())
                throw std::runtime_error("pay: --date must be a date dd.MM.yyyy");
            typedDate = date;
        } else if (a == "--row") {
            rows.push_back(parseRow(value));
        } else if (a == "--doc") {
            doc = value;
        } else if (a == "--number") {
            const auto n = db::parseWhole(value);
            // The number must be zero or more, and its trimmed text at most 10 characters long, so
            // "12345678901" is refused. Zero is accepted here.
            if (!n || *n < 0 || value.trimmed().size() > 10)
                throw std::runtime_error("pay: --number must be a whole number of at most 10 digits");
            request.typedNumber = *n;
        } else {
            throw std::runtime_error("pay: unknown argument " + a);
        }
    }
    if (!idgos)
        throw std::runtime_error("pay: --idgos N is required");
    if (user.isEmpty())
        throw std::runtime_error("pay: --user NAME is required");
    // Exactly one way of choosing is allowed. `--all` together with rows is refused, and so is
    // neither of them.
    if (all == !rows.empty())
        throw std::runtime_error("pay: give either --all or --row");
    // The document kind is resolved before the session opens, so an unknown name stops the command
    // before anything is read.
    if (doc) {
        const auto kind = collections::DocumentKindFromName(*doc);
        if (!kind)
            throw std::runtime_error("pay: unknown document kind " + doc->toStdString());
        request.document = *kind;
    }
    core::Session& session = ctx.session();
    // The cashier is a user of the users file: his identification goes on every receipt line.
    try {
        // A failure to act as the user is reported on stderr with exit status 2, not thrown like
        // the argument errors above.
        ctx.actAs(user.toStdString());
    } catch (const std::exception& e) {
        std::cerr << "pay: " << e.what() << "\n";
        return 2;
    }
    if (!session.user().loggedIn()) {
        std::cerr << "pay: user " << session.user().name.toStdString() << " has no rank that may take payments\n";
        return 2;
    }
    // The date is the typed one or DefaultCalculationDate of today and the fiscal year. The same
    // date serves as the calculation date passed to Pay and as the document date.
    const QDate date = typedDate.value_or(collections::DefaultCalculationDate(session.today(), session.fiscalYear()));
    request.user = session.user().name;
    request.badge = session.user().legit;
    request.documentDate = date;

    const auto result = collections::Pay(session.database(), session.counters(), session.settings(), session.admin(),
                                         &session.log(), *idgos, date, all, rows, request, session.fiscalYear());
    // An empty result means the taxpayer was not found, which is thrown as an error. A present
    // result may still be a refusal, and that is checked next.
    if (!result)
        throw std::runtime_error("pay: no taxpayer with IDGOS " + std::to_string(*idgos));
    if (result->outcome != collections::PaymentOutcome::Stored) {
        std::cerr << result->message.toStdString() << "\n";
        return 2;
    }
    // The receipt column names come first, then one tab-separated line per stored row.
    std::cout << collections::ReceiptColumns().join(QLatin1Char('\t')).toStdString() << "\n";
    for (const auto& row : result->rows)
        std::cout << collections::ReceiptCells(row).join(QLatin1Char('\t')).toStdString() << "\n";
    return 0;
}

cli::Registrar payCommand(
    {"pay", true, runPay,
     "--idgos N --user NAME (--all | --row IDRES:id=AMOUNT ...) [--date dd.MM.yyyy] [--doc TEXT] [--number N]",
     "take a payment as the collections window does, print the receipt lines\n"
     "(refused: the reason on stderr, exit 2, nothing written)"});

} // namespace
