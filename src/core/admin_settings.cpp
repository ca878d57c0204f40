/*
 * Moves the administrator window's values between an AdminValues holder, the Ini.dbf table and the
 * settings file. Load resets to design values and locks every page. It then reads Ini.dbf, and
 * lets the settings file override number values and set the check boxes. Save checks and
 * normalizes the numbers, then writes Ini.dbf in one transaction and then the settings file. After
 * that it logs each changed importable value against the texts marked at load. Seed prepares a new
 * database, and the import reads the tax values of another folder's Ini.dbf through a temporary
 * copy.
 */
#include "core/admin_settings.h"

#include "core/admin_texts.h"
#include "db/catalog.h"
#include "platform/base/edition.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <map>
#include <stdexcept>

namespace lirma::core {

using storage::TextOf;

namespace {

namespace keys = db::keys;
using base::Decimal;
using storage::Params;
using storage::StorageError;

// The shortest decimal text of a number; nullopt for text that is no number.
std::optional<QString> decimalText(const QString& value)
{
    // Yields the decimal's shortest text, so "0.50" becomes "0.5".
    const auto d = Decimal::parse(QStringView(value));
    if (!d)
        return std::nullopt;
    return d->toQString();
}

// The legal intervals of the building-tax rates, in the order they are checked.
struct Interval {
    const char* name;
    const char* low;
    const char* high;
};
// Bounds are inclusive and checked in this order. A value outside its interval only asks the user
// whether to go on, unlike the checks that follow it.
constexpr Interval kIntervals[] = {
    {admin_names::CotaCRPF, "0.08", "0.2"},
    {admin_names::CotaCNPF, "0.2", "1.3"},
    {admin_names::CotaCRPJ, "0.08", "0.2"},
    {admin_names::CotaCNPJ, "0.2", "1.3"},
};

// Upper limit of MajHCL; 50 is accepted, 50.1 refused.
const Decimal kMaximumIncrease = Decimal(50);

// Ini.dbf in a folder, found without regard to case; "" when absent.
QString findIniIn(const QString& folder)
{
    // The file name comes from the catalog's table definition and is compared in lower case.
    const QString wanted = QString::fromStdString(db::Table("Ini.dbf").fileName).toLower();
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.toLower() == wanted)
            return dir.filePath(name);
    return {};
}

} // namespace

// Only rows of the three owners are read. They are ordered by FORMA then NUME, and insert
// overwrites, so the last owner's row for a name wins. Keys are trimmed upper-case names; values
// are kept untrimmed; rows with a blank name are skipped.
QHash<QString, QString> ReadIniValues(storage::Database& db, const QString& table)
{
    QHash<QString, QString> values;
    const std::string sql =
        "SELECT FORMA, NUME, VALOARE FROM " + table.toStdString() + " WHERE FORMA IN (?, ?, ?) ORDER BY FORMA, NUME";
    const storage::ResultSet rs = db.query(sql, {kIniOwners[0], kIniOwners[1], kIniOwners[2]});
    // FORM4 < FR12 < FRCOMB: the later owner overrides the earlier one.
    for (const auto& row : rs.rows) {
        const QString name = TextOf(row[1]).trimmed();
        if (!name.isEmpty())
            values.insert(name.toUpper(), TextOf(row[2]));
    }
    return values;
}

// The fiscal year starts as the edition's and decides the year value used for ADMINBLOCAT.
AdminSettings::AdminSettings(AdminValues& values, storage::Database& db, db::Settings& settings)
    : values_(values), db_(db), settings_(settings), fiscalYear_(base::edition::FiscalYear)
{}

QString AdminSettings::iniTable() const { return QString::fromStdString(db::Table("Ini.dbf").sqlName()); }

// Drops any existing Ini.dbf and rebuilds it with one row per non-check input, all under the first
// owner. This means rows of the other owners do not survive. The inserts run in one transaction.
void AdminSettings::CreateIniTable()
{
    const db::TableDef& def = db::Table("Ini.dbf");
    if (db_.tableExists(def.sqlName()))
        db_.dropTable(def.sqlName());
    db_.createTable(def.fileName, def.fields);
    const std::string sql = "INSERT INTO " + def.sqlName() + " (FORMA, NUME, VALOARE) VALUES (?, ?, ?)";
    storage::Transaction t(db_);
    for (const QString& name : values_.names()) {
        if (!values_.input(name)->inIni())
            continue;
        db_.exec(sql, {kIniOwners[0], name.toStdString(), values_.text(name).toStdString()});
    }
    t.commit();
}

