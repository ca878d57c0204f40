/*
 * Produces the ROL register for a chosen range of taxpayers. The register can be one print job,
 * whose pages are built one taxpayer at a time as the job is painted, or one workbook with the
 * pages stacked down a single sheet. Both outputs turn each taxpayer into a page through PageOf.
 * RunRolRegister is the entry point: it selects the taxpayers, reports an empty choice, then
 * either asks and prints through RolRegisterJob or writes a temporary workbook through
 * WriteRolRegisterWorkbook and opens it. A RegisterProgress window stays open while either output
 * runs.
 */
#include "registers/rol_register.h"

#include "registers/register_texts.h"
#include "registers/rol_page_output.h"

#include "core/session.h"
#include "platform/base/files.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/xlsx_writer.h"

#include <memory>

namespace lirma::registers {

namespace {

RolPage PageOf(storage::Database& db, const reg::Taxpayer& t, int year, const QDate& today)
{
    // The record is read again by idgos, so the page shows its current data, while the heading's
    // rol and village still come from t as it was selected.
    std::optional<RolPageInput> in = ReadRolPageInput(db, t.idgos);
    if (!in) {
        // Deleted since the choice: an empty page keeps the count the user was told.
        in.emplace();
        in->taxpayer = t;
    }
    return BuildRolPage(*in, t.rol, t.satul, year, today);
}

// The progress window: maximum count / 100, one step per 100 taxpayers.
class RegisterProgress {
public:
    // With count 250 the maximum is 2 and after() steps at done 100 and 200; with fewer than 100
    // taxpayers the maximum is 0 and no step is taken.
    explicit RegisterProgress(int count) : progress_(ui::interaction().progress())
    {
        progress_.Begin();
        progress_.setText(text::RegisterProgress());
        progress_.setMaximum(count / 100);
    }
    // Begin in the constructor and End here tie the window's life to the object's scope.
    ~RegisterProgress() { progress_.End(); }
    void after(int done)
    {
        if (done % 100 == 0)
            progress_.Step();
    }

private:
    ui::Progress& progress_;
};

} // namespace

bool ShowRolPage(storage::Database& db, int64_t idgos, const QString& rol, const QString& village, int year,
                 const QDate& today, bool preview)
{
    // A missing taxpayer returns false before anything is shown or printed.
    std::optional<RolPageInput> in = ReadRolPageInput(db, idgos);
    if (!in)
        return false;
    const ui::PrintJob job = report::Document(RolPageReport(BuildRolPage(*in, rol, village, year, today))).printJob();
    return preview ? ui::interaction().preview(job) : ui::interaction().print(job, false);
}

report::Sequence RolRegisterJob(storage::Database& db, std::vector<reg::Taxpayer> taxpayers, int year,
                                const QDate& today, std::function<bool(int)> afterEach)
{
    report::Sequence job;
    job.title = text::RegisterTitle();
    job.count = int(taxpayers.size());
    // The layout is taken from an empty page, so it is the same whichever taxpayers follow.
    job.layout = RolPageReport(RolPage{}).pageLayout();
    // The shared_ptr lets every copy of the make lambda use one vector; db is captured by
    // reference, so the database must outlive the returned job.
    auto list = std::make_shared<const std::vector<reg::Taxpayer>>(std::move(taxpayers));
    job.make = [&db, list, year, today](int i) { return RolPageReport(PageOf(db, (*list)[size_t(i)], year, today)); };
    job.afterEach = std::move(afterEach);
    return job;
}

bool WriteRolRegisterWorkbook(storage::Database& db, const std::vector<reg::Taxpayer>& taxpayers, int year,
                              const QDate& today, const QString& path, const std::function<void(int)>& afterEach,
                              QString* error)
{
    workbook::XlsxWriter book(path);
    SetupRolWorkbook(book);
    int row = 1;
    int done = 0;
    for (const reg::Taxpayer& t : taxpayers) {
        WriteRolPage(book, PageOf(db, t, year, today), row);
        // WriteRolPage leaves row two past the page's last row, and this makes it three past: a
        // page ending on row 20 is followed by one starting on row 23.
        ++row; // two empty rows between pages
        if (afterEach)
            afterEach(++done);
    }
    // The result of close decides the return value, and error is filled only when close fails.
    const bool ok = book.close();
    if (!ok && error)
        *error = book.error();
    return ok;
}

RolRegisterResult RunRolRegister(core::Session& session, const reg::TaxpayerRange& range, RolRegisterOutput output)
{
    RolRegisterResult result;
    std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(session.database(), range);
    // The count is set before the empty check, so an empty choice returns count 0 and done false.
    result.count = int(taxpayers.size());
    ui::Interaction& ui = ui::interaction();
    if (taxpayers.empty()) {
        ui.message(text::NothingChosenTitle(), text::NothingChosen(), ui::BtnOk, ui::KindEroare);
        return result;
    }
    const int year = session.fiscalYear();
    const QDate today = session.today();

    if (output == RolRegisterOutput::DirectPrint) {
        if (ui.message(text::RegisterQuestionTitle(), text::RegisterQuestion(result.count), ui::BtnDa | ui::BtnNu,
                       ui::KindConfirmare) != ui::ReplyDa)
            return result;
        RegisterProgress progress(result.count);
        const report::Sequence job =
            RolRegisterJob(session.database(), std::move(taxpayers), year, today, [&progress](int done) {
                progress.after(done);
                return true;
            });
        result.done = ui.print(job.printJob(), false);
        return result;
    }

    const QString path = base::NextTempFile(session.folders(), QStringLiteral("ROL"), QStringLiteral(".xlsx"));
    // The message is set before writing: it is shown when no temporary path could be made, and the
    // writer puts its own error there when close fails.
    QString error = QStringLiteral("Nu pot crea fisierul ") + path;
    bool written = false;
    if (!path.isEmpty()) {
        // The progress window lives only inside this block, so it is closed before the error
        // message or the opened document.
        RegisterProgress progress(result.count);
        written = WriteRolRegisterWorkbook(
            session.database(), taxpayers, year, today, path, [&progress](int done) { progress.after(done); }, &error);
    }
    if (!written) {
        ui.message(text::RegisterTitle(), error, ui::BtnOk, ui::KindEroare);
        return result;
    }
    // The path is recorded only after the workbook was written.
    result.workbook = path;
    result.done = ui.openDocument(path);
    return result;
}

} // namespace lirma::registers
