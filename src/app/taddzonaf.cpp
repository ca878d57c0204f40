/*
 * A modal dialog that adds or modifies a zone row: a locality typed as text, plus a zone letter
 * and a rank picked from fixed lists. The caller runs prepareAdd or prepareModify before each
 * showing; both reset the title, the fields and the result. Memoreaza passes the locality through
 * the optional check_ callback, which may clean the text and return a problem. It accepts only
 * when no problem is returned, after which the caller reads locality(), zone() and rank().
 */
#include "app/taddzonaf.h"

#include "app/dialog_parts.h"
#include "core/admin_fields.h"
#include "core/admin_texts.h"
#include "core/villages.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/text_field.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::app {

namespace t = core::admintext;

TAddZonaF::TAddZonaF(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("TAddZonaF");
    setWindowTitle(t::ZoneDialogCaption());
    setModal(true);

    QWidget* band = MakeTitleBand(t::AddZoneTitle(), this, &title_);
    locality_ = new QLineEdit(this);
    locality_->setObjectName("Localitatea");
    ui::MakeTextField(locality_, core::Villages::kLocalityMax);
    // Wide enough for 18 'W' characters in the field's own font.
    locality_->setMinimumWidth(locality_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    zone_ = new QComboBox(this);
    zone_->setObjectName("Zona");
    zone_->addItems(core::ZoneLetters());
    rank_ = new QComboBox(this);
    rank_->setObjectName("Rangul");
    rank_->addItems(core::RankNumerals());

    auto* form = new QFormLayout;
    form->addRow(t::ZonesHeadLocality(), locality_);
    form->addRow(t::ZonesHeadZone(), zone_);
    form->addRow(t::ZonesHeadRank(), rank_);

    memoreaza_ = new QPushButton(t::ZoneDialogMemoreaza(), this);
    memoreaza_->setObjectName("Memoreaza");
    renunt_ = new QPushButton(t::Cancel(), this);
    renunt_->setObjectName("Renunt");
    // Neither button reacts to Enter as a default, so Enter is left to the EnterMovesOn handler
    // set up below instead of closing the dialog.
    for (QPushButton* b : {memoreaza_, renunt_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(memoreaza_);
    buttons->addWidget(renunt_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);
    root->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(form);
    body->addSpacing(6);
    body->addLayout(buttons);
    root->addLayout(body);

    new ui::EnterMovesOn({locality_, zone_, rank_}, rank_, memoreaza_, this);
    connect(memoreaza_, &QPushButton::clicked, this, &TAddZonaF::MemoreazaClick);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddZonaF::prepareAdd(const QString& zone, const QString& rank)
{
    title_->setText(t::AddZoneTitle());
    locality_->clear();
    // findText gives -1 for a value that is not in the list; std::max falls back to the first item
    // instead of leaving the box empty.
    zone_->setCurrentIndex(std::max(0, zone_->findText(zone)));
    rank_->setCurrentIndex(std::max(0, rank_->findText(rank)));
    // The result is reset so that a reused dialog starts out rejected rather than carrying the
    // answer of its previous showing.
    setResult(QDialog::Rejected);
    locality_->setFocus();
}

void TAddZonaF::prepareModify(const QString& locality, const QString& zone, const QString& rank)
{
    title_->setText(t::ModifyZoneTitle());
    locality_->setText(locality);
    zone_->setCurrentIndex(std::max(0, zone_->findText(zone)));
    rank_->setCurrentIndex(std::max(0, rank_->findText(rank)));
    setResult(QDialog::Rejected);
    locality_->setFocus();
}

void TAddZonaF::MemoreazaClick()
{
    QString cleaned = locality_->text();
    // cleaned starts as the raw text, so with no check_ set, or with a check that leaves it alone,
    // the text stays as typed and no problem is reported.
    const QString problem = check_ ? check_(locality_->text(), &cleaned) : QString();
    // The cleaned text is written back even when there is a problem, so the user corrects the
    // cleaned version.
    locality_->setText(cleaned);
    if (!problem.isEmpty()) {
        ui::ShowProblem(problem, locality_);
        locality_->setFocus();
        return;
    }
    accept();
}

// The getters read the widgets directly, so they are meaningful only after the dialog was accepted
// and before the next prepare call.
QString TAddZonaF::locality() const { return locality_->text(); }
QString TAddZonaF::zone() const { return zone_->currentText(); }
QString TAddZonaF::rank() const { return rank_->currentText(); }

} // namespace lirma::app
