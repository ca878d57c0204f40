/*
 * Builds the new fiscal year from last year's data folder. Last year is first marked locked in its
 * settings. The current data folder is then copied into a staging work folder, and the listed
 * files of last year are copied over it. Inside one storage transaction, last year's purchases and
 * sales, the removal of departed buildings and the carried balances are written into the staged
 * database. Only when all of that succeeds are the staged files swapped into the data folder by
 * SwapFolderContents. Local guard structs restore the lock value, delete the work folders and end
 * the progress window on the return paths after each is set up. Counts and failures accumulate in
 * the NewYearReport.
 */
#include "maintenance/new_year.h"

#include "assessment/year_transfer.h"
#include "collections/balance_store.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/settings.h"
#include "maintenance/backup.h"
#include "maintenance/folder_swap.h"
#include "maintenance/new_year_texts.h"
#include "platform/base/decimal.h"
#include "platform/base/files.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/storage.h"
#include "register/year_transfer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lirma::maintenance {
namespace {

// The import's error log: every line appended at once, with the time, and counted.
class ImportLog {
public:
    // The report is held by reference, so it must outlive the log; in NewYearImport the report is
    // declared before the log.
    ImportLog(QString path, NewYearReport& report) : path_(std::move(path)), report_(report) {}
    void error(const QString& text)
    {
        // The count rises before the file is opened, so a line that could not be written is still
        // counted in loggedErrors.
        ++report_.loggedErrors;
        // The file is opened anew for each line, so every line reaches the disk at once; when the
        // open fails, the line is dropped without a sign.
        QFile f(path_);
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write((QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                     QLatin1Char('\t') + text + QLatin1Char('\n'))
                        .toUtf8());
    }

private:
    QString path_;
    NewYearReport& report_;
};

// A file of a folder found without regard to case ("" when absent).
QString FindNoCase(const QString& folder, const QString& name)
{
    // The exact name is tried first, so the folder is listed only when that misses; the listing
    // includes hidden files and returns the first case-insensitive match.
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (info.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return info.absoluteFilePath();
    return {};
}

// A missing .rtf template is passed over without an entry in failedCopies; none of them is in the
// required list.
bool IsOptionalTemplate(const QString& name) { return name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive); }

// Last year's purchases and sales applied to the staged asset pages: only the first six pairs, a
// value that is a number, a column the table has as a number; anything else logged and skipped.
void ApplyPurchasesAndSales(storage::Database& previous, storage::Database& staged, int lastYear,
                            NewYearReport& report, ImportLog& log)
{
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::ApplyingDebits(lastYear));
    const std::vector<assessment::DebitRow> changes = assessment::ReadAssetChanges(previous);
    // Step is called once per 100 rows, so the maximum counts hundreds, at least 1: for 250
    // changes it is 2, stepped after rows 100 and 200.
    progress.setMaximum(std::max<int>(1, int(changes.size() / 100)));
    progress.setPosition(0);
    int done = 0;
    for (const assessment::DebitRow& c : changes) {
        const QString table = c.FISIER.trimmed();
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            const QString column = c.pairs[i].column.trimmed();
            const QString& raw = c.pairs[i].value;
            QString v = raw.trimmed();
            // Empty values, the exact text "0" and pairs without a column are skipped without a
            // count or a log line.
            if (v.isEmpty() || v == QLatin1String("0") || column.isEmpty())
                continue;
            // The untrimmed value goes into the log prefix, so the line shows the value as it was
            // read.
            const QString where = QStringLiteral("Debit IDDEB %1 (IDGOS %2) %3.%4=%5: ")
                                      .arg(c.IDDEB)
                                      .arg(c.IDGOS)
                                      .arg(table, column, raw);
            // The check comes after the empty-value test, so only a seventh or later pair that
            // carries a value is counted and logged.
            if (i >= 6) {
                ++report.skippedChanges;
                log.error(where + QStringLiteral("doar primele sase perechi se preiau"));
                continue;
            }
            // INV1 is skipped without a log line, but only within the first six pairs; an INV1
            // beyond them was already logged above.
            if (column.compare(QLatin1String("INV1"), Qt::CaseInsensitive) == 0)
                continue;
            // Only a value starting with a digit has its comma turned into a point, e.g. "12,5"
            // becomes "12.5"; a value starting with a sign keeps its comma.
            if (!v.isEmpty() && v.at(0).isDigit())
                v.replace(QLatin1Char(','), QLatin1Char('.'));
            const std::optional<base::Decimal> amount = base::Decimal::parse(QStringView(v));
            if (!amount) {
                ++report.skippedChanges;
                log.error(where + QStringLiteral("valoarea nu este un numar"));
                continue;
            }
            // A row IsPurchase accepts adds the amount; every other row subtracts it.
            const base::Decimal delta = assessment::IsPurchase(c) ? *amount : -*amount;
            // A returned text is the reason the change was refused; no value means it was applied.
            if (const std::optional<QString> refused = reg::ApplyAssetChange(staged, table, c.IDGOS, column, delta)) {
                ++report.skippedChanges;
                log.error(where + *refused);
                continue;
            }
            ++report.appliedChanges;
        }
        // The counter counts change rows, not pairs, matching the maximum set above.
        if (++done % 100 == 0)
            progress.Step();
    }
}

