/*
 * Keeps the command table and the lazily opened session that the commands share. Registrars add
 * commands by name into a function-local static map, so registering from static objects in other
 * files does not depend on initialisation order. A later command with the same name replaces the
 * earlier one. Context::session opens the session once, from folder and year fields that must be
 * set beforehand, and actAs installs a user from the users file on it.
 */
#include "commands.h"

#include "core/current_user.h"
#include "core/session.h"
#include "core/users_file.h"

#include <QString>

#include <map>
#include <stdexcept>

namespace cli {
namespace {
std::map<std::string, Command>& all()
{
    // Built on first call, so it exists before any Registrar in another file uses it.
    static std::map<std::string, Command> m;
    return m;
}
} // namespace

Context::Context() = default;
Context::~Context() = default;

lirma::core::Session& Context::session()
{
    if (!session_) {
        lirma::base::Folders folders =
            programFolder.empty() ? lirma::base::Folders::Detect()
                                  : lirma::base::Folders::ForProgram(QString::fromStdString(programFolder.string()));
        const QString data = QString::fromStdString(dataFolder.string());
        // Both the data and the local data folder point at --data, whichever program folder was
        // chosen.
        folders.data = folders.localData = data;
        session_ = std::make_unique<lirma::core::Session>(folders, workstation);
        // A year of 0 keeps the session's own fiscal year.
        if (year != 0)
            session_->setFiscalYear(year);
    }
    return *session_;
}

void Context::actAs(const std::string& name)
{
    // Trimmed and upper-cased, so " admin" and "ADMIN" find the same users-file record and become
    // the same session user.
    const QString cleaned = QString::fromStdString(name).trimmed().toUpper();
    const auto record = lirma::core::UsersFile(dataFolder).find(cleaned.toStdString());
    if (!record)
        throw std::runtime_error("no user " + cleaned.toStdString() + " in the users file");
    lirma::core::Session& s = session();
    lirma::core::CurrentUserInfo user;
    user.name = cleaned;
    user.rank = record->rank;
    user.legit = QString::fromStdString(record->legit);
    s.setUser(user);
    s.loadAdministratorValues(cleaned);
}

void addCommand(Command c) { all()[c.name] = std::move(c); }

const Command* findCommand(const std::string& name)
{
    auto it = all().find(name);
    // std::map nodes do not move, so the pointer stays valid until that name is registered again.
    return it == all().end() ? nullptr : &it->second;
}

std::vector<const Command*> allCommands()
{
    std::vector<const Command*> list;
    for (const auto& [name, command] : all())
        list.push_back(&command);
    return list;
}

} // namespace cli
