/*
 * Keeps the administrator's users grid in rows_: the users file (UsersFile) joined with each
 * user's receipt series and next number from the settings file, where the user's name is the
 * section. Build must run first, because it stores the logged-in name that later rebuilds reuse
 * and fills rows_ sorted by name. The Check methods validate input or a row before the dialog
 * acts. Add, Modify and Delete write the users file, then the settings, and only then patch rows_.
 * A failure shows a message through fail and returns its text; when the file no longer holds the
 * user, the grid is rebuilt from the file.
 */
#include "core/users_admin.h"

#include "core/admin_texts.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <algorithm>

namespace lirma::core {

namespace {

namespace keys = db::keys;

// Converts using the view's length, so a string_view that is not NUL-terminated is still read
// correctly.
QString fromStd(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString rankText(Rank rank) { return fromStd(RankName(rank)); }

// "De la nr.": its whole part, 0 when empty or no number.
QString wholeNumber(const QString& text)
{
    const auto n = db::parseWhole(text);
    return QString::number(n.value_or(0));
}

} // namespace

// Built once, on the first call; Admin is not among the offered ranks.
const QStringList& AssignableRanks()
{
    static const QStringList ranks = {rankText(Rank::Operator), rankText(Rank::Cashier)};
    return ranks;
}

UsersAdmin::UsersAdmin(const std::filesystem::path& dataFolder, db::Settings& settings)
    : file_(dataFolder), settings_(settings)
{}

QString UsersAdmin::series(const QString& name) const { return settings_.read(keys::SERIA, name); }

QString UsersAdmin::nextNumber(const QString& name) const
{
    const QString n = settings_.read(keys::CHIT, name);
    return n.isEmpty() ? QStringLiteral("1") : n;
}

void UsersAdmin::Build(const QString& loggedInUser)
{
    loggedIn_ = loggedInUser;
    rows_.clear();
    for (const UserRecord& r : file_.readAll()) {
        const QString name = fromStd(r.name);
        // The logged-in user never gets a row, so he cannot be modified or deleted from this grid;
        // CheckDialog still finds his name through the file.
        if (name == loggedInUser)
            continue;
        rows_.push_back(
            {name, fromStd(r.password), rankText(r.rank), fromStd(r.legit), series(name), nextNumber(name)});
    }
    sortRows();
}

void UsersAdmin::sortRows()
{
    // QString's operator< compares UTF-16 code units, so the order is case-sensitive: "ZOE" sorts
    // before "ana". stable_sort keeps file order among equal names.
    std::stable_sort(rows_.begin(), rows_.end(), [](const UserRow& a, const UserRow& b) { return a.name < b.name; });
}

// Linear search by exact name. It returns -1 when the name is absent, and Modify then leaves the
// grid untouched.
int UsersAdmin::indexOf(const QString& name) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].name == name)
            return int(i);
    return -1;
}

QString UsersAdmin::CheckDialog(UserInput& input, bool adding) const
{
    // Each text has its spaces cleaned and is uppercased before being cut to its limit. The
    // results are written back into input, so Add and Modify receive the values that were checked.
    input.name = base::CleanSpaces(input.name).toUpper().left(kNameMax);
    input.legit = base::CleanSpaces(input.legit).toUpper().left(kNameMax);
    input.series = base::CleanSpaces(input.series).toUpper().left(kSeriesMax);
    if (input.name.isEmpty())
        return admintext::MissingName();
    // The name is the section of his settings: these characters would break it.
    for (const QChar c : admintext::ForbiddenNameCharacters())
        if (input.name.contains(c))
            return admintext::ForbiddenNameText();
    // Only adding checks for duplicates: Modify finds its record by this same name, so the row's
    // own name must not count as a clash.
    if (adding) {
        // The logged-in user is not in the grid, but his record is in the file.
        if (indexOf(input.name) >= 0 || file_.find(input.name.toStdString()))
            return admintext::NameExists();
    }
    return {};
}

QString UsersAdmin::fail(const QString& title, const QString& text)
{
    // The message is shown here, so callers only pass the returned text up.
    ui::ShowMessage(title, text, ui::BtnOk, ui::KindEroare);
    return text;
}

QString UsersAdmin::writeReceiptBook(const UserInput& input)
{
    // Writes SERIA, then CHIT, in the user's section. If SERIA fails, CHIT is not attempted, and
    // the settings' error text is returned for either failure.
    if (settings_.write(keys::SERIA, input.series, input.name) &&
        settings_.write(keys::CHIT, wholeNumber(input.number), input.name))
        return {};
    return settings_.errorString();
}

