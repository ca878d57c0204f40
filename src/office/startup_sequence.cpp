/*
 * Runs the program's start-up against its data folder in a fixed order: it prepares the folders,
 * chooses the local or a server data folder, opens a core::Session, creates missing tables, seeds
 * the administrator values, packs Datorii once a day, stamps and widens the schema, records the
 * version in the registry, reads the villages, removes orphan rows and extracts templates.
 * runSteps turns any fatal failure into a StartupError. runGuarded then does the maintenance-day
 * packing and the counter re-seeding, keeping their failures in StartupReport. Each step appends
 * plain lines to report_.actions and reports through the optional progress callback.
 */
#include "office/startup_sequence.h"

#include "documents/template_store.h"

#include "core/admin_settings.h"
#include "db/catalog.h"
#include "platform/base/dates.h"
#include "platform/base/edition.h"
#include "platform/registry/registry.h"
#include "platform/interaction/interaction.h"
#include "platform/interaction/program_language.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace lirma::office {

namespace {

// Turns a table's logical name into its file name through db::Table; it is used only in messages
// and log lines.
QString fileNameOf(std::string_view table) { return QString::fromStdString(db::Table(table).fileName); }

QString textOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The counters the re-seeding sets, in its order.
const std::array<const db::SettingKey*, 10>& reseededKeys()
{
    // Only the log lines of reseedCounters read this list; the re-seeding itself is done entirely
    // by Counters::ReseedCounters.
    static const std::array<const db::SettingKey*, 10> keys = {
        &db::keys::IDGOS, &db::keys::IDDAT,  &db::keys::IDRES, &db::keys::IDDEB,  &db::keys::IDCHIT,
        &db::keys::IDRC,  &db::keys::IDANUL, &db::keys::IDCOD, &db::keys::IDCONF, &db::keys::IDDETA};
    return keys;
}

} // namespace

// The maintenance error comes first, then the re-seeding error; the list is empty when both
// guarded steps succeeded or were skipped.
QStringList StartupReport::guardedErrors() const
{
    QStringList errors;
    if (!maintenanceError.isEmpty())
        errors.push_back(maintenanceError);
    if (!reseedError.isEmpty())
        errors.push_back(reseedError);
    return errors;
}

// Order: the refused server folder, the skipped daily Datorii pack, the settings writes, the
// failed widenings, then the guarded failures; any entry makes the command line exit with 1.
QStringList StartupReport::problems() const
{
    QStringList all;
    if (!serverMissing.isEmpty())
        all.push_back(QStringLiteral("server folder %1 lacks %2").arg(serverFolder, serverMissing.join(u' ')));
    if (!datoriiPackError.isEmpty())
        all.push_back(datoriiPackError);
    all += settingsErrors;
    all += upgradeErrors;
    all += guardedErrors();
    return all;
}

QString StartupSequence::LoadingDataText() { return QStringLiteral("Incarcare date"); }
QString StartupSequence::LoadingText() { return QStringLiteral("Incarcare ..."); }
QString StartupSequence::ServerTitle() { return QStringLiteral("Conectare server"); }

// The '\r' characters are the line breaks of the message box, which gives three lines: the path,
// the verdict and the advice.
QString StartupSequence::ServerMessage(const QString& path)
{
    return QStringLiteral("Baza de date ") + path + u'\r' + QStringLiteral("NU este accesibila sau este incompleta!") +
           u'\r' + QStringLiteral("Verificati conexiunea si baza si reporniti programul!");
}

// The status starts as LoadingDataText. When no date is given, options_.today still gets the
// current date for the maintenance-day check, but explicitToday_ stays false, so openData does not
// override the session's own date.
StartupSequence::StartupSequence(Options options)
    : options_(std::move(options)), folders_(options_.folders), status_(LoadingDataText())
{
    explicitToday_ = options_.today.isValid();
    if (!explicitToday_)
        options_.today = QDate::currentDate();
}

