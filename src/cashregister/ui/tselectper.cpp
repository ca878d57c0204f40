/*
 * Collects the settings of a run of bulk payment notices: a village, a range of role numbers, a
 * balance date, an operator, the first notice number and date, and an optional band of amounts.
 * The constructor builds every widget once through SelectionDialog's helpers. Ask fills the
 * village and operator lists and the start number, then waits in run. acceptClicked rounds the
 * role numbers, checks the entries and may ask about a long run before accepting, and the getters
 * afterwards read the widgets of the one instance SelectPerDialog hands out.
 */
#include "cashregister/ui/tselectper.h"

#include "cashregister/selection_checks.h"
#include "cashregister/selection_lists.h"
#include "cashregister/selection_texts.h"
#include "db/counters.h"
#include "platform/interaction/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lirma::cashregister {

TSelectPer::TSelectPer(QWidget* parent)
    : SelectionDialog("TSelectPer", seltext::SelectPerCaption(), QString(), seltext::ArataAmp(), parent)
{
    village_ = makeList("Localitatea");
    from_ = makeNumber("DeLa", 9, true);
    to_ = makeNumber("PanaLa", 9, true);
    balanceDate_ = makeDate("DataCalcul");
    operator_ = makeList("Operator");
    number_ = makeNumber("NrInceput", 10, false);
    issueDate_ = makeDate("DinData");
    // Made directly rather than through a helper, so its object name is set by hand on the next
    // line.
    band_ = new QCheckBox(seltext::OnlyDebtsFrom(), this);
    band_->setObjectName(QStringLiteral("DoarDatorii"));
    amountFrom_ = makeNumber("SumaDe", 10, false);
    amountTo_ = makeNumber("SumaPana", 10, false);

    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(seltext::UpTo(), this));
    range->addWidget(to_);
    range->addStretch(1);
    bandRow_ = new QWidget(this);
    auto* band = new QHBoxLayout(bandRow_);
    band->setContentsMargins(0, 0, 0, 0);
    band->addWidget(band_);
    band->addWidget(amountFrom_);
    band->addWidget(new QLabel(seltext::UpTo(), bandRow_));
    band->addWidget(amountTo_);
    band->addWidget(new QLabel(seltext::Lei(), bandRow_));
    band->addStretch(1);
    // The three band widgets are moved under bandRow_ so that hiding that single row in
    // setAmountBandShown hides them too.
    amountFrom_->setParent(bandRow_);
    amountTo_->setParent(bandRow_);
    band_->setParent(bandRow_);

    auto* form = new QFormLayout;
    form->addRow(seltext::Village(), village_);
    form->addRow(seltext::RolFrom(), range);
    form->addRow(seltext::BalanceDate(), balanceDate_);
    form->addRow(seltext::Operator(), operator_);
    form->addRow(seltext::StartNumber(), number_);
    form->addRow(seltext::FromDate(), issueDate_);
    form->addRow(bandRow_);
    finish(form, {village_, from_, to_, balanceDate_, operator_, number_, issueDate_, band_, amountFrom_, amountTo_});

    // Both amount fields follow the checkbox: while it is unchecked neither can be edited.
    const auto enableBand = [this] {
        amountFrom_->setEnabled(band_->isChecked());
        amountTo_->setEnabled(band_->isChecked());
    };
    connect(band_, &QCheckBox::toggled, this, enableBand);
    // Run once so the starting state matches the box before it is ever toggled.
    enableBand();
}

void TSelectPer::setAmountBandShown(bool shown)
{
    // Kept apart from the row's visibility because amountBand reads it: a hidden but still ticked
    // box does not apply.
    bandShown_ = shown;
    bandRow_->setVisible(shown);
}

void TSelectPer::prepare(const QString& title, const QString& startNumber, const QStringList& villages,
                         const QStringList& operators)
{
    heading()->setText(title);
    number_->setText(startNumber);
    FillList(village_, villages);
    // The any entry sits at index 0, which operatorCode turns into an empty code.
    FillList(operator_, QStringList{seltext::AnyPersonType()} + operators);
    adjustSize();
    village_->setFocus();
}

bool TSelectPer::Ask(storage::Database& db, const db::Counters& counters, const QString& user, const QString& title)
{
    // The start number is this user's NRINS counter value; villages are the distinct SATUL values
    // of SoldCalc and operators the distinct INDOP values of Gospodar.
    prepare(title, counters.PeekId(user, QStringLiteral("NRINS")),
            FillDistinct(db, QStringLiteral("SoldCalc"), QStringLiteral("SATUL")),
            FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("INDOP")));
    return run();
}

void TSelectPer::acceptClicked()
{
    // The role numbers are whole: what was typed after the point goes.
    from_->setText(QString::number(WholeNumber(from_->text())));
    // Both fields are rewritten before any check so the checks and the getters see exactly what
    // the fields show, e.g. "12.7" becomes "12".
    to_->setText(QString::number(WholeNumber(to_->text())));
    // Index -1 means nothing was chosen; an entry with empty text is refused as well, with the
    // focus put back on the list.
    if (village_->currentIndex() < 0 || village_->currentText().isEmpty())
        return refuse(seltext::NoVillageSelected(), village_);
    QString problem = RolRangeProblem(fromRol(), toRol());
    if (!problem.isEmpty())
        return refuse(problem, from_);
    // The band is checked only when it is shown and ticked, and a problem there puts the focus on
    // the upper amount.
    if (amountBand()) {
        problem = AmountBandProblem(fromAmount(), toAmount());
        if (!problem.isEmpty())
            return refuse(problem, amountTo_);
    }
    // Asked only when LongRunQuestionNeeded says so for this range and the inExcel_ option; any
    // answer other than Da leaves the dialog open.
    if (LongRunQuestionNeeded(fromRol(), toRol(), inExcel_) &&
        ui::ShowMessage(seltext::LongRunTitle(), seltext::LongRunText(LongRunMinutes(fromRol(), toRol())),
                        ui::BtnDa | ui::BtnNu, ui::KindAtentie) != ui::ReplyDa)
        return;
    accept();
}

QString TSelectPer::village() const { return village_->currentText(); }
long long TSelectPer::fromRol() const { return WholeNumber(from_->text()); }
long long TSelectPer::toRol() const { return WholeNumber(to_->text()); }
QDate TSelectPer::balanceDate() const { return balanceDate_->date(); }
QString TSelectPer::operatorCode() const
{
    return operator_->currentIndex() > 0 ? operator_->currentText() : QString();
}
long long TSelectPer::startNumber() const { return WholeNumber(number_->text()); }
QDate TSelectPer::issueDate() const { return issueDate_->date(); }
bool TSelectPer::amountBand() const { return bandShown_ && band_->isChecked(); }
long long TSelectPer::fromAmount() const { return WholeNumber(amountFrom_->text()); }
long long TSelectPer::toAmount() const { return WholeNumber(amountTo_->text()); }

TSelectPer& SelectPerDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TSelectPer();
    return *dialog;
}

} // namespace lirma::cashregister
