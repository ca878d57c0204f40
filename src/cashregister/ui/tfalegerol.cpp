/*
 * Builds the role-range selection dialog: a village list, two role number fields and optional
 * widgets that prepare shows or hides for each caller through AlegeROLOptions. prepare keeps a
 * copy of the options, and the getters consult that copy, so a hidden checkbox, person type or
 * address order yields its neutral value even if it was left set. acceptClicked checks the role
 * range before closing, and AlegeROLDialog keeps one instance for the whole run.
 */
#include "cashregister/ui/tfalegerol.h"

#include "cashregister/selection_checks.h"
#include "cashregister/selection_lists.h"
#include "cashregister/selection_texts.h"
#include "platform/base/dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace lirma::cashregister {

TFAlegeROL::TFAlegeROL(QWidget* parent)
    : SelectionDialog("TFAlegeROL", seltext::AlegeROLCaption(), seltext::AlegeROLHeading(), seltext::Listeaza(), parent)
{
    village_ = makeList("Localitatea");
    from_ = makeNumber("DeLa", 6, false);
    to_ = makeNumber("PanaLa", 6, false);
    option_ = new QCheckBox(this);
    option_->setObjectName(QStringLiteral("Optiune"));
    type_ = makeList("TipPersoana");
    // Index 0 is the any-type entry, which personType turns into no filter.
    FillList(type_, {seltext::AnyPersonType(), seltext::Fizica(), seltext::Juridica()});
    address_ = new QCheckBox(seltext::AddressOrder(), this);
    address_->setObjectName(QStringLiteral("OrdonareAdresa"));
    date_ = makeDate("DataCalcul");
    auto* typeLabel = new QLabel(seltext::PersonType(), this);
    auto* dateLabel = new QLabel(seltext::CalculationDate(), this);
    // Kept so prepare can hide each label with its field; hiding a field widget in a QFormLayout
    // leaves its label showing.
    typeLabel_ = typeLabel;
    dateLabel_ = dateLabel;

    auto* form = new QFormLayout;
    form->addRow(seltext::Village(), village_);
    form->addRow(seltext::FromRol(), from_);
    form->addRow(seltext::ToRol(), to_);
    form->addRow(option_);
    form->addRow(typeLabel, type_);
    form->addRow(address_);
    form->addRow(dateLabel, date_);
    finish(form, {village_, from_, to_, option_, type_, address_, date_});
}

void TFAlegeROL::prepare(const QStringList& villages, const AlegeROLOptions& options)
{
    options_ = options;
    heading()->setText(options.title.isEmpty() ? seltext::AlegeROLHeading() : options.title);
    // The all-villages entry is put first so index 0 means every village, which village() maps to
    // an empty string.
    FillList(village_, QStringList{seltext::AllVillages()} + villages);
    option_->setText(options.checkboxCaption);
    option_->setVisible(options.checkbox);
    // The person type is reset at every opening, unlike the role numbers and the checkboxes.
    type_->setCurrentIndex(0);
    type_->setVisible(options.personType);
    typeLabel_->setVisible(options.personType);
    address_->setVisible(options.addressOrder);
    date_->setVisible(options.calculationDate);
    dateLabel_->setVisible(options.calculationDate);
    // The date is reset only when shown; calculationDate returns the widget's date whatever the
    // option says.
    if (options.calculationDate)
        date_->setDate(base::FiscalYearEnd(fiscalYear()));
    adjustSize();
    village_->setFocus();
}

bool TFAlegeROL::Ask(storage::Database& db, const AlegeROLOptions& options)
{
    // The villages are the distinct SATUL values of the Gospodar table.
    prepare(FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("SATUL")), options);
    return run();
}

void TFAlegeROL::acceptClicked()
{
    const QString problem = RolRangeProblem(fromRol(), toRol());
    if (!problem.isEmpty())
        return refuse(problem, from_);
    accept();
}

// Index 0 (all villages) and -1 (an empty list) both give an empty string.
QString TFAlegeROL::village() const { return village_->currentIndex() <= 0 ? QString() : village_->currentText(); }
long long TFAlegeROL::fromRol() const { return WholeNumber(from_->text()); }
long long TFAlegeROL::toRol() const { return WholeNumber(to_->text()); }
bool TFAlegeROL::optionChecked() const { return options_.checkbox && option_->isChecked(); }
QString TFAlegeROL::personType() const
{
    // A hidden person type gives no filter even if a type was chosen before.
    return options_.personType && type_->currentIndex() > 0 ? type_->currentText() : QString();
}
bool TFAlegeROL::byAddress() const { return options_.addressOrder && address_->isChecked(); }
QDate TFAlegeROL::calculationDate() const { return date_->date(); }

TFAlegeROL& AlegeROLDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TFAlegeROL();
    return *dialog;
}

} // namespace lirma::cashregister
