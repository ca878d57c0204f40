/*
 * Builds and runs the tax-declaration selection dialog. The constructor lays out six fields in one
 * form. prepare resets them and fills the village list, putting an any-village entry ahead of the
 * distinct SATUL values of Gospodar. selection() reads the fields into a DeclarationSelection, and
 * acceptClicked accepts only when CheckSelection reports no problem. ShowDeclarations first gives
 * the dialog the session's date and fiscal year, then asks, and only after an accepted run makes
 * the declarations and opens the document they produced.
 */
#include "certificates/ui/tselrol.h"

#include "certificates/declaration_texts.h"

#include "cashregister/selection_lists.h"
#include "core/session.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/form_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace lirma::certificates {

TSelROL::TSelROL(QWidget* parent)
    : SelectionDialog("TSelROL", text::DeclarationsCaption(), text::DeclarationsHeading(), QStringLiteral("&Am ales"),
                      parent)
{
    village_ = makeList("Localitatea");
    from_ = makeNumber("DelaRol", 9, false);
    to_ = makeNumber("PanaLaRol", 9, false);
    type_ = makeList("TipPers");
    type_->addItems({QStringLiteral("FIZICA"), QStringLiteral("JURIDICA")});
    byAddress_ = new QCheckBox(text::ByAddress(), this);
    byAddress_->setObjectName("OrdAdresa");
    first_ = makeNumber("NrAct", 9, false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Localitatea"), village_);
    form->addRow(text::FromRol(), from_);
    form->addRow(text::ToRol(), to_);
    form->addRow(text::PersonType(), type_);
    form->addRow(QString(), byAddress_);
    form->addRow(text::FirstNumber(), first_);
    finish(form, {village_, from_, to_, type_, byAddress_, first_});
}

void TSelROL::prepare(storage::Database& db)
{
    // The any-village entry must stay at index 0, because selection() treats index 0 as no village
    // filter.
    QStringList villages{text::AnyVillage()};
    villages += cashregister::FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("SATUL"));
    cashregister::FillList(village_, villages);
    from_->setText(QStringLiteral("0"));
    to_->setText(QStringLiteral("0"));
    // Index 0 is FIZICA, the first of the two person types added in the constructor.
    type_->setCurrentIndex(0);
    byAddress_->setChecked(false);
    first_->setText(QStringLiteral("1"));
    village_->setFocus();
}

bool TSelROL::Ask(storage::Database& db)
{
    prepare(db);
    // prepare runs on every Ask, so each run starts from reset fields rather than from the
    // previous run's values.
    return run();
}

DeclarationSelection TSelROL::selection() const
{
    DeclarationSelection s;
    // Index 0 (any village) and -1 (an empty list with nothing selected) both give an empty
    // village, meaning no village restriction.
    s.village = village_->currentIndex() <= 0 ? QString() : village_->currentText();
    s.fromRol = ui::WholeOf(from_->text());
    s.toRol = ui::WholeOf(to_->text());
    s.personType = type_->currentText();
    s.byAddress = byAddress_->isChecked();
    s.firstNumber = ui::WholeOf(first_->text());
    return s;
}

void TSelROL::acceptClicked()
{
    const DeclarationSelection s = selection();
    if (auto p = CheckSelection(s))
        return refuse(*p, *p == text::WrongInterval() ? to_ : first_);
    accept();
}

void ShowDeclarations(core::Session& session, TSelROL& dialog)
{
    dialog.setToday(session.today(), session.fiscalYear());
    if (!dialog.Ask(session.database()))
        return;
    // Nothing is opened when MakeDeclarations returns an empty optional.
    if (const auto made = MakeDeclarations(session, dialog.selection()))
        ui::interaction().openDocument(made->document);
}

} // namespace lirma::certificates
