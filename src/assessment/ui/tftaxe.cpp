/*
 * Provides the dialog of one levy or fine: a claim name chosen from a list, the date, number,
 * explanation and the current, arrears and reduction amounts in whole lei. One shared instance
 * serves every caller. The caller sets its sources, fiscal year and day, then Reset or Load fills
 * the fields from them, and ShowDialog runs it. MemoreazaClick checks the input with CheckLevy and
 * accepts it, while storing stays with the caller, as AddLevyWithDialog does through Levies::Add
 * with accepted().
 */
#include "assessment/ui/tftaxe.h"

#include "platform/ui/form_parts.h"
#include "assessment/levy_texts.h"
#include "core/admin_texts.h"
#include "platform/ui/enter_moves.h"
#include "platform/interaction/interaction.h"
#include "platform/base/dates.h"
#include "platform/ui/date_field.h"
#include "platform/ui/text_field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::assessment {

namespace {

// Buttons have autoDefault off, so Enter does not press a button just because it last had focus.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}

} // namespace

TFTaxe::TFTaxe(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFTaxe");
    setWindowTitle(yeartext::LevyCaption());
    setModal(true);

    QWidget* band = ui::MakeHeadingBand(yeartext::LevyAddTitle(), this, &title_);
    creanta_ = new QComboBox(this);
    creanta_->setObjectName("CreantaBox");
    creanta_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    date_ = ui::MakeDateField(this, "DINDATA");
    nr_ = ui::MakeWholeField(this, "Nr", kDocumentNumberDigits);
    // Nr gets 0 only here; Reset never touches it, so the shared dialog keeps the last number
    // typed.
    nr_->setText(QStringLiteral("0"));
    docjus_ = new QLineEdit(this);
    docjus_->setObjectName("DOCJUS");
    ui::MakeTextField(docjus_, kExplanationWidth);
    docjus_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    suma_ = ui::MakeWholeField(this, "Suma", kLevyAmountDigits, true);
    rest_ = ui::MakeWholeField(this, "Rest", kLevyAmountDigits, true);
    reduc_ = ui::MakeWholeField(this, "Reduc", kLevyAmountDigits, true);
    // The number, the three amounts and the date share one fixed width: the sample text's width
    // plus 16, then plus 30 pixels.
    const int amountWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 16;
    for (QWidget* w : {static_cast<QWidget*>(nr_), static_cast<QWidget*>(suma_), static_cast<QWidget*>(rest_),
                       static_cast<QWidget*>(reduc_)})
        w->setFixedWidth(amountWidth + 30);
    date_->setFixedWidth(amountWidth + 30);

    coduri_ = button(core::admintext::ClassificationCodes(), "Coduri", this);
    coduri_->setMinimumWidth(140);
    renunt_ = button(yeartext::Renunt(), "Renunt", this);
    memoreaza_ = button(yeartext::Memoreaza(), "Memoreaza", this);
    connect(coduri_, &QPushButton::clicked, this, &TFTaxe::CoduriClick);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    connect(memoreaza_, &QPushButton::clicked, this, &TFTaxe::MemoreazaClick);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(yeartext::DenumireaCreantei(), creanta_);
    form->addRow(yeartext::DinDataDe(), date_);
    form->addRow(yeartext::Numarul(), nr_);
    form->addRow(ui::MakeRightLabel(yeartext::DocJustificativ() + QLatin1Char('\n') + yeartext::Explicatii(), this),
                 docjus_);
    form->addRow(yeartext::SumaCurenta(), suma_);
    form->addRow(yeartext::Restanta(), rest_);
    form->addRow(yeartext::Reducere(), reduc_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(coduri_);
    buttons->addStretch(1);
    buttons->addWidget(renunt_);
    buttons->addWidget(memoreaza_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(form);
    body->addSpacing(8);
    body->addLayout(buttons);
    layout->addLayout(body);

    // Tab follows the form from top to bottom, then Memoreaza, Renunt and Coduri; Enter on the
    // reduction field goes to Memoreaza.
    const std::vector<QWidget*> order = {creanta_, date_, nr_, docjus_, suma_, rest_, reduc_};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(reduc_, memoreaza_);
    setTabOrder(memoreaza_, renunt_);
    setTabOrder(renunt_, coduri_);
    new ui::EnterMovesOn(order, reduc_, memoreaza_, this);

    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TFTaxe& TFTaxe::Shared()
{
    // Lives for the whole run; never destroyed at exit, when the widgets' application may be gone.
    static TFTaxe* dialog = new TFTaxe();
    return *dialog;
}

void TFTaxe::setSources(std::function<QStringList()> names, std::function<bool()> openCodes)
{
    names_ = std::move(names);
    openCodes_ = std::move(openCodes);
    // Coduri is enabled only when there is something to open.
    coduri_->setEnabled(bool(openCodes_));
}

void TFTaxe::fillNames(const QString& keep)
{
    // Names come from names_, or none when it is unset. The extra name of a loaded row is appended
    // when the source lacks it.
    QStringList names = names_ ? names_() : QStringList();
    if (!extraName_.isEmpty() && !names.contains(extraName_))
        names << extraName_;
    creanta_->clear();
    creanta_->addItems(names);
    // keep is matched exactly and case-sensitively; otherwise the first entry is chosen, or none
    // on an empty list. For example, with names A and B, keep B selects index 1, and keep C
    // selects A.
    const int i = keep.isEmpty() ? -1 : creanta_->findText(keep, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    creanta_->setCurrentIndex(i >= 0 ? i : (creanta_->count() > 0 ? 0 : -1));
}

void TFTaxe::Reset()
{
    // extraName_ is cleared first, so the name of a previously loaded row drops out of the list.
    // An invalid keptDate_ marks a new levy for CheckLevy.
    extraName_.clear();
    fillNames({});
    keptDate_ = QDate();
    date_->setDate(base::ProposedDate(today_, fiscalYear_));
    docjus_->clear();
    suma_->setText(QStringLiteral("0"));
    rest_->setText(QStringLiteral("0"));
    reduc_->setText(QStringLiteral("0"));
}

void TFTaxe::Load(const LevyRow& row)
{
    // Reset runs first, so every field the row does not set gets its default. The row's name then
    // becomes both the extra entry and the selected one.
    Reset();
    extraName_ = row.GRUPA;
    fillNames(row.GRUPA);
    keptDate_ = row.DINDATA;
    // An invalid stored date leaves the proposed date in the field, while keptDate_ still holds
    // the stored one for the check.
    if (row.DINDATA.isValid())
        date_->setDate(row.DINDATA);
    nr_->setText(QString::number(row.NR));
    docjus_->setText(row.DOCJUS);
    suma_->setText(QString::number(row.SUMA));
    rest_->setText(QString::number(row.REST));
    reduc_->setText(QString::number(row.REDUC));
}

bool TFTaxe::ShowDialog(const QString& title)
{
    title_->setText(title);
    creanta_->setFocus();
    return runDialog_(*this) == QDialog::Accepted;
}

LevyInput TFTaxe::input() const
{
    LevyInput in;
    in.date = date_->date();
    in.name = creanta_->currentText();
    in.explanation = docjus_->text();
    in.number = ui::WholeOf(nr_->text());
    in.current = ui::WholeOf(suma_->text());
    in.arrears = ui::WholeOf(rest_->text());
    in.reduction = ui::WholeOf(reduc_->text());
    return in;
}

void TFTaxe::MemoreazaClick()
{
    LevyInput in = input();
    // CheckLevy also receives keptDate_, the loaded row's date, which is invalid for a new levy.
    // Each problem focuses its field or shows its message, and the dialog stays open.
    switch (CheckLevy(in, fiscalYear_, keptDate_)) {
    case LevyProblem::DateOutsideYear:
        date_->setFocus();
        ui::ShowProblem(base::OutsideFiscalYearText(in.date, fiscalYear_), date_);
        return;
    case LevyProblem::NoName:
        creanta_->setFocus();
        ui::ShowProblem(yeartext::NoClaimName(), creanta_);
        return;
    case LevyProblem::BothAmounts:
        reduc_->setFocus();
        ui::ShowProblem(yeartext::CurrentAndArrears(), reduc_);
        return;
    case LevyProblem::NoAmount:
        // Even when the amount is missing, Nr and DOCJUS are refilled from the input as it stands
        // after the check.
        nr_->setText(QString::number(in.number));
        docjus_->setText(in.explanation);
        ui::ShowMessage(yeartext::AddClaimTitle(), yeartext::NoAmount(), ui::BtnOk, ui::KindEroare);
        return;
    case LevyProblem::None:
        break;
    }
    nr_->setText(QString::number(in.number));
    docjus_->setText(in.explanation);
    // On success the same refill happens, and accepted_ keeps the input for the caller.
    accepted_ = in;
    accept();
}

void TFTaxe::CoduriClick()
{
    if (!openCodes_)
        return;
    // After the codes window closes, the names are read again, and the current choice is kept if
    // it still exists, so a new group appears at once.
    openCodes_();
    fillNames(creanta_->currentText());
}

int64_t AddLevyWithDialog(Levies& levies, const LevyOwner& owner, Levies::Percent percent, const QDate& today,
                          std::function<bool()> openCodes)
{
    TFTaxe& dialog = TFTaxe::Shared();
    // Gives the shared dialog this caller's names, read from levies at each fill, together with
    // its codes opener, year and day; then it is reset.
    dialog.setSources([&levies] { return levies.Names(); }, std::move(openCodes));
    dialog.setFiscalYear(levies.fiscalYear());
    dialog.setToday(today);
    dialog.Reset();
    if (!dialog.ShowDialog(yeartext::LevyAddTitle()))
        return -1;
    return levies.Add(owner, dialog.accepted(), percent);
}

} // namespace lirma::assessment