StartupSequence::~StartupSequence() = default;

// This and the three accessors below throw StartupError until openData has created the session.
core::Session& StartupSequence::session()
{
    if (!session_)
        throw StartupError("the data folder is not open yet");
    return *session_;
}

storage::Database& StartupSequence::database()
{
    if (!db_)
        throw StartupError("the data folder is not open yet");
    return *db_;
}

db::Settings& StartupSequence::settings()
{
    if (!settings_)
        throw StartupError("the data folder is not open yet");
    return *settings_;
}

db::Counters& StartupSequence::counters()
{
    if (!counters_)
        throw StartupError("the data folder is not open yet");
    return *counters_;
}

// With no callback set, as on the command line, the steps run silently. An advance of 0 only
// reports the status text.
void StartupSequence::step(int advance)
{
    if (progress_)
        progress_(status_, advance);
}

// Order matters: prepareFolders resets the data folder to the local one before chooseDataFolder
// may switch it to the server. openData needs that final folder. createTables needs the counters
// opened there, and Gospodar must exist before stampAndUpgrade counts it. checkMaintenanceDay must
// precede packDatorii and removeOrphans, and fillVillages must precede removeOrphans, which uses
// villages_.
void StartupSequence::runSteps()
{
    fixRegionalFormats();
    step();
    prepareFolders();
    step();
    chooseDataFolder();
    openData();
    step();
    checkMaintenanceDay();
    step();
    createTables();
    step();
    loadAdministratorValues();
    step();
    packDatorii();
    step();
    stampAndUpgrade();
    step();
    recordVersionInRegistry();
    step();
    fillVillages();
    step();
    removeOrphans();
    step();
    extractMissingTemplates();
    step();
}

// The re-seeding runs at every start, not only on maintenance days, and it still runs when the
// packing stopped on an error.
void StartupSequence::runGuarded()
{
    status_ = LoadingText();
    step();
    // Separately guarded: a table that cannot be packed never keeps the counters stale.
    maintainTables();
    reseedCounters();
    step();
}

void StartupSequence::fixRegionalFormats()
{
    // Romanian for Qt's own texts and the calendar's months and days, whatever the desktop says.
    // Numbers never go through the locale: the program writes them itself with "." (base::Decimal,
    // QString::number), and the locale omits group separators for views showing whole numbers.
    // Dates are always written through base::FormatDate ("dd.MM.yyyy").
    ui::UseProgramLanguage();
}

// Without a workstation only the data folder is created. With one, the local data, SQL work and
// temporary folders must each end up as folders, or the start stops.
void StartupSequence::prepareFolders()
{
    folders_.data = folders_.localData;
    if (!options_.workstation) {
        if (!QDir().mkpath(folders_.data))
            throw StartupError(QStringLiteral("cannot create the data folder %1").arg(folders_.data).toStdString());
        return;
    }
    for (const QString& folder : {folders_.localData, folders_.sqlWork, folders_.temp}) {
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            throw StartupError(QStringLiteral("cannot create the folder %1").arg(folder).toStdString());
    }
}

// An empty SERVER keeps the local folder. A refused server also keeps the local folder; the
// missing tables go into the report and the user is told. An accepted path is trimmed, made
// absolute and cleaned, so "/mnt/x/../date" becomes "/mnt/date".
void StartupSequence::chooseDataFolder()
{
    if (!options_.workstation)
        return;
    const QString server = registry::ReadRegistry(QStringLiteral("SERVER"));
    if (server.trimmed().isEmpty())
        return;
    report_.serverFolder = server;
    const QStringList missing = db::CheckServerFolder(server);
    if (missing.isEmpty()) {
        folders_.data = QDir::cleanPath(QFileInfo(server.trimmed()).absoluteFilePath());
        action(QStringLiteral("data folder %1 (server)").arg(folders_.data));
        return;
    }
    report_.serverMissing = missing;
    action(QStringLiteral("server folder %1 refused, it lacks %2").arg(server, missing.join(u' ')));
    ui::ShowMessage(ServerTitle(), ServerMessage(server), ui::BtnOk, ui::KindEroare);
}

