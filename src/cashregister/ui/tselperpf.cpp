/*
 * Asks for a period and, when the caller wants it, a person type. prepare shows or hides the type
 * row, Ask prepares and waits, and acceptClicked refuses a period that PeriodProblem objects to,
 * with the focus on the start date.
 */
#include "cashregister/ui/tselperpf.h"

#include "cashregister/selection_checks.h"
#include "cashregister/selection_texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

namespace lirma::cashregister {

TSelPerPF::TSelPerPF(QWidget* parent)
    : SelectionDialog("TSelPerPF", seltext::SelPerPFCaption(), seltext::PeriodHeading(), seltext::Arata(), parent)
{
    from_ = makeDate("DataInceput");
    to_ = makeDate("DataSfarsit");
    type_ = makeList("TipPersoana");
    FillList(type_, {seltext::Fizica(), seltext::Juridica()});
    auto* label = new QLabel(seltext::PersonType(), this);
    // Kept so that prepare can hide the row's label together with the list.
    typeLabel_ = label;
    auto* form = new QFormLayout;
    form->addRow(seltext::StartDate(), from_);
    form->addRow(seltext::EndDate(), to_);
    form->addRow(label, type_);
    finish(form, {from_, to_, type_});
}

void TSelPerPF::prepare(bool showPersonType)
{
    // personType reads this flag, so a hidden list yields an empty type even though it still holds
    // a selection.
    typeShown_ = showPersonType;
    type_->setVisible(showPersonType);
    typeLabel_->setVisible(showPersonType);
    adjustSize();
    from_->setFocus();
}

bool TSelPerPF::Ask(bool showPersonType)
{
    prepare(showPersonType);
    return run();
}

void TSelPerPF::acceptClicked()
{
    const QString problem = PeriodProblem(from_->date(), to_->date());
    if (!problem.isEmpty())
        return refuse(problem, from_);
    accept();
}

QDate TSelPerPF::fromDate() const { return from_->date(); }
QDate TSelPerPF::toDate() const { return to_->date(); }
QString TSelPerPF::personType() const { return typeShown_ ? type_->currentText() : QString(); }

TSelPerPF& SelPerPFDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TSelPerPF();
    return *dialog;
}

} // namespace lirma::cashregister