// A failing Ini.dbf read is recorded in problems_ while the settings file is still loaded.
// markLoaded then records the texts that logLevelChanges later compares with.
void AdminSettings::Load(const QString& userName)
{
    problems_.clear();
    values_.resetToDesign();
    // Legal levels stay read-only until UnlockPage opens their page.
    values_.lockAll();
    try {
        loadIni();
    } catch (const std::exception& e) {
        problems_.push_back(QStringLiteral("Ini.dbf: ") + QString::fromUtf8(e.what()));
    }
    loadSettings(userName);
    values_.markLoaded();
}

void AdminSettings::loadIni()
{
    const QString table = iniTable();
    // A new database keeps the design values until Seed() stores them: loading never writes.
    if (!iniHasRows())
        return;
    const QHash<QString, QString> rows = ReadIniValues(db_, table);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // The key is the upper-cased name, but setText gets the component's own spelling. Names
        // matching no input, or a check box, are ignored.
        const AdminInput* in = values_.input(it.key());
        if (in && in->inIni())
            values_.setText(in->name, it.value());
    }
}

bool AdminSettings::iniHasRows() const
{
    const std::string table = iniTable().toStdString();
    // A missing table and an empty one both count as no rows.
    return db_.tableExists(table) && db_.scalar("SELECT COUNT(*) FROM " + table).toInt() > 0;
}

// Pending means RataInfE is above zero while RATAINFPF has never been stored (reads empty).
bool AdminSettings::inflationFlagPending() const
{
    return values_.numberOrZero(QString::fromLatin1(admin_names::RataInfE)) > Decimal() &&
           settings_.read(keys::RATAINFPF).isEmpty();
}

// Error texts are collected rather than thrown. Ini.dbf is created only when it has no rows, and
// the two settings keys are set only when empty; ADMINBLOCAT starts at the fiscal year.
QStringList AdminSettings::Seed()
{
    QStringList problems;
    auto keep = [&](bool ok) {
        if (!ok)
            problems.push_back(settings_.errorString());
    };
    try {
        if (!iniHasRows())
            CreateIniTable(); // the file holds the design values from now on
    } catch (const std::exception& e) {
        problems.push_back(QStringLiteral("Ini.dbf: ") + QString::fromUtf8(e.what()));
    }
    keep(settings_.initWhenEmpty(keys::FARAMAJORARI));
    keep(settings_.initWhenEmpty(keys::ADMINBLOCAT, QString::number(fiscalYear_)));
    // A separate holder and reader find the inflation flag without touching values_. With an empty
    // user name, per-user check boxes simply read as off.
    AdminValues probe;
    AdminSettings reader(probe, db_, settings_);
    reader.setFiscalYear(fiscalYear_);
    reader.Load(QString());
    if (reader.inflationFlagPending())
        keep(settings_.write(keys::RATAINFPF, QStringLiteral("DA")));
    return problems;
}

void AdminSettings::loadSettings(const QString& userName)
{
    faraMajorari_ = settings_.isOn(keys::FARAMAJORARI);
    yearLocked_ = settings_.isOn(keys::ADMINBLOCAT, QString::number(fiscalYear_));

    for (const QString& name : values_.names()) {
        const AdminInput* in = values_.input(name);
        // Only number inputs with a settings key are overridden from the settings file; check
        // boxes follow below.
        if (!in->setting || in->kind != InputKind::Number)
            continue;
        if (in->setting->kind == db::SettingKind::Whole) {
            // A whole number, or the value the field already holds.
            if (const auto whole = db::parseWhole(settings_.read(*in->setting)))
                values_.setText(name, QString::number(*whole));
        } else {
            // A decimal setting that is no number falls back to the design value, not to what
            // Ini.dbf gave.
            values_.setText(name, decimalText(settings_.number(*in->setting)).value_or(in->design));
        }
    }

    // An inflation rate without its flag reads as flagged, as Seed() stores it.
    const bool inflationFlag = inflationFlagPending();
    for (const QString& name : values_.names()) {
        const AdminInput* in = values_.input(name);
        if (in->kind != InputKind::Check || !in->setting)
            continue;
        // Per-user check boxes read as off when there is no user name.
        bool on = in->setting->perUser() ? (!userName.isEmpty() && settings_.isOn(*in->setting, userName))
                                         : settings_.isOn(*in->setting);
        if (inflationFlag && in->setting == &keys::RATAINFPF)
            on = true;
        values_.setChecked(name, on);
    }
}

