/*
 * Builds a modal dialog that either adds a user or modifies one. Its fields are the name, a rank
 * chosen from the assignable ranks, legit, and a receipts group with series and starting number. A
 * clear-password box appears only when modifying. prepareAdd or prepareModify must run before each
 * showing: it sets adding_, refills every field and resets the result to Rejected. Memoreaza
 * collects input() and passes it to the optional check_ callback. It writes the name, legit and
 * series back from that input, and accepts only when the check returns no problem. Renunt rejects.
 */
#include "app/tfadduser.h"

#include "app/dialog_parts.h"
#include "core/admin_texts.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::app {

namespace t = core::admintext;
using core::UsersAdmin;

TFAddUser::TFAddUser(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("TFAddUser");
    setWindowTitle(t::UserDialogCaption());
    setModal(true);

    QWidget* band = MakeTitleBand(t::AddUserTitle(), this, &title_);

    name_ = new QLineEdit(this);
    name_->setObjectName("Nume");
    ui::MakeUpperCaseField(name_, UsersAdmin::kNameMax);
    // Wide enough for about 18 of the widest letter.
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    rank_ = new QComboBox(this);
    rank_->setObjectName("Gradul");
    // Filled once here; both prepare methods clear and refill the list.
    rank_->addItems(core::AssignableRanks());
    legit_ = new QLineEdit(this);
    legit_->setObjectName("Legit");
    ui::MakeUpperCaseField(legit_, UsersAdmin::kNameMax);

    receipts_ = new QGroupBox(t::ReceiptsGroup(), this);
    series_ = new QLineEdit(receipts_);
    series_->setObjectName("Seria");
    ui::MakeUpperCaseField(series_, UsersAdmin::kSeriesMax);
    number_ = new QLineEdit(receipts_);
    number_->setObjectName("Nr");
    ui::MakeNumberField(number_, ui::NumberFormat{UsersAdmin::kNumberDigits, 0, false});
    auto* receiptsForm = new QFormLayout(receipts_);
    receiptsForm->addRow(t::SeriesLabel(), series_);
    receiptsForm->addRow(t::FromNumberLabel(), number_);

    clear_ = new QCheckBox(t::ClearPassword(), this);
    clear_->setObjectName("StergeParola");

    auto* form = new QFormLayout;
    form->addRow(t::UserNameLabel(), name_);
    form->addRow(t::UserRankLabel(), rank_);
    form->addRow(t::UserLegitLabel(), legit_);

    memoreaza_ = new QPushButton(t::Memoreaza(), this);
    memoreaza_->setObjectName("Memoreaza");
    renunt_ = new QPushButton(t::Cancel(), this);
    renunt_->setObjectName("Renunt");
    // Neither button is a default, so Enter in a field is not taken by a button and stays with the
    // field handling set up below.
    for (QPushButton* b : {memoreaza_, renunt_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(memoreaza_);
    buttons->addWidget(renunt_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);
    root->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(form);
    body->addWidget(receipts_);
    body->addSpacing(4);
    body->addLayout(buttons);
    root->addLayout(body);

    new ui::EnterMovesOn({name_, rank_, legit_, series_, number_}, number_, memoreaza_, this);
    connect(memoreaza_, &QPushButton::clicked, this, &TFAddUser::MemoreazaClick);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAddUser::prepareAdd()
{
    adding_ = true;
    title_->setText(t::AddUserTitle());
    name_->clear();
    name_->setReadOnly(false);
    // The rank list is rebuilt here, since prepareModify may have appended a rank that is not
    // assignable.
    rank_->clear();
    rank_->addItems(core::AssignableRanks());
    rank_->setCurrentIndex(0); // "OPERATOR DE ROL"
    legit_->clear();
    series_->clear();
    number_->setText(QStringLiteral("0"));
    clear_->setChecked(false);
    // Hidden when adding, and input() ignores it then anyway.
    clear_->setVisible(false);
    // Reset so that closing the dialog without Memoreaza reports Rejected, even after an earlier
    // showing was accepted.
    setResult(QDialog::Rejected);
    name_->setFocus();
}

void TFAddUser::prepareModify(const core::UserRow& row)
{
    adding_ = false;
    title_->setText(t::ModifyUserTitle());
    name_->setText(row.name);
    // When modifying, the name stays as given and cannot be edited.
    name_->setReadOnly(true);
    rank_->clear();
    rank_->addItems(core::AssignableRanks());
    // A rank that is not among the assignable ones is appended and selected, so the row's own
    // value is kept. Example: three assignable ranks and an unknown one gives index -1, and the
    // added item becomes index 3.
    int rank = rank_->findText(row.rank);
    if (rank < 0) {
        rank_->addItem(row.rank);
        rank = rank_->count() - 1;
    }
    rank_->setCurrentIndex(rank);
    legit_->setText(row.legit);
    series_->setText(row.series);
    number_->setText(row.number);
    clear_->setChecked(false);
    clear_->setVisible(true);
    setResult(QDialog::Rejected);
    // Focus starts on the rank, since the name cannot change here.
    rank_->setFocus();
}

core::UserInput TFAddUser::input() const
{
    core::UserInput in;
    in.name = name_->text();
    in.rank = rank_->currentText();
    in.legit = legit_->text();
    in.series = series_->text();
    in.number = number_->text();
    // Only a modification can ask for the password to be cleared.
    in.clearPassword = !adding_ && clear_->isChecked();
    return in;
}

void TFAddUser::MemoreazaClick()
{
    core::UserInput in = input();
    // Without a check_ callback the problem is empty and the input is accepted as entered.
    const QString problem = check_ ? check_(in, adding_) : QString();
    // The fields are rewritten from the input after the check, so they show whatever the check
    // left in it.
    name_->setText(in.name);
    legit_->setText(in.legit);
    series_->setText(in.series);
    if (!problem.isEmpty()) {
        // The problem is shown next to the name field, focus returns there, and the dialog stays
        // open.
        ui::ShowProblem(problem, name_);
        name_->setFocus();
        return;
    }
    accept();
}

} // namespace lirma::app
