/*
 * Builds a run's objects in member order: the database over the data folder, settings and counters
 * beside it, empty administrator values, and the edition's fiscal year. The constructor then gives
 * the database, settings and counters one shared lock wait. The activity log is created last
 * because it needs the database and calls back into the session's clock. The current user lives in
 * the process-wide store, not in the session.
 */
#include "core/session.h"

#include "core/activity_log.h"
#include "core/admin_settings.h"
#include "core/admin_values.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/base/edition.h"
#include "platform/storage/storage.h"

namespace lirma::core {

Session::Session(base::Folders folders, bool workstation)
    : folders_(std::move(folders)), db_(std::make_unique<storage::Database>(folders_.data.toStdString())),
      settings_(std::make_unique<db::Settings>(db::Settings::inFolders(folders_.data, folders_.localData))),
      counters_(std::make_unique<db::Counters>(db::settingsPathIn(folders_.data))),
      admin_(std::make_unique<AdminValues>()), fiscalYear_(base::edition::FiscalYear)
{
    // The temporary folder's tables are registered only for a workstation.
    if (workstation)
        db_->registerFolder(folders_.temp.toStdString(), true);
    // How long a write waits for another workstation's lock ([SERVER] ASTEPTAREBLOCARE).
    const auto wait = settings_->lockWait();
    db_->setLockTimeout(wait);
    settings_->setLockWait(wait);
    counters_->setLockWait(wait);
    // Every log row carries the name of the user logged in at the time it is written.
    log_ = std::make_unique<ActivityLog>(
        *db_, folders_, [] { return CurrentUser().name; }, [this] { return now(); });
}

Session::~Session() = default;

const CurrentUserInfo& Session::user() const { return CurrentUser(); }

void Session::setUser(const CurrentUserInfo& user) { SetCurrentUser(user); }

QStringList Session::loadAdministratorValues(const QString& userName)
{
    // A loader is built per call on the session's objects, and the fiscal year is set before Load
    // reads anything.
    AdminSettings loader(*admin_, *db_, *settings_);
    loader.setFiscalYear(fiscalYear_);
    loader.Load(userName);
    return loader.problems();
}

QDate Session::today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

QDateTime Session::now() const
{
    const QDateTime clock = QDateTime::currentDateTime();
    // A set day keeps the machine's time of day; only the date part is replaced.
    return today_.isValid() ? QDateTime(today_, clock.time()) : clock;
}

// When today falls after the fiscal year, this proposes December 31 of that year instead.
QDate Session::proposedDate() const { return std::min(today(), QDate(fiscalYear(), 12, 31)); }

} // namespace lirma::core
