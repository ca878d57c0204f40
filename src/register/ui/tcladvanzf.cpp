/*
 * Collects the date and remark of a building sale. Reset puts in today's date and an empty remark.
 * ShowDialog stores the caller's date check only while the dialog runs. On "Am ales", AmAlesClick
 * passes the date to that check; a returned message becomes a balloon on the date and the dialog
 * stays open. Otherwise it stores the date and the space-cleaned remark, then accepts, and
 * saleDate()/remark() read them.
 */
#include "register/ui/tcladvanzf.h"

#include "platform/base/text.h"
#include "platform/ui/gradient_panel.h"
#include "platform/interaction/interaction.h"
#include "register/buildings.h"
#include "register/buildings_texts.h"
#include "register/ui/date_field.h"
#include "register/ui/field_keys.h"
#include "register/register_texts.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/text_field.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::reg {

TCladVanzF::TCladVanzF(QWidget* parent) : QDialog(parent)
{
    setObjectName("TCladVanzF");
    setWindowTitle(text::SaleCaption());
    setModal(true);

    auto* band = new ui::GradientPanel(QColor(70, 110, 160), QColor(255, 255, 255), Qt::Horizontal, this);
    band->setFixedHeight(34);
    auto* heading = new QLabel(text::SaleHeading(), band);
    heading->setObjectName("Heading");
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color: white"));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 0, 12, 0);
    bandLayout->addWidget(heading);

    dataVanz_ = MakeDateField(this, "DataVanz");
    // The date field is as wide as the sample text "00.00.00000" in the dialog's font, plus 40 px.
    dataVanz_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    obs_ = new QLineEdit(this);
    obs_->setObjectName("Obs");
    ui::MakeTextField(obs_, kBuildingRemarkWidth);
    // The remark field is at least 28 widths of 'M' wide.
    obs_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
    renunt_ = new QPushButton(text::Renunt(), this);
    renunt_->setObjectName("Renunt");
    amAles_ = new QPushButton(text::AmAles(), this);
    amAles_->setObjectName("AmAles");
    for (QPushButton* b : {renunt_, amAles_}) {
        // Neither button becomes the default when focused, so Enter is left to EnterMovesOn.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    connect(amAles_, &QPushButton::clicked, this, &TCladVanzF::AmAlesClick);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(8);
    form->addRow(text::DataVanzarii(), dataVanz_);
    form->addRow(text::DocumentObservatii(), obs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(renunt_);
    buttons->addWidget(amAles_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->addLayout(form);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body);

    // Enter moves from the date to the remark; on the remark, the last watched field, it goes on
    // to "Am ales".
    auto* enter = new ui::EnterMovesOn(this);
    enter->watch(dataVanz_);
    enter->watch(obs_);
    enter->setLast(obs_, amAles_);
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

void TCladVanzF::Reset(const QDate& today)
{
    dataVanz_->setDate(today);
    obs_->clear();
}

void TCladVanzF::AmAlesClick()
{
    const QDate date = dataVanz_->date();
    // With no check set, for example when AmAlesClick is called outside ShowDialog, any date is
    // accepted.
    if (check_) {
        if (const std::optional<QString> problem = check_(date)) {
            ui::ShowProblem(*problem, dataVanz_);
            dataVanz_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    saleDate_ = date;
    // The cleaned remark is written back into the field, so it shows exactly what remark()
    // returns.
    remark_ = base::CleanSpaces(obs_->text());
    obs_->setText(remark_);
    accept();
}

bool TCladVanzF::ShowDialog(Check check)
{
    check_ = std::move(check);
    dataVanz_->setFocus(Qt::OtherFocusReason);
    // The result starts as Rejected, so a runner that returns result() without an accept reports a
    // cancel.
    setResult(QDialog::Rejected);
    const int result = runDialog_(*this);
    // The check is dropped after the run, so a later direct AmAlesClick does not use a callback
    // from an earlier caller.
    check_ = nullptr;
    return result == QDialog::Accepted;
}

} // namespace lirma::reg
