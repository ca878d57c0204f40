/*
 * Offers a group choice in two modes set by the prepare calls. The fee-group mode lists the groups
 * as given and shows the balance checkbox, while the any-group mode puts an any entry first and
 * hides the checkbox. The anyGroup_ flag left by the last prepare decides how group and
 * onlyWithBalance read the widgets, so the getters depend on which prepare ran. The person type
 * list is filled once, in the constructor.
 */
#include "cashregister/ui/tselgrupa.h"

#include "cashregister/selection_lists.h"
#include "cashregister/selection_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace lirma::cashregister {

TSelGrupa::TSelGrupa(QWidget* parent)
    : SelectionDialog("TSelGrupa", QString(), QString(), seltext::Raporteaza(), parent)
{
    group_ = makeList("Grupa");
    group_->setMinimumWidth(300);
    balance_ = new QCheckBox(seltext::OnlyWithBalance(), this);
    balance_->setObjectName(QStringLiteral("DoarSold"));
    type_ = makeList("TipPersoana");
    // Fixed once: index 0 is the any entry, which personType turns into an empty string.
    FillList(type_, {seltext::AnyPersonType(), seltext::Fizica(), seltext::Juridica()});
    auto* form = new QFormLayout;
    form->addRow(seltext::Group(), group_);
    form->addRow(balance_);
    form->addRow(seltext::PersonType(), type_);
    finish(form, {group_, balance_, type_});
}

void TSelGrupa::prepareFeeGroup(const QString& title, const QStringList& groups)
{
    // Cleared so that group returns the selected text as it is and the checkbox counts.
    anyGroup_ = false;
    setWindowTitle(title);
    heading()->setText(title);
    FillList(group_, groups);
    balance_->setVisible(true);
    adjustSize();
    group_->setFocus();
}

bool TSelGrupa::AskFeeGroup(storage::Database& db, const QString& title)
{
    prepareFeeGroup(title, FeeGroups(db));
    return run();
}

void TSelGrupa::prepareAnyGroup(const QStringList& groups)
{
    anyGroup_ = true;
    setWindowTitle(seltext::AnalyticCaption());
    heading()->setText(seltext::AnalyticCaption());
    FillList(group_, QStringList{seltext::AnyGroup()} + groups);
    balance_->setVisible(false);
    adjustSize();
    group_->setFocus();
}

bool TSelGrupa::AskAnyGroup(storage::Database& db, const QString& table)
{
    prepareAnyGroup(FillDistinct(db, table, QStringLiteral("GRUPA")));
    return run();
}

bool TSelGrupa::AskAnyGroup(const QStringList& groups)
{
    prepareAnyGroup(groups);
    return run();
}

void TSelGrupa::acceptClicked() { accept(); }

QString TSelGrupa::group() const
{
    // In the any mode index 0 and no selection both mean any group; in the fee mode the current
    // text is returned even when the list was empty.
    if (anyGroup_ && group_->currentIndex() <= 0)
        return {};
    return group_->currentText();
}
// A box left ticked from a fee run is ignored in the any mode, where it is hidden.
bool TSelGrupa::onlyWithBalance() const { return !anyGroup_ && balance_->isChecked(); }
QString TSelGrupa::personType() const { return type_->currentIndex() > 0 ? type_->currentText() : QString(); }

TSelGrupa& SelGrupaDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TSelGrupa();
    return *dialog;
}

} // namespace lirma::cashregister
