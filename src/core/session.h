// The office session: everything one run works with, opened once from the program folder and
// the data folder. The program, the command line, the demo, the benchmarks and the tests all
// hold one; windows and commands take what they need from it instead of from globals.
#pragma once

#include "core/current_user.h"
#include "platform/base/files.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>

namespace lirma::storage {
class Database;
}
namespace lirma::db {
class Settings;
class Counters;
} // namespace lirma::db

namespace lirma::core {

class AdminValues;
class ActivityLog;

class Session {
public:
    // Opens the tables of folders.data (and, for a workstation, the temporary folder's work
    // tables) with the settings file and the counters beside them. Nothing is written.
    // Throws storage::StorageError when the data folder cannot be opened.
    explicit Session(base::Folders folders, bool workstation = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const base::Folders& folders() const { return folders_; }
    storage::Database& database() { return *db_; }
    db::Settings& settings() { return *settings_; }
    db::Counters& counters() { return *counters_; }
    // The administrator values; loaded by the start-up and again for each user who logs in.
    AdminValues& admin() { return *admin_; }
    // Loads the administrator values for a user ("" before anyone logged in: the per-user boxes
    // read off). Writes nothing; returns what could not be read.
    QStringList loadAdministratorValues(const QString& userName);
    ActivityLog& log() { return *log_; }

    // The user logged in (rank Unknown before a login).
    const CurrentUserInfo& user() const;
    void setUser(const CurrentUserInfo& user);

    // The session's day: the machine's date unless a test or a --date option set one.
    QDate today() const;
    QDateTime now() const;
    void setToday(const QDate& day) { today_ = day; }
    // The fiscal year of this database: the edition's unless a test, the demo or the command
    // line's --year set another (last year's folder opened to read its balances).
    int fiscalYear() const { return fiscalYear_; }
    void setFiscalYear(int year) { fiscalYear_ = year; }
    // Today, or the last day of the fiscal year when today is later: the day a dialog proposes.
    QDate proposedDate() const;

private:
    base::Folders folders_;
    std::unique_ptr<storage::Database> db_;
    std::unique_ptr<db::Settings> settings_;
    std::unique_ptr<db::Counters> counters_;
    std::unique_ptr<AdminValues> admin_;
    std::unique_ptr<ActivityLog> log_;
    QDate today_;
    int fiscalYear_;
};

} // namespace lirma::core