// Any failure of the Session constructor becomes a StartupError naming the folder. db_, settings_
// and counters_ point into the session that session_ owns, so they stay valid as long as this
// sequence.
void StartupSequence::openData()
{
    try {
        session_ = std::make_unique<core::Session>(folders_, options_.workstation);
    } catch (const std::exception& e) {
        throw StartupError(
            QStringLiteral("cannot open the data folder %1: %2").arg(folders_.data, textOf(e)).toStdString());
    }
    if (explicitToday_)
        session_->setToday(options_.today);
    db_ = &session_->database();
    settings_ = &session_->settings();
    counters_ = &session_->counters();
    // An empty or damaged settings file is not a first start: going on would hand out
    // counters and receipt numbers again from 1.
    if (const QString damage = settings_->check(); !damage.isEmpty())
        throw StartupError(damage.toStdString());
}

// The day number, as text, is compared with LASTPACK as text, so an empty LASTPACK always makes a
// maintenance day. Example: today 45000 and LASTPACK "44999" make one; once packDatorii stores
// "45000", later starts that day are not maintenance days.
void StartupSequence::checkMaintenanceDay()
{
    report_.today = QString::number(base::DayNumber(options_.today));
    report_.lastPack = settings_->read(db::keys::LASTPACK);
    // The first start of a calendar day, per data folder.
    report_.maintenanceDay = report_.today != report_.lastPack;
    action(report_.maintenanceDay
               ? QStringLiteral("maintenance day %1 (LASTPACK %2)")
                     .arg(report_.today, report_.lastPack.isEmpty() ? QStringLiteral("none") : report_.lastPack)
               : QStringLiteral("not a maintenance day (LASTPACK %1)").arg(report_.lastPack));
}

// Seed's problems are reported, never thrown, so a settings write that fails does not stop the
// start.
void StartupSequence::loadAdministratorValues()
{
    // A new database gets its Ini.dbf and first settings here, never from a command that only reads.
    core::AdminSettings admin(session_->admin(), *db_, *settings_);
    admin.setFiscalYear(session_->fiscalYear());
    for (const QString& problem : admin.Seed()) {
        report_.settingsErrors.push_back(problem);
        action(problem);
    }
    // Nobody has logged in yet: the per-user boxes read off until the login loads them again.
    admin.Load(QString());
}

// Each id that CreateMissingTables asks for comes from NextId on IDCOD, so each call advances that
// counter. A non-numeric counter becomes a CounterError, which the catch below turns into a
// StartupError.
void StartupSequence::createTables()
{
    try {
        const db::CreateResult created = db::CreateMissingTables(*db_, {}, [this]() -> int64_t {
            const QString id = counters_->NextId(db::keys::IDCOD);
            const std::optional<int64_t> value = db::parseWhole(id);
            if (!value)
                throw db::CounterError("IDCOD is not a whole number: " + id.toStdString());
            return *value;
        });
        for (const std::string& name : created.created) {
            report_.created.push_back(QString::fromStdString(name));
            action(QStringLiteral("created %1").arg(QString::fromStdString(name)));
        }
        report_.codclRowsSeeded = created.codclRowsSeeded;
        if (created.codclRowsSeeded > 0)
            action(QStringLiteral("seeded %1 with %2 rows")
                       .arg(fileNameOf("CODCL"), QString::number(created.codclRowsSeeded)));
    } catch (const std::exception& e) {
        throw StartupError(QStringLiteral("cannot create the tables: %1").arg(textOf(e)).toStdString());
    }
}