// Checks in a fixed order, showing the Buildings page before each complaint when a showPage hook
// is set. First come the rate intervals (the user may go on), then the evaluation years rewritten
// as a whole number that must be at least 1. Last comes MajHCL, at most 50 after normalizing.
bool AdminSettings::checkBeforeSave(const SaveHooks& hooks)
{
    auto showBuildings = [&] {
        if (hooks.showPage)
            hooks.showPage(AdminPage::Buildings);
    };
    for (const Interval& i : kIntervals) {
        const QString name = QString::fromLatin1(i.name);
        const Decimal value = values_.numberOrZero(name);
        // The bound texts are fixed decimals, so dereferencing the parse is sound; CotaCRPF at
        // 0.05 falls below 0.08 and asks.
        if (value >= *Decimal::parse(i.low) && value <= *Decimal::parse(i.high))
            continue;
        showBuildings();
        if (!ui::AskYes(admintext::RatesTitle(),
                        admintext::RateOutsideText(name, QString::fromLatin1(i.low), QString::fromLatin1(i.high)),
                        ui::KindAtentie))
            return false;
    }

    const QString years = QString::fromLatin1(admin_names::EvalPJAni);
    // Truncated, so "3.7" becomes 3 and is written back, while "0.9" becomes 0 and is refused.
    const int64_t wholeYears = values_.numberOrZero(years).trunc();
    values_.setText(years, QString::number(wholeYears));
    if (wholeYears < 1) {
        showBuildings();
        ui::ShowProblem(admintext::WrongYears(), values_.widget(years));
        return false;
    }

    // Rewritten as decimal text so the stored texts and the limit check use the normalized
    // numbers.
    for (const char* n : {admin_names::RataInfE, admin_names::MajHCL}) {
        const QString name = QString::fromLatin1(n);
        values_.setText(name, values_.numberOrZero(name).toQString());
    }
    const QString increase = QString::fromLatin1(admin_names::MajHCL);
    if (values_.numberOrZero(increase) > kMaximumIncrease) {
        showBuildings();
        ui::ShowProblem(admintext::MaximumIncrease(), values_.widget(increase));
        return false;
    }
    return true;
}

// Returns Stopped when a check refuses, Failed when a write fails, and Saved otherwise. The
// progress goes to 6 of 10 before writing and to 10 after.
AdminSettings::SaveOutcome AdminSettings::Save(const QString& userName, const SaveHooks& hooks)
{
    if (!checkBeforeSave(hooks))
        return SaveOutcome::Stopped;
    // The other numbers kept in the settings file are stored as decimal text too.
    for (const QString& name : values_.names()) {
        const AdminInput* in = values_.input(name);
        if (in->setting && in->kind == InputKind::Number)
            values_.setText(name, values_.numberOrZero(name).toQString());
    }

    ui::Progress& progress = ui::interaction().progress();
    progress.setText(admintext::SavingProgress());
    progress.setMaximum(10);
    progress.Begin();
    progress.setPosition(6);

    QString failure;
    try {
        writeIni();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty())
        failure = writeSettings(userName).join(QLatin1Char('\r'));
    if (!failure.isEmpty()) {
        progress.End();
        ui::ShowMessage(admintext::SavingProgress(), admintext::SaveFailedText(failure), ui::BtnOk, ui::KindEroare);
        return SaveOutcome::Failed;
    }
    // Logging and the new baseline happen only after a complete save.
    logLevelChanges(hooks.log);
    progress.setPosition(10);
    progress.End();
    return SaveOutcome::Saved;
}

// Recreates Ini.dbf when missing. Each value updates every row of every owner whose name matches
// without regard to case. A row under the first owner is inserted only when that owner has none,
// so FR12's "ec1za" and FORM4's "EC1ZA" both get the new value.
void AdminSettings::writeIni()
{
    const QString table = iniTable();
    if (!db_.tableExists(table.toStdString()))
        CreateIniTable();
    const std::string t = table.toStdString();

    // The names as each owner's rows spell them, so that an update finds its rows by equality
    // whatever the case they were written in.
    std::map<QString, std::map<QString, QStringList>> spelled; // owner -> upper name -> names
    const storage::ResultSet rs = db_.query("SELECT FORMA, NUME FROM " + t + " WHERE FORMA IN (?, ?, ?)",
                                            {kIniOwners[0], kIniOwners[1], kIniOwners[2]});
    for (const auto& row : rs.rows) {
        // The untrimmed stored spelling is kept, so the UPDATE's equality test finds exactly that
        // row.
        const QString name = TextOf(row[1]);
        QStringList& list = spelled[TextOf(row[0])][name.trimmed().toUpper()];
        if (!list.contains(name))
            list.push_back(name);
    }

    const std::string update = "UPDATE " + t + " SET VALOARE = ? WHERE FORMA = ? AND NUME = ?";
    const std::string insert = "INSERT INTO " + t + " (FORMA, NUME, VALOARE) VALUES (?, ?, ?)";
    storage::Transaction tx(db_);
    for (const QString& name : values_.names()) {
        if (!values_.input(name)->inIni())
            continue;
        const std::string value = values_.text(name).toStdString();
        const QString key = name.toUpper();
        for (const char* owner : kIniOwners)
            for (const QString& stored : spelled[QString::fromLatin1(owner)][key])
                db_.exec(update, {value, owner, stored.toStdString()});
        // A file of an older edition may lack the row: it is added so the value is kept.
        if (spelled[QString::fromLatin1(kIniOwners[0])][key].isEmpty())
            db_.exec(insert, {kIniOwners[0], name.toStdString(), value});
    }
    tx.commit();
}

