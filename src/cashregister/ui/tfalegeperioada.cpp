/*
 * Builds the period dialog on the shared selection base: two date fields and a transfer checkbox
 * in a form, reset by prepare before each modal run and checked by acceptClicked before the dialog
 * closes. The transfer answer counts only when prepare showed the checkbox, so a tick left from an
 * earlier caller is ignored by callers that hide it.
 */
#include "cashregister/ui/tfalegeperioada.h"

#include "cashregister/selection_checks.h"
#include "cashregister/selection_texts.h"
#include "platform/base/dates.h"
#include "platform/base/edition.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>

namespace lirma::cashregister {

TFAlegePerioada::TFAlegePerioada(QWidget* parent)
    : SelectionDialog("TFAlegePerioada", seltext::PeriodCaption(), seltext::PeriodHeading(), seltext::Listeaza(),
                      parent)
{
    from_ = makeDate("DataInceput");
    to_ = makeDate("DataSfarsit");
    transfers_ = new QCheckBox(seltext::IncludeTransfers(), this);
    transfers_->setObjectName(QStringLiteral("Virament"));
    auto* form = new QFormLayout;
    form->addRow(seltext::StartDate(), from_);
    form->addRow(seltext::EndDate(), to_);
    form->addRow(transfers_);
    finish(form, {from_, to_, transfers_});
}

void TFAlegePerioada::prepare(bool showTransfers)
{
    // Today, or the fiscal year's last day once the year is over.
    const QDate day = proposedDay();
    // Both dates start on the same day, so an unedited dialog asks for a one-day period.
    from_->setDate(day);
    to_->setDate(day);
    // Kept apart from the widget's visibility because isVisible is false whenever the dialog
    // itself is hidden, which is when callers read includeTransfers.
    transfersShown_ = showTransfers;
    transfers_->setVisible(showTransfers);
    adjustSize();
    from_->setFocus();
}

bool TFAlegePerioada::Ask(bool showTransfers)
{
    prepare(showTransfers);
    return run();
}

void TFAlegePerioada::acceptClicked()
{
    // A non-empty text refuses the period; accept is not reached, so the dialog stays open and the
    // start date is the field pointed to.
    const QString problem = PeriodProblem(from_->date(), to_->date());
    if (!problem.isEmpty())
        return refuse(problem, from_);
    accept();
}

QDate TFAlegePerioada::fromDate() const { return from_->date(); }
QDate TFAlegePerioada::toDate() const { return to_->date(); }
bool TFAlegePerioada::includeTransfers() const { return transfersShown_ && transfers_->isChecked(); }

TFAlegePerioada& AlegePerioadaDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TFAlegePerioada();
    return *dialog;
}

} // namespace lirma::cashregister