// Only on a maintenance day. LASTPACK is written only after a successful pack. If that write
// fails, the pack still counts, but the next start is again a maintenance day and packs again.
void StartupSequence::packDatorii()
{
    if (!report_.maintenanceDay)
        return;
    const QString file = fileNameOf("Datorii");
    try {
        db_->packTable(db::Table("Datorii").sqlName());
    } catch (const std::exception& e) {
        // Held or damaged: skipped without LASTPACK, so that the next start tries again.
        report_.datoriiPackError = QStringLiteral("packing %1 failed: %2").arg(file, textOf(e));
        action(QStringLiteral("skipped packing %1: %2").arg(file, textOf(e)));
        return;
    }
    report_.datoriiPacked = true;
    action(QStringLiteral("packed %1").arg(file));
    if (settings_->write(db::keys::LASTPACK, report_.today)) {
        report_.lastPackWritten = true;
        action(QStringLiteral("set LASTPACK %1").arg(report_.today));
    } else {
        report_.settingsErrors.push_back(QStringLiteral("LASTPACK not stored: %1").arg(settings_->errorString()));
        action(report_.settingsErrors.back());
    }
}

// VER23 is logged only when StampVersion actually changed it; a failed write is only reported.
void StartupSequence::stampAndUpgrade()
{
    const QString before = settings_->read(db::keys::VER23);
    if (settings_->StampVersion()) {
        const QString after = settings_->read(db::keys::VER23);
        if (after != before)
            action(QStringLiteral("stamped VER23 %1").arg(after));
    } else {
        report_.settingsErrors.push_back(QStringLiteral("VER23 not stored: %1").arg(settings_->errorString()));
        action(report_.settingsErrors.back());
    }

    // gospodarEmpty is read before the widening, and a failed count is fatal.
    try {
        report_.gospodarEmpty = db_->scalar("SELECT COUNT(*) FROM Gospodar").toInt() == 0;
    } catch (const std::exception& e) {
        throw StartupError(QStringLiteral("cannot read %1: %2").arg(fileNameOf("Gospodar"), textOf(e)).toStdString());
    }

    // Widenings that fail are kept in upgradeErrors and do not stop the start.
    const db::UpgradeResult upgrade = db::UpgradeSchema(*db_);
    for (const std::string& column : upgrade.widened) {
        report_.widened.push_back(QString::fromStdString(column));
        action(QStringLiteral("widened %1").arg(QString::fromStdString(column)));
    }
    for (const auto& [column, error] : upgrade.failed) {
        report_.upgradeErrors.push_back(QStringLiteral("widening %1 failed: %2")
                                            .arg(QString::fromStdString(column), QString::fromStdString(error)));
        action(report_.upgradeErrors.back());
    }
}

// Skipped on command-line starts, which leave the per-workstation store untouched.
void StartupSequence::recordVersionInRegistry()
{
    if (!options_.workstation)
        return;
    // The stored text is the version, never the title: both values are rewritten at every
    // start, which keeps CALE right after the program folder moved.
    if (registry::ReadRegistry(QStringLiteral("VER")) != base::edition::AppTitle()) {
        registry::WriteRegistry(QStringLiteral("CALE"), folders_.program);
        registry::WriteRegistry(QStringLiteral("VER"), base::edition::VersionText());
    }
}

// removeOrphans needs this list, so failing to read it ends the start.
void StartupSequence::fillVillages()
{
    try {
        villages_ = db::VillageList(*db_);
    } catch (const std::exception& e) {
        throw StartupError(QStringLiteral("cannot read the villages: %1").arg(textOf(e)).toStdString());
    }
}

