/*
 * Runs the login. It cleans the typed name and sets a provisional current user. If the users file
 * is new, it switches to the built-in administrator's credentials. It then looks up name and
 * password, and on a match stores rank and LEGIT in the current user. The hooks run in a fixed
 * order: loggedIn, then the administrator's import offer, then the start line of the activity log.
 * A UsersFileError is shown to the user and refuses the login.
 */
#include "core/login.h"

#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

namespace lirma::core {

namespace {

const QString kFirstStartTitle = QStringLiteral("PRIMA PORNIRE");
const QString kUsersFileErrorTitle = QStringLiteral("Utilizatori");
// Logged at every successful login, with an empty ROL.
const QString kStartAction = QStringLiteral("Pornire program.");

QString firstStartText()
{
    return QStringLiteral("\rNumele: %1\rParola: %2\r"
                          "Parola se poate schimba din \"Utilitare > Contul meu\".")
        .arg(QString::fromUtf8(kAdminName.data(), qsizetype(kAdminName.size())),
             QString::fromUtf8(kDefaultAdminPassword.data(), qsizetype(kDefaultAdminPassword.size())));
}

// toStdString gives UTF-8, the encoding in which names and passwords reach the users file lookup.
std::string utf8(const QString& s) { return s.toStdString(); }

} // namespace

// Upper-casing here means the case a user types never matters for the lookup.
QString CleanUserName(QStringView typed) { return base::CleanSpaces(typed).toUpper(); }

bool EnsureUsersFile(const std::filesystem::path& dataFolder)
{
    UsersFile file(dataFolder);
    // False means the file already existed: no first-start message is shown.
    if (!file.createIfMissing())
        return false;
    ui::ShowMessage(kFirstStartTitle, firstStartText(), ui::BtnOk, ui::KindInformatie);
    return true;
}

void ReportUsersFileError(const QString& detail)
{
    ui::ShowMessage(kUsersFileErrorTitle, QStringLiteral("\rFisierul utilizatorilor nu poate fi folosit!\r") + detail,
                    ui::BtnOk, ui::KindEroare);
}

Login::Login(std::filesystem::path dataFolder, LoginHooks hooks)
    : dataFolder_(std::move(dataFolder)), hooks_(std::move(hooks))
{}

LoginOutcome Login::logIn(const QString& typedName, const QString& typedPassword)
{
    name_ = CleanUserName(typedName);
    QString password = typedPassword;
    firstStart_ = false;
    // The typed name and password are stored with rank Unknown before the lookup, so a refused
    // login leaves them set while loggedIn() stays false.
    SetCurrentUser({name_, password, Rank::Unknown, {}});

    UsersFile::LoginResult found;
    try {
        // firstStart_ was cleared above, so it stays false when EnsureUsersFile throws.
        firstStart_ = EnsureUsersFile(dataFolder_);
        if (firstStart_) {
            // The new file's only user logs in, whatever was typed.
            name_ = QString::fromUtf8(kAdminName.data(), qsizetype(kAdminName.size()));
            password = QString::fromUtf8(kDefaultAdminPassword.data(), qsizetype(kDefaultAdminPassword.size()));
            SetCurrentUser({name_, password, Rank::Unknown, {}});
        }
        found = UsersFile(dataFolder_).lookup(utf8(name_), utf8(password));
    } catch (const UsersFileError& e) {
        ReportUsersFileError(QString::fromUtf8(e.what()));
        return LoginOutcome::Refused;
    }
    if (!found.ok())
        return LoginOutcome::Refused;
    // Only here does the rank become known, which makes loggedIn() true.
    SetCurrentUser({name_, password, found.rank, QString::fromStdString(found.legit)});
    if (hooks_.loggedIn)
        hooks_.loggedIn(CurrentUser());

    // The import is offered only to an administrator. When it runs, the program ends before the
    // start line is logged.
    if (found.rank == Rank::Admin && hooks_.importAtFirstLogin && hooks_.importAtFirstLogin())
        return LoginOutcome::EndProgram;

    if (hooks_.logAction)
        hooks_.logAction(QString(), kStartAction);
    return LoginOutcome::LoggedIn;
}

void Login::logOut() { ClearCurrentUser(); }

} // namespace lirma::core
