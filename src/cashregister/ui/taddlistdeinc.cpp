/*
 * Builds and reads the selection dialog of the collection list. The constructor lays out the
 * village, person type and operator lists, two checkboxes, and a row holding a checkbox and two
 * amount fields, with Enter passing through them in that order. prepare refills the lists and
 * shows or hides the person type and the amount row, and Ask feeds prepare from Gospodar and runs
 * the dialog. The getters turn the chosen indexes into values, with index 0 of each list meaning
 * no restriction.
 */
#include "cashregister/ui/taddlistdeinc.h"

#include "cashregister/selection_checks.h"
#include "cashregister/selection_lists.h"
#include "cashregister/selection_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lirma::cashregister {

TAddListDeInc::TAddListDeInc(QWidget* parent)
    : SelectionDialog("TAddListDeInc", seltext::ListDeIncCaption(), seltext::ListDeIncHeading(), seltext::ArataLista(),
                      parent)
{
    village_ = makeList("Localitatea");
    type_ = makeList("TipPersoana");
    FillList(type_, {seltext::AnyPersonType(), seltext::FizicaTitle(), seltext::JuridicaTitle()});
    operator_ = makeList("Operator");
    pluses_ = new QCheckBox(seltext::IncludePluses(), this);
    pluses_->setObjectName(QStringLiteral("Plusuri"));
    noDebits_ = new QCheckBox(seltext::IncludeWithoutDebits(), this);
    noDebits_->setObjectName(QStringLiteral("FaraDebite"));
    bandRow_ = new QWidget(this);
    band_ = new QCheckBox(seltext::OnlyDebtsOf(), bandRow_);
    band_->setObjectName(QStringLiteral("DoarDatorii"));
    amountFrom_ = makeNumber("SumaDe", 10, false);
    amountTo_ = makeNumber("SumaPana", 10, false);
    amountFrom_->setParent(bandRow_);
    amountTo_->setParent(bandRow_);
    auto* band = new QHBoxLayout(bandRow_);
    band->setContentsMargins(0, 0, 0, 0);
    band->addWidget(band_);
    band->addWidget(amountFrom_);
    band->addWidget(new QLabel(seltext::UpTo(), bandRow_));
    band->addWidget(amountTo_);
    band->addWidget(new QLabel(seltext::Lei(), bandRow_));
    band->addStretch(1);
    // The calculation date is not asked here: the list is computed at today's date.
    date_ = makeDate("DataCalcul");
    date_->hide();
    auto* typeLabel = new QLabel(seltext::PersonType(), this);
    typeLabel_ = typeLabel;

    auto* form = new QFormLayout;
    form->addRow(seltext::Village(), village_);
    form->addRow(typeLabel, type_);
    form->addRow(seltext::Operator(), operator_);
    form->addRow(pluses_);
    form->addRow(noDebits_);
    form->addRow(bandRow_);
    finish(form, {village_, type_, operator_, pluses_, noDebits_, band_, amountFrom_, amountTo_});

    // The amount fields can be used only while the band checkbox is ticked; it is called once
    // here, so they start disabled with the box unticked.
    const auto enableBand = [this] {
        amountFrom_->setEnabled(band_->isChecked());
        amountTo_->setEnabled(band_->isChecked());
    };
    connect(band_, &QCheckBox::toggled, this, enableBand);
    enableBand();
}

void TAddListDeInc::prepare(const QStringList& villages, const QStringList& operators, bool showPersonType,
                            bool showBand)
{
    // The any-village entry comes first, so village index 0 means every village. The operators get
    // two fixed entries before the codes: index 0 is all, index 1 is no operator, and from 2 on it
    // is one operator.
    FillList(village_, QStringList{seltext::AnyVillage()} + villages);
    FillList(operator_, QStringList{seltext::AllOperators(), seltext::NoOperator()} + operators);
    // Remembered so the getters ignore a hidden field's leftover choice: personType is empty and
    // amountBand is false when that field is not shown.
    typeShown_ = showPersonType;
    bandShown_ = showBand;
    type_->setVisible(showPersonType);
    typeLabel_->setVisible(showPersonType);
    bandRow_->setVisible(showBand);
    // Reset at every ask, so the calculation date is the session's day and not one left from an
    // earlier run.
    date_->setDate(today());
    adjustSize();
    village_->setFocus();
}

bool TAddListDeInc::Ask(storage::Database& db, bool showPersonType, bool showBand)
{
    prepare(FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("SATUL")),
            FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("INDOP")), showPersonType, showBand);
    return run();
}

void TAddListDeInc::acceptClicked()
{
    if (village_->currentText().isEmpty())
        return refuse(seltext::NoVillageChosen(), village_);
    // Checked only when the band is shown and ticked; a refusal puts the balloon on the upper
    // amount.
    if (amountBand()) {
        const QString problem = AmountBandProblem(fromAmount(), toAmount());
        if (!problem.isEmpty())
            return refuse(problem, amountTo_);
    }
    accept();
}

QString TAddListDeInc::village() const { return village_->currentIndex() <= 0 ? QString() : village_->currentText(); }
QString TAddListDeInc::personType() const
{
    if (!typeShown_ || type_->currentIndex() <= 0)
        return {};
    // Index 1 is the physical person entry and index 2 the legal one, in the order the constructor
    // filled them.
    return type_->currentIndex() == 1 ? seltext::Fizica() : seltext::Juridica();
}
TAddListDeInc::OperatorChoice TAddListDeInc::operatorChoice() const
{
    const int i = operator_->currentIndex();
    // For example, index 0 gives All, 1 gives Missing, and 3 gives One, with the code taken from
    // the list's text.
    return i <= 0 ? OperatorChoice::All : i == 1 ? OperatorChoice::Missing : OperatorChoice::One;
}
QString TAddListDeInc::operatorCode() const
{
    return operatorChoice() == OperatorChoice::One ? operator_->currentText() : QString();
}
bool TAddListDeInc::includePluses() const { return pluses_->isChecked(); }
bool TAddListDeInc::includeWithoutDebits() const { return noDebits_->isChecked(); }
bool TAddListDeInc::amountBand() const { return bandShown_ && band_->isChecked(); }
long long TAddListDeInc::fromAmount() const { return WholeNumber(amountFrom_->text()); }
long long TAddListDeInc::toAmount() const { return WholeNumber(amountTo_->text()); }
QDate TAddListDeInc::calculationDate() const { return date_->date(); }

TAddListDeInc& AddListDeIncDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TAddListDeInc();
    return *dialog;
}

} // namespace lirma::cashregister