// What each taxpayer owed or had paid in advance on 31 December of last year, exactly as the
// collections window shows it then (CalcOm), mapped onto Pag8 and the new year's debts.
void CarryBalances(storage::Database& previous, const db::Settings& previousSettings, storage::Database& staged,
                   db::Counters& stagedCounters, int lastYear, bool withLevies, NewYearReport& report,
                   ImportLog& log)
{
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::ComputingArrears());
    reg::ClearCarriedArrears(staged);
    // All ids are counted in report.taxpayers, including those for which CalcOm gives no result.
    const std::vector<int64_t> ids = reg::TaxpayersInRoleOrder(previous);
    report.taxpayers = int(ids.size());
    progress.setMaximum(std::max<int>(1, int(ids.size() / 100)));
    progress.setPosition(0);
    // Balances are computed as of 31 December of the previous year, e.g. 31.12.2023 when the
    // session's fiscal year is 2024.
    const QDate yearEnd(lastYear, 12, 31);
    std::vector<assessment::DatoriiRow> levies;
    int done = 0;
    for (int64_t idgos : ids) {
        const auto result = collections::CalcOm(previous, previousSettings, idgos, yearEnd, lastYear);
        // A taxpayer without a result is skipped without a log line, and nothing is written for
        // it.
        if (!result)
            continue;
        reg::CarriedArrears carried;
        for (const collections::ImpoziteRow& r : result->balance.impozite) {
            // Group columns are 1-based and 0 means the group is not carried, so k - 1 is the
            // array index.
            const int k = reg::ArrearsGroupColumn(r.GRUPA);
            if (k == 0) {
                log.error(QStringLiteral("SoldCalc IDRES %1 (IDGOS %2): grupa necunoscuta %3").arg(r.IDRES).arg(idgos).arg(r.GRUPA));
                continue;
            }
            // The window's total of the row is arrears and current year (RAM1 + CUR1) plus all
            // penalties (MAJOR1): the first part is the net owed or, negative, the credit.
            carried.net[size_t(k - 1)] += r.DEPLATA - r.MAJOR1;
            // For example, DEPLATA 150 and MAJOR1 20 give net 130 and penalties 20; a credit with
            // DEPLATA -50 and MAJOR1 0 gives net -50.
            carried.penalties[size_t(k - 1)] += r.MAJOR1;
        }
        if (withLevies) {
            for (const collections::TaxeRow& t : result->balance.taxe) {
                if (t.DEPLATA == 0)
                    continue;
                // Fee columns start at 5, so column 5 goes to fees[0]; a group without a fee
                // column (0) becomes a new debt row instead.
                if (const int fee = reg::FeeColumn(t.GRUPA)) {
                    carried.fees[size_t(fee - 5)] += t.DEPLATA;
                    continue;
                }
                levies.push_back(assessment::CarriedLevy(idgos, result->taxpayer.satul, result->taxpayer.rol, t,
                                                         t.DEPLATA));
            }
        }
        // Open debits add their amount and penalty to the same group totals as the computed
        // balance.
        for (const collections::DebiteRow& d : result->balance.debite) {
            const int k = reg::ArrearsGroupColumn(d.GRUPA);
            if (k == 0) {
                log.error(QStringLiteral("Debit IDDEB %1 (IDGOS %2): grupa %3 nu se preia").arg(d.IDDEB).arg(idgos).arg(d.GRUPA));
                continue;
            }
            carried.net[size_t(k - 1)] += d.SUMAC;
            carried.penalties[size_t(k - 1)] += d.MAJOR;
        }
        // WriteCarriedArrears returning true is counted as a Pag8 row made for this taxpayer.
        if (reg::WriteCarriedArrears(staged, idgos, carried))
            ++report.createdPag8Rows;
        if (!carried.empty())
            ++report.carriedRows;
        if (++done % 100 == 0)
            progress.Step();
    }
    // The count is taken before the vector is moved into the insert, which adds the levies of all
    // taxpayers in one call.
    report.carriedDebts = int(levies.size());
    assessment::InsertCarriedLevies(staged, stagedCounters, std::move(levies));
}

} // namespace

