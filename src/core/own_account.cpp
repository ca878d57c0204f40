/*
 * Changes the logged-in user's own password and LEGIT. CheckNewPassword validates the two typed
 * copies. SaveOwnAccount then finds the user's record by the name and password held in the current
 * user and rewrites it. On success it updates the current user so that a later change still
 * matches the record. Every failure shows a message and returns false.
 */
#include "core/own_account.h"

#include "core/current_user.h"
#include "core/login.h"
#include "core/users_file.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <stdexcept>

namespace lirma::core {

namespace {
const QString kTitle = QStringLiteral("Schimbare cont");
} // namespace

QString CheckNewPassword(const QString& password, const QString& verify)
{
    // Two equal but empty entries are refused as well.
    if (password.isEmpty() || password != verify)
        return QStringLiteral("Parola nesetata sau nu este identica in cele doua casute!");
    return {};
}

bool SaveOwnAccount(const std::filesystem::path& dataFolder, const QString& newPassword, const QString& legit)
{
    using namespace lirma::ui;
    // A copy is taken so that the updated user starts from the values held before the change.
    const CurrentUserInfo user = CurrentUser();
    const QString cleanLegit = base::CleanSpaces(legit);
    UsersChange change = UsersChange::NotFound;
    try {
        // A users file missing by now is recreated, with its first-start message, before the
        // change is attempted.
        EnsureUsersFile(dataFolder);
        change = UsersFile(dataFolder)
                     .changeOwnAccount(user.name.toStdString(), user.password.toStdString(), newPassword.toStdString(),
                                       cleanLegit.toStdString());
    } catch (const UsersFileError& e) {
        ReportUsersFileError(QString::fromUtf8(e.what()));
        return false;
    } catch (const std::invalid_argument&) {
        change = UsersChange::NotFound; // longer than a record holds: nothing written
    }
    // NotFound and any other result except Done end in the same error message.
    if (change != UsersChange::Done) {
        ShowMessage(kTitle, QStringLiteral("Modificarile nu pot fi memorate!"), BtnOk, KindEroare);
        return false;
    }
    CurrentUserInfo updated = user;
    updated.password = newPassword;
    updated.legit = cleanLegit;
    SetCurrentUser(updated);
    ShowMessage(kTitle, QStringLiteral("Modificarile au fost memorate cu succes!"), BtnOk, KindInformatie);
    return true;
}

} // namespace lirma::core
