// cancel: "Anuleaza chitanta" of the history window without the window: the same checks (the user's
// rank from the users file), the command itself standing for the confirmation. A refusal prints
// the message on the standard error and exits 2.
#include "commands.h"

#include "collections/cancellation.h"
#include "core/session.h"
#include "core/users_file.h"
#include "db/settings.h"
#include "platform/interaction/interaction.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

int runCancel(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idchit;
    // --user is taken by the program's own options, wherever it stands.
    QString user = QString::fromStdString(ctx.user);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("cancel: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idchit") {
            idchit = db::parseWhole(value);
            if (!idchit)
                throw std::runtime_error("cancel: --idchit must be a whole number");
        } else if (a == "--user") {
            user = value;
        } else {
            throw std::runtime_error("cancel: unknown argument " + a);
        }
    }
    if (!idchit)
        throw std::runtime_error("cancel: --idchit N is required");
    user = user.trimmed().toUpper();
    const auto record = core::UsersFile(ctx.dataFolder).find(user.toStdString());
    if (!record)
        throw std::runtime_error("cancel: no user " + user.toStdString() + " in the users file");

    core::Session& session = ctx.session();
    ctx.actAs(user.toStdString());
    collections::ReceiptCancellation cancellation(session.database(), session.settings(), &session.log(),
                                                  session.fiscalYear());
    const collections::DocumentResult r =
        cancellation.Cancel(*idchit, {user, record->rank}, {}, &ui::interaction().progress());
    if (!r.done()) {
        std::cerr << r.message.toStdString() << "\n";
        return 2;
    }
    std::cout << r.message.toStdString() << "\n";
    return 0;
}

cli::Registrar cancelCommand({"cancel", true, runCancel, "--idchit N --user NAME",
                              "cancel a receipt as the history window does (refused: exit 2)"});

} // namespace
