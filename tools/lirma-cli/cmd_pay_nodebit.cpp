// pay-nodebit: a payment without debit as "&Opereaza" of its window stores it; the stored lines
// printed as `pay` prints them.
#include "commands.h"

#include "collections/payment_without_debit.h"
#include "core/session.h"
#include "db/settings.h"
#include "platform/base/dates.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Builds a NoDebitRequest from the options, checks the kind, the payer, the user and the number,
// and acts as the cashier. It fills the user, the badge and a default date, then stores the
// payment through PaymentStore and prints the stored lines the way `pay` prints them.
int runPayNoDebit(cli::Context& ctx, const std::vector<std::string>& args)
{
    collections::NoDebitRequest request;
    QString user = QString::fromStdString(ctx.user);
    bool kindGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // `--legal` is the only flag. Every other option takes the next argument as its value.
        if (a == "--legal") {
            request.naturalPerson = false;
            continue;
        }
        if (i + 1 >= args.size())
            throw std::runtime_error("pay-nodebit: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--user") {
            user = value;
        } else if (a == "--kind") {
            const auto kind = collections::NoDebitKindFromType(value);
            if (!kind)
                throw std::runtime_error("pay-nodebit: --kind must be C, V or O");
            request.kind = *kind;
            kindGiven = true;
        } else if (a == "--payer") {
            // The payer fills the holder only while the holder is still empty. "--holder X --payer
            // Y" and "--payer Y --holder X" both end with X as the holder.
            request.payer = value;
            if (request.holder.isEmpty())
                request.holder = value;
        } else if (a == "--holder") {
            request.holder = value;
        } else if (a == "--code") {
            request.code = value;
        } else if (a == "--street") {
            request.street = value;
        } else if (a == "--address") {
            request.address = value;
        } else if (a == "--date") {
            request.date = base::ParseDate(value);
            if (!request.date.isValid())
                throw std::runtime_error("pay-nodebit: --date must be a date dd.MM.yyyy");
        } else if (a == "--number") {
            const auto n = db::parseWhole(value);
            // Unlike `pay`, zero is refused here; the number must be above zero and at most 10
            // characters once trimmed. The Cash check further down tests `typedNumber > 0`.
            if (!n || *n <= 0 || value.trimmed().size() > 10)
                throw std::runtime_error("pay-nodebit: --number must be a whole number of at most 10 digits");
            request.typedNumber = *n;
        } else if (a == "--line") {
            // GROUP=AMOUNT or GROUP=AMOUNT=DETAILS
            const QStringList parts = value.split(QLatin1Char('='));
            // The amount is parsed only when there are at least two parts, so a bare "TAXA" is
            // refused without reading past the end.
            const auto amount = parts.size() >= 2 ? db::parseWhole(parts[1]) : std::nullopt;
            if (parts.size() < 2 || parts[0].trimmed().isEmpty() || !amount)
                throw std::runtime_error("pay-nodebit: --line must be GROUP=AMOUNT[=DETAILS]");
            request.lines.push_back(
                {parts[0].trimmed(), parts.size() > 2 ? parts.mid(2).join(QLatin1Char('=')) : QString(), *amount});
        } else {
            throw std::runtime_error("pay-nodebit: unknown argument " + a);
        }
    }
    if (!kindGiven || request.payer.isEmpty())
        throw std::runtime_error("pay-nodebit: --kind (C|V|O) and --payer TEXT are required");
    if (user.isEmpty())
        throw std::runtime_error("pay-nodebit: --user NAME is required");
    // A cash receipt takes the cashier's next number, so a typed number is refused for the Cash
    // kind.
    if (request.kind == collections::NoDebitKind::Cash && request.typedNumber > 0)
        throw std::runtime_error("pay-nodebit: a receipt takes the cashier's next number, not --number");
    core::Session& session = ctx.session();
    // As in `pay`, a failure to act as the user ends with exit status 2 and a message on stderr.
    try {
        ctx.actAs(user.toStdString());
    } catch (const std::exception& e) {
        std::cerr << "pay-nodebit: " << e.what() << "\n";
        return 2;
    }
    if (!session.user().loggedIn()) {
        std::cerr << "pay-nodebit: user " << session.user().name.toStdString()
                  << " has no rank that may take payments\n";
        return 2;
    }
    request.user = session.user().name;
    request.badge = session.user().legit;
    // The session's proposed date is used only when `--date` was not given. It is read after the
    // user is set.
    if (!request.date.isValid())
        request.date = session.proposedDate();

    // The store writes through the session's database, counters, settings and log. The fiscal year
    // is passed with the request.
    collections::PaymentStore store(session.database(), session.counters(), session.settings(), &session.log());
    const collections::PaymentResult result = store.StoreWithoutDebit(request, session.fiscalYear());
    if (result.outcome != collections::PaymentOutcome::Stored) {
        std::cerr << result.message.toStdString() << "\n";
        return 2;
    }
    std::cout << collections::ReceiptColumns().join(QLatin1Char('\t')).toStdString() << "\n";
    for (const auto& row : result.rows)
        std::cout << collections::ReceiptCells(row).join(QLatin1Char('\t')).toStdString() << "\n";
    return 0;
}

cli::Registrar payNoDebitCommand(
    {"pay-nodebit", true, runPayNoDebit,
     "--user U --kind (C|V|O) --payer TEXT [--holder TEXT] [--code CNP] [--legal] [--street S] [--address A]\n"
     "  --line GROUP=AMOUNT[=DETAILS] ... [--number N] [--date dd.MM.yyyy]",
     "store a payment without debit (C receipt, V transfer, O payment order), print its lines\n"
     "(refused: the reason on stderr, exit 2, nothing written)"});

} // namespace