// Writes every input with a settings key, check boxes included, and skips per-user keys without a
// user name. It stops at the first failing write and returns only that error text.
QStringList AdminSettings::writeSettings(const QString& userName)
{
    QStringList failures;
    for (const QString& name : values_.names()) {
        const AdminInput* in = values_.input(name);
        if (!in->setting)
            continue;
        if (in->setting->perUser() && userName.isEmpty())
            continue;
        const QString value = values_.text(name); // check boxes give "DA"/"NU"
        const bool ok = in->setting->perUser() ? settings_.write(*in->setting, value, userName)
                                               : settings_.write(*in->setting, value);
        if (!ok) {
            failures.push_back(settings_.errorString());
            break;
        }
    }
    return failures;
}

// Logs only importable values whose text differs from the loaded one, with an empty first
// argument. Marking afterwards makes the next save compare with these texts.
void AdminSettings::logLevelChanges(const LogFn& log)
{
    for (const QString& name : values_.names()) {
        const QString now = values_.text(name);
        const QString before = values_.loadedText(name);
        if (values_.input(name)->importable() && now != before && log)
            log(QString(), admintext::LevelChangedAction(name, before, now));
    }
    values_.markLoaded();
}

// A check box may only be set while RataInfE is not zero; otherwise it is unchecked again and a
// balloon shows at its widget.
bool AdminSettings::AllowInflationCheck(const QString& name)
{
    if (values_.numberOrZero(QString::fromLatin1(admin_names::RataInfE)) != Decimal())
        return true;
    ui::ShowProblem(admintext::InflationFirst(), values_.widget(name));
    values_.setChecked(name, false);
    return false;
}

// Throws when the folder has no Ini.dbf or the copy fails. The file is copied into workFolder
// under the catalog's file name, after any earlier copy is removed. Only importable inputs whose
// source value parses as a decimal are taken, trimmed, and their count is returned.
int AdminSettings::ImportLevels(const QString& sourceFolder, const QString& workFolder)
{
    const QString source = findIniIn(sourceFolder);
    if (source.isEmpty())
        throw std::runtime_error("no Ini.dbf in " + sourceFolder.toStdString());
    QDir().mkpath(workFolder);
    const QString copy = QDir(workFolder).filePath(QString::fromStdString(db::Table("Ini.dbf").fileName));
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        throw StorageError("cannot copy " + source.toStdString() + " to " + workFolder.toStdString());

    QHash<QString, QString> rows;
    {
        // The block destroys the database object before the copy is removed.
        storage::Database other(workFolder.toStdString());
        rows = ReadIniValues(other, iniTable());
    }
    QFile::remove(copy);

    int taken = 0;
    for (const QString& name : values_.names()) {
        const AdminInput* in = values_.input(name);
        if (!in->importable())
            continue;
        const auto it = rows.constFind(name.toUpper());
        if (it == rows.cend() || !Decimal::parse(QStringView(*it)))
            continue;
        values_.setText(name, it->trimmed());
        ++taken;
    }
    return taken;
}

// Returns -1 when the dialog is cancelled, the folder holds no Ini.dbf or the import throws;
// otherwise the count taken, which may be 0.
int AdminSettings::ImportLevelsChosen(const QString& startFolder, const QString& workFolder)
{
    const QString folder = ui::interaction().chooseFolder(admintext::ImportChooseCaption(), startFolder);
    if (folder.isEmpty())
        return -1;
    if (findIniIn(folder).isEmpty()) {
        ui::ShowMessage(admintext::ImportTitle(), admintext::ImportMissingText(folder), ui::BtnOk, ui::KindEroare);
        return -1;
    }
    try {
        const int taken = ImportLevels(folder, workFolder);
        ui::ShowMessage(admintext::ImportTitle(), admintext::ImportDoneText(taken, folder), ui::BtnOk,
                        ui::KindInformatie);
        return taken;
    } catch (const std::exception& e) {
        ui::ShowMessage(admintext::ImportTitle(), admintext::ImportFailedText(QString::fromUtf8(e.what())), ui::BtnOk,
                        ui::KindEroare);
        return -1;
    }
}

// An already unlocked page returns true without asking; otherwise the page is unlocked only on a
// yes.
bool AdminSettings::UnlockPage(AdminPage page)
{
    if (values_.isPageUnlocked(page))
        return true;
    if (!ui::AskYes(admintext::UnlockTitle(), admintext::UnlockQuestion(), ui::KindAtentie))
        return false;
    values_.setPageUnlocked(page, true);
    return true;
}

} // namespace lirma::core