QString UsersAdmin::Add(const UserInput& input)
{
    const QString title = admintext::AddUserTitle();
    UsersChange change;
    try {
        // A new user always gets an empty password. The rank goes through RankFromName, so a name
        // not spelled as RankName spells it gives Rank::Unknown.
        change = file_.append({input.name.toStdString(), std::string(), RankFromName(input.rank.toStdString()),
                               input.legit.toStdString()});
    } catch (const std::exception& e) {
        return fail(title, admintext::UsersFileErrorText(QString::fromUtf8(e.what())));
    }
    if (change == UsersChange::NameExists)
        return fail(title, QStringLiteral("\r") + admintext::NameExists());
    if (const QString error = writeReceiptBook(input); !error.isEmpty())
        return fail(title, admintext::UsersFileErrorText(error));
    // The number goes through wholeNumber, matching what was written to CHIT, and the whole grid
    // is re-sorted after the push.
    rows_.push_back({input.name, QString(), input.rank, input.legit, input.series, wholeNumber(input.number)});
    sortRows();
    return {};
}

QString UsersAdmin::CheckModify(int row) const
{
    if (row < 0 || size_t(row) >= rows_.size())
        return admintext::NothingToModify();
    if (rows_[size_t(row)].name == fromStd(kAdminName))
        return admintext::UserCannotBeModified();
    return {};
}

QString UsersAdmin::Modify(const UserInput& input)
{
    const QString title = admintext::ModifyUserTitle();
    UsersChange change;
    try {
        change = file_.modify(input.name.toStdString(), RankFromName(input.rank.toStdString()),
                              input.legit.toStdString(), input.clearPassword);
    } catch (const std::exception& e) {
        return fail(title, admintext::UsersFileErrorText(QString::fromUtf8(e.what())));
    }
    if (change != UsersChange::Done) {
        // Changed by another workstation since the grid was built: show the file as it is.
        const QString text = fail(title, admintext::UserMissingText(input.name));
        // The rebuild runs after the message. Build itself may throw UsersFileError, which then
        // leaves Modify as an exception.
        Build(loggedIn_);
        return text;
    }
    if (const QString error = writeReceiptBook(input); !error.isEmpty())
        return fail(title, admintext::UsersFileErrorText(error));
    // The row is patched only after both the file and the settings were written; a name not in the
    // grid leaves rows_ as it was.
    const int i = indexOf(input.name);
    if (i >= 0) {
        UserRow& r = rows_[size_t(i)];
        r.rank = input.rank;
        r.legit = input.legit;
        r.series = input.series;
        r.number = wholeNumber(input.number);
        if (input.clearPassword)
            r.password.clear();
    }
    return {};
}

QString UsersAdmin::CheckDelete(int row) const
{
    if (row < 0 || size_t(row) >= rows_.size())
        return admintext::NothingToDeleteUsers();
    const UserRow& r = rows_[size_t(row)];
    // Deletion is refused for the name ADMIN and also for any row whose rank is ADMIN, whatever
    // its name.
    if (r.name == fromStd(kAdminName) || r.rank == rankText(Rank::Admin))
        return admintext::UserCannotBeDeleted();
    return {};
}

QString UsersAdmin::Delete(int row, bool* deleted)
{
    if (deleted)
        *deleted = false;
    // at throws std::out_of_range for a row outside the grid; CheckDelete rejects such rows when
    // it is called first. The name is copied because Build may replace rows_ below.
    const QString name = rows_.at(size_t(row)).name;
    const QString title = admintext::DeleteUserTitle();
    // Answering no returns "" while *deleted stays false; that flag is how callers tell a refusal
    // from a deletion.
    if (!ui::AskYes(title, admintext::DeleteUserQuestion(name), ui::KindAtentie))
        return {};
    UsersChange change;
    try {
        change = file_.remove(name.toStdString());
    } catch (const std::exception& e) {
        return fail(title, admintext::UsersFileErrorText(QString::fromUtf8(e.what())));
    }
    if (change != UsersChange::Done) {
        const QString text = fail(title, admintext::UserMissingText(name));
        Build(loggedIn_);
        return text;
    }
    // rows_ was not rebuilt on this path, so row still indexes the same user. The file moves its
    // last record into the freed slot, but the grid keeps its sorted order.
    rows_.erase(rows_.begin() + row);
    if (deleted)
        *deleted = true;
    return {};
}

} // namespace lirma::core