// The order matters: the six entries before Pag1.dbf form the settings stage, whose progress
// maximum is set to 6, and Pag1.dbf switches the text.
const QStringList& NewYearFiles()
{
    static const QStringList files = {
        "DefZone.dbf", "Ini.dbf",     "CODCL.dbf",   "s.mpg",           "Gospodar.dbf",     "Lirma.set",
        "Pag1.dbf",    "Pag2.dbf",    "Pag4.dbf",    "Pag5.dbf",        "Pag6.dbf",         "Pag7.dbf",
        "Pag8.dbf",    "AutoDet.dbf", "Somatii.dbf", "SomDet.dbf",      "Instiintari.dbf",  "Confirm.dbf",
        "Popriri.dbf", "Executoriu.rtf", "Instiintare.rtf", "Somatie.rtf"};
    return files;
}

bool NewYearFileRequired(const QString& name)
{
    static const QStringList required = {"Gospodar.dbf", "Pag1.dbf", "Pag2.dbf", "Pag4.dbf",  "Pag5.dbf",
                                         "Pag6.dbf",     "Pag7.dbf", "Pag8.dbf", "Lirma.set", "s.mpg",
                                         "CODCL.dbf",    "Ini.dbf",  "DefZone.dbf"};
    // Names compare without regard to case, so the case of the file name found on disk does not
    // matter.
    return required.contains(name, Qt::CaseInsensitive);
}

QString ImportLogFile(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("LirmaLog.txt")); }