// When RemoveOrphans reports that no village is known, nothing is deleted and orphansChecked stays
// false.
void StartupSequence::removeOrphans()
{
    // On a shared server folder other workstations may be adding villages right now.
    if (!report_.maintenanceDay || !folders_.isLocal())
        return;
    try {
        report_.orphans = db::RemoveOrphans(*db_, villages_);
    } catch (const std::exception& e) {
        throw StartupError(
            QStringLiteral("cannot remove the rows without a taxpayer: %1").arg(textOf(e)).toStdString());
    }
    report_.orphansChecked = !report_.orphans.skipped;
    if (report_.orphans.skipped) {
        action(QStringLiteral("orphan removal skipped: no village known"));
        return;
    }
    // Every table gets a report line. The activity log, with an empty ROL, gets only tables where
    // rows were actually deleted.
    for (const auto& [table, count] : report_.orphans.deleted) {
        const QString file = fileNameOf(table);
        action(QStringLiteral("removed %1 orphan rows from %2").arg(QString::number(count), file));
        if (count > 0 && log_)
            log_(QString(),
                 QStringLiteral("Sterse %1 randuri fara contribuabil din %2").arg(QString::number(count), file));
    }
}

// Only the templates that were written are logged. Any template that failed ends the start, after
// the written ones are recorded.
void StartupSequence::extractMissingTemplates()
{
    const documents::EnsureResult result = documents::EnsureTemplates(folders_);
    for (const QString& written : result.written)
        action(QStringLiteral("Model extras: ") + written);
    if (!result.ok())
        throw StartupError(
            (QStringLiteral("Modelele de documente nu au putut fi scrise: ") + result.failed.join(", ")).toStdString());
}

// On a maintenance day the packs of the first list, the Datorii index on IDGOS and the packs of
// the second list advance the bar by 42, 0 and 23, which is 65 in all. Other days add nothing
// here.
void StartupSequence::maintainTables()
{
    if (!report_.maintenanceDay)
        return;
    struct Pack {
        std::string_view table;
        int advance;
    };
    static constexpr Pack before[] = {{"DefZone", 2}, {"Gospodar", 5}, {"Pag1", 5}, {"Pag2", 5}, {"Pag4", 5},
                                      {"Pag5", 5},    {"Pag6", 5},     {"Pag7", 5}, {"Pag8", 5}};
    static constexpr Pack after[] = {{"SoldCalc", 5}, {"Chitante", 5}, {"UndelDat", 3}, {"UndelSold", 2},
                                     {"CodCL", 3},    {"ChitAnul", 2}, {"Confirm", 3}};
    // Set before each pack so the catch can name the table that failed; the first failure skips
    // every later table.
    QString current;
    try {
        auto pack = [&](const Pack& p) {
            current = fileNameOf(p.table);
            db_->packTable(db::Table(p.table).sqlName());
            report_.packed.push_back(current);
            action(QStringLiteral("packed %1").arg(current));
            step(p.advance);
        };
        for (const Pack& p : before)
            pack(p);
        // The index is optional: a failure to add it is only logged and the packing goes on.
        try {
            db_->addIndex(db::Table("Datorii").sqlName(), "IDGOS");
            action(QStringLiteral("indexed %1 on IDGOS").arg(fileNameOf("Datorii")));
        } catch (const std::exception& e) {
            action(QStringLiteral("index IDGOS of %1 not added: %2").arg(fileNameOf("Datorii"), textOf(e)));
        }
        for (const Pack& p : after)
            pack(p);
    } catch (const std::exception& e) {
        report_.maintenanceError = QStringLiteral("packing %1 failed: %2").arg(current, textOf(e));
        action(report_.maintenanceError);
    }
}

// A failure leaves reseeded false and is reported once the main window has closed; the counters
// are then logged only after a successful re-seed.
void StartupSequence::reseedCounters()
{
    try {
        counters_->ReseedCounters(*db_);
    } catch (const std::exception& e) {
        report_.reseedError = QStringLiteral("re-seeding the counters failed: %1").arg(textOf(e));
        action(report_.reseedError);
        return;
    }
    report_.reseeded = true;
    for (const db::SettingKey* key : reseededKeys())
        action(QStringLiteral("counter %1 %2").arg(QString(key->key), counters_->PeekId(*key)));
}

} // namespace lirma::office
