/*
 * Runs the yearly assessment through YearlyDebts, either for one selected taxpayer or for a list
 * of ids, and reports each outcome in message boxes. Both commands show the shared progress window
 * around the work. Each calls the optional log function only after the work has run. AddAllPlata
 * first asks for confirmation and lets the user stop through the progress window. It ends with a
 * summary text built by RunSummary.
 */
#include "assessment/assessment_commands.h"

#include "assessment/assessment_texts.h"
#include "platform/interaction/interaction.h"

#include <algorithm>

namespace lirma::assessment {

namespace {

void showError(const QString& title, const QString& text) { ui::ShowMessage(title, text, ui::BtnOk, ui::KindEroare); }

} // namespace

bool AddLaPlata(YearlyDebts& debts, const std::optional<SelectedTaxpayer>& selected, QWidget* roleField,
                const LogFn& log)
{
    // Without a selection, or with a role that is blank after trimming, nothing is assessed and
    // false is returned.
    if (!selected) {
        showError(text::AddTitle(), text::ChooseRoleFirst());
        return false;
    }
    const QString rol = selected->rol.trimmed();
    if (rol.isEmpty()) {
        ui::ShowProblem(text::RoleMissing(rol), roleField);
        return false;
    }
    ui::Progress& progress = ui::interaction().progress();
    progress.Begin();
    progress.setText(text::AddingOne());
    std::optional<Refusal> refusal;
    // An exception from AssessTaxpayer closes the progress window before its message is shown. A
    // refusal is reported with its reason and also returns false.
    try {
        refusal = debts.AssessTaxpayer(selected->idgos);
    } catch (const std::exception& e) {
        progress.End();
        showError(text::AddTitle(), QString::fromUtf8(e.what()));
        return false;
    }
    progress.End();
    if (refusal) {
        showError(text::AddTitle(), refusal->reason);
        return false;
    }
    // The log records only a successful assessment, filed under the trimmed role.
    if (log)
        log(rol, text::AddedOneAction());
    ui::ShowMessage(text::AddTitle(), text::AddedOne(rol), ui::BtnOk, ui::KindInformatie);
    return true;
}

std::optional<YearlyDebts::RunResult> AddAllPlata(YearlyDebts& debts, const std::vector<int64_t>& ids,
                                                  const QString& villageFilter, const LogFn& log)
{
    if (ids.empty()) {
        showError(text::AddTitle(), text::NothingToAdd());
        return std::nullopt;
    }
    if (!ui::AskYes(text::AddTitle(), text::AskAddAll()))
        return std::nullopt;

    const int total = int(ids.size());
    ui::Progress& progress = ui::interaction().progress();
    progress.BeginStoppable();
    progress.setText(text::AddingAll());
    // The bar has one step for every ten ids. With 250 ids its maximum is 25, and it steps
    // whenever done is a multiple of 10. The callback returns false once the user asks to stop.
    progress.setMaximum(total / 10);
    const YearlyDebts::RunResult result = debts.AssessAll(ids, [&progress, total](int done) {
        if (done % 10 == 0) {
            progress.setText(text::AddingStep(done, total));
            progress.Step();
        }
        return !progress.StopRequested();
    });
    progress.End();

    // An error is shown first, but the log entry and the summary still follow and the result is
    // returned, so partial counts are reported.
    if (!result.error.isEmpty())
        showError(text::AddTitle(), text::RunFailed(result.error));
    if (log)
        log(villageFilter, text::AddedAllAction(result.accepted));
    ui::ShowMessage(text::AddAllTitle(), RunSummary(result), ui::BtnOk, ui::KindInformatie);
    return result;
}

// Appends at most listed refusal reasons, each on a new line, then a count of the rest. With 12
// refusals and listed 5, it shows five reasons and 7 more. AddAllPlata passes only the result, so
// listed takes its declared default.
QString RunSummary(const YearlyDebts::RunResult& result, int listed)
{
    QString message = text::AddedAll(result.accepted, result.rejected);
    if (!result.refusals.empty()) {
        message += text::RefusedHeading();
        const int shown = std::min(listed, int(result.refusals.size()));
        for (int i = 0; i < shown; ++i)
            message += QLatin1Char('\r') + result.refusals[size_t(i)].reason;
        if (int(result.refusals.size()) > shown)
            message += text::RefusedMore(int(result.refusals.size()) - shown);
    }
    return message;
}

} // namespace lirma::assessment