NewYearReport NewYearImport(core::Session& session, const QString& previousFolder, const NewYearOptions& options)
{
    NewYearReport report;
    const base::Folders& folders = session.folders();
    report.logFile = ImportLogFile(folders.program);
    ImportLog log(report.logFile, report);
    // Every failure returns through this lambda. The failure is logged before the report is copied
    // out, so the returned loggedErrors includes that line.
    auto fail = [&](const QString& why) {
        report.ok = false;
        report.error = why;
        log.error(QStringLiteral("Import an nou esuat: ") + why);
        return report;
    };
    const int lastYear = session.fiscalYear() - 1;
    const QString lastYearText = QString::number(lastYear);
    // Both paths are made absolute and cleaned before the case-insensitive comparison, so the same
    // folder written differently is still refused.
    const QString previous = QDir::cleanPath(QDir(previousFolder).absolutePath());
    const QString data = QDir::cleanPath(QDir(folders.data).absolutePath());
    if (!QFileInfo(previous).isDir())
        return fail(QStringLiteral("folderul anului trecut nu exista: ") + previous);
    if (previous.compare(data, Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("folderul anului trecut este chiar folderul de date"));

    ui::Progress& progress = ui::interaction().progress();
    // Ends the progress window on every exit from here on, including an exception caught below.
    struct EndProgress {
        ui::Progress& p;
        ~EndProgress() { p.End(); }
    } endProgress{progress};

    try {
        // Last year's database uses the session database's lock timeout.
        storage::Database previousDb(previous.toStdString());
        previousDb.setLockTimeout(session.database().lockTimeout());
        db::Settings previousSettings = db::Settings::inFolders(previous, previous);

        // 1. Last year is locked first, so that nothing of it changes while it is read; put back
        //    as it was when the import does not complete.
        const QString lockedBefore = previousSettings.read(db::keys::ADMINBLOCAT, lastYearText);
        if (!previousSettings.write(db::keys::ADMINBLOCAT, QStringLiteral("DA"), lastYearText))
            return fail(QStringLiteral("nu pot bloca anul ") + lastYearText + QStringLiteral(": ") +
                        previousSettings.dataFile().errorString());
        bool completed = false;
        // The guard is only created after the lock was written. It holds references to locals
        // declared before it, which are destroyed after it. Unless completed is set, it writes the
        // earlier value back.
        struct Unlock {
            db::Settings& settings;
            const QString& before;
            const QString& year;
            bool& completed;
            ~Unlock()
            {
                if (!completed)
                    settings.write(db::keys::ADMINBLOCAT, before, year);
            }
        } unlock{previousSettings, lockedBefore, lastYearText, completed};

        // The new year is built in a copy of the data folder.
        const QString staging = base::MakeWorkFolder(folders, QStringLiteral("AnNou"));
        // The Cleanup guard deletes the staging folder on every later exit, success included,
        // since the swap copies its files into the data folder.
        if (staging.isEmpty())
            return fail(QStringLiteral("nu pot face folderul de lucru"));
        struct Cleanup {
            const base::Folders& folders;
            QString path;
            ~Cleanup() { base::DeleteFolder(folders, path); }
        } cleanStaging{folders, staging};
        // The current data folder is copied first, so files outside NewYearFiles keep their
        // current version in the new year; FolderFiles leaves the lock files out.
        for (const QString& file : FolderFiles(folders.data)) {
            QString why;
            if (!base::CopyFileReplacing(file, QDir(staging).filePath(QFileInfo(file).fileName()), &why, false))
                return fail(QFileInfo(file).fileName() + QStringLiteral(": ") + why);
        }

        // 2-3. The copies from last year, each checked; a missing or failed required one stops.
        progress.setText(text::TakingSettings());
        progress.setMaximum(6);
        progress.Begin();
        QStringList requiredFailed;
        for (const QString& name : NewYearFiles()) {
            if (name == QLatin1String("Pag1.dbf")) {
                progress.setText(text::TakingRegister());
                progress.setMaximum(8);
                progress.setPosition(0);
            }
            // Last year's file is found whatever the case of its name on disk.
            const QString source = FindNoCase(previous, name);
            if (source.isEmpty()) {
                if (!IsOptionalTemplate(name)) {
                    report.failedCopies << name + QStringLiteral(": lipseste");
                    if (NewYearFileRequired(name))
                        requiredFailed << name;
                }
                continue;
            }
            // A staged file whose name differs only in case is overwritten rather than joined by a
            // second file; when none exists, the source's own name is used.
            QString target = FindNoCase(staging, name);
            if (target.isEmpty())
                target = QDir(staging).filePath(QFileInfo(source).fileName());
            QString why;
            if (base::CopyFileReplacing(source, target, &why, false)) {
                report.copied << QFileInfo(source).fileName();
            } else {
                report.failedCopies << name + QStringLiteral(": ") + why;
                if (NewYearFileRequired(name))
                    requiredFailed << name;
            }
            // Missing files take no step; copied and failed ones each take one.
            progress.Step();
        }
        // All copy failures, optional ones included, are logged before the decision to stop.
        for (const QString& failed : report.failedCopies)
            log.error(QStringLiteral("Copiere esuata: ") + failed);
        if (!requiredFailed.isEmpty())
            return fail(QStringLiteral("nu s-au putut copia: ") + requiredFailed.join(QStringLiteral(", ")));

        {
            // The staged database, counters and transaction live in their own block, so they are
            // destroyed before the staging folder is listed and swapped.
            storage::Database staged(staging.toStdString());
            db::Counters stagedCounters(db::settingsPathIn(staging));
            // The three steps write in one transaction. An exception before the commit goes to the
            // catch below, and the staging folder is deleted, so the data folder stays as it was.
            storage::Transaction tx(staged);
            // 4. Purchases and sales of last year.
            ApplyPurchasesAndSales(previousDb, staged, lastYear, report, log);
            // 5. Buildings that left the register.
            report.removedBuildings = int(reg::RemoveBuildingsThatLeft(staged));
            // 6. The balances at 31 December.
            if (options.balances || options.levies)
                CarryBalances(previousDb, previousSettings, staged, stagedCounters, lastYear, options.levies, report,
                              log);
            tx.commit();
        }

        // The new year takes the staged files, all at once for every workstation.
        std::vector<ArchiveMember> members;
        // Each staged file except the lock files becomes an archive member with its name and size.
        for (const QString& file : FolderFiles(staging))
            members.push_back({QFileInfo(file).fileName(), uint64_t(QFileInfo(file).size())});
        const QString keep = base::MakeWorkFolder(folders, QStringLiteral("AnNouVechi"));
        if (keep.isEmpty())
            return fail(QStringLiteral("nu pot face folderul de lucru"));
        struct CleanupKeep {
            const base::Folders& folders;
            QString path;
            // The keep folder is deleted on exit unless keepIt is set.
            bool keepIt = false;
            ~CleanupKeep()
            {
                if (!keepIt)
                    base::DeleteFolder(folders, path);
            }
        } cleanKeep{folders, keep};
        const SwapResult swap = SwapFolderContents(session.database(), folders, staging, keep, members);
        if (swap.status != SwapResult::Swapped) {
            // Files that could not be put back stay in the work folder.
            cleanKeep.keepIt = swap.status == SwapResult::RollbackFailed;
            return fail(swap.error);
        }
        // Set only after a successful swap, so the Unlock guard leaves last year marked "DA".
        completed = true;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    report.ok = true;
    return report;
}

} // namespace lirma::maintenance
