/*
 * Edits how one receipt line's total is split into six whole amounts. Edit fills the fields from
 * the caller's parts, remembers the total and runs the dialog through runDialog_, which is exec()
 * by default. MemoreazaClick checks the typed parts against that total with PartsProblem and
 * accepts only when no problem is returned. After acceptance, Edit copies the fields back into the
 * caller's parts.
 */
#include "collections/ui/tfmodificare.h"

#include "platform/ui/form_parts.h"
#include "collections/counter_texts.h"
#include "platform/ui/enter_moves.h"
#include "platform/interaction/interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::collections {

namespace {
// Digits allowed in each part field.
constexpr int kAmountDigits = 6;
}

TFModificare::TFModificare(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFModificare");
    setWindowTitle(countertext::ModificationTitle());
    setModal(true);

    QWidget* band = ui::MakeHeadingBand({}, this, &group_);
    total_ = new QLabel(this);
    total_->setObjectName("TotalLabel");
    auto field = [this](const char* name) {
        QLineEdit* e = ui::MakeWholeField(this, name, kAmountDigits, true);
        // A fixed width that fits a minus sign and eight digits plus a margin, so the six fields
        // line up.
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-00000000")) + 16);
        return e;
    };
    ramasita_ = field("Ramasita");
    majorare_ = field("Majorare");
    plusuri_ = field("Plusuri");
    curente_ = field("Curente");
    reducere_ = field("Reducere");
    majorari_ = field("Majorari");

    memoreaza_ = new QPushButton(countertext::Memoreaza(), this);
    memoreaza_->setObjectName("Memoreaza");
    memoreaza_->setAutoDefault(false);
    renunt_ = new QPushButton(countertext::Renunt(), this);
    renunt_->setObjectName("Renunt");
    renunt_->setAutoDefault(false);
    connect(memoreaza_, &QPushButton::clicked, this, &TFModificare::MemoreazaClick);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(countertext::RamasitaPart(), ramasita_);
    form->addRow(countertext::MajorarePart(), majorare_);
    form->addRow(countertext::PlusuriPart(), plusuri_);
    form->addRow(countertext::CurentePart(), curente_);
    form->addRow(countertext::ReducerePart(), reducere_);
    form->addRow(countertext::MajorariPart(), majorari_);
    form->addRow(countertext::Total(), total_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(renunt_);
    buttons->addWidget(memoreaza_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);
    const std::vector<QWidget*> order = {ramasita_, majorare_, plusuri_, curente_, reducere_, majorari_};
    // Enter walks the parts in form order; majorari_ and memoreaza_ are passed as the last field
    // and its button.
    new ui::EnterMovesOn(order, majorari_, memoreaza_, this);

    runDialog_ = [](QDialog& d) { return d.exec(); };
}

// The field names do not follow LineParts member order: Plusuri holds DEPOZIT, Majorare holds
// MAJOREST and Majorari holds MAJOR. setParts uses the same pairing, so both must change together.
LineParts TFModificare::parts() const
{
    LineParts p;
    p.RESTANTA = ui::WholeOf(ramasita_->text());
    p.MAJOREST = ui::WholeOf(majorare_->text());
    p.DEPOZIT = ui::WholeOf(plusuri_->text());
    p.CURENT = ui::WholeOf(curente_->text());
    p.REDUCERE = ui::WholeOf(reducere_->text());
    p.MAJOR = ui::WholeOf(majorari_->text());
    return p;
}

void TFModificare::setParts(const LineParts& p)
{
    ramasita_->setText(QString::number(p.RESTANTA));
    majorare_->setText(QString::number(p.MAJOREST));
    plusuri_->setText(QString::number(p.DEPOZIT));
    curente_->setText(QString::number(p.CURENT));
    reducere_->setText(QString::number(p.REDUCERE));
    majorari_->setText(QString::number(p.MAJOR));
}

bool TFModificare::Edit(const QString& grupa, int64_t total, LineParts& parts)
{
    // lineTotal_ must be set before the run, because MemoreazaClick checks against it.
    lineTotal_ = total;
    group_->setText(grupa);
    total_->setText(QString::number(total));
    setParts(parts);
    ramasita_->setFocus();
    if (runDialog_(*this) != QDialog::Accepted)
        return false;
    // parts is written only on acceptance, so a cancel leaves the caller's values untouched.
    parts = this->parts();
    return true;
}

void TFModificare::MemoreazaClick()
{
    // Any problem text keeps the dialog open with an error message; the check uses the total from
    // the last Edit.
    if (const auto problem = PartsProblem(parts(), lineTotal_)) {
        ui::ShowMessage(countertext::ModificationTitle(), *problem, ui::BtnOk, ui::KindEroare);
        return;
    }
    accept();
}

} // namespace lirma::collections
