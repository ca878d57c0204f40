/*
 * Builds the one dialog behind the two village-wide commands, and runs those commands from two
 * buttons placed in the assessment bar. The dialog is made once, on first use, and then reused, so
 * ticks, dates and the chosen tax carry over from one use to the next. ShowDialog switches it
 * between quantity and levy mode and hides the filter block in quantity mode. Each command checks
 * the window's village and the year lock, shows the dialog, asks for confirmation and hands the
 * work to VillageTaxes. The lock is checked again on the result, and exceptions become error
 * messages.
 */
#include "register/ui/taddtaxafixa.h"

#include "core/activity_log.h"
#include "core/session.h"
#include "db/data_folder.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/number_field.h"
#include "register/asset_pages.h"
#include "register/register_texts.h"
#include "register/ui/assessment_bar.h"
#include "register/ui/date_field.h"
#include "register/ui/tgospodarii.h"
#include "register/village_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::reg {

namespace vt = village_text;

namespace {
// "Cant": at most nine characters, quantities and values with two decimals.
constexpr ui::NumberFormat kValueFormat{6, 2, false};
} // namespace

TFAddTaxaFixa::TFAddTaxaFixa(const QDate& today, const QDate& dateOfAdding, QWidget* parent)
    : QDialog(parent), today_(today)
{
    setObjectName("TFAddTaxaFixa");
    setModal(true);

    auto* band = new ui::GradientPanel(QColor(70, 110, 160), QColor(255, 255, 255), Qt::Horizontal, this);
    band->setFixedHeight(52);
    heading_ = new QLabel(band);
    heading_->setObjectName("Label2");
    QFont hf = heading_->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    heading_->setFont(hf);
    heading_->setStyleSheet(QStringLiteral("color: white"));
    village_ = new QLabel(band);
    village_->setObjectName("Localit");
    village_->setStyleSheet(QStringLiteral("color: white"));
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(12, 4, 12, 4);
    bandLayout->setSpacing(0);
    bandLayout->addWidget(heading_);
    bandLayout->addWidget(village_);

    tax_ = new QComboBox(this);
    tax_->setObjectName("Taxa");
    // Room for about twenty wide characters, so long tax names stay readable.
    tax_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    valueLabel_ = new QLabel(this);
    valueLabel_->setObjectName("Label1");
    value_ = new QLineEdit(this);
    value_->setObjectName("Cant");
    ui::MakeNumberField(value_, kValueFormat);
    value_->setMaxLength(9);
    // Ten digits' width plus padding fits the nine characters the field accepts.
    value_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);

    levyPart_ = new QWidget(this);
    levyPart_->setObjectName("LevyPart");
    withHouses_ = new QCheckBox(vt::CuCase(), levyPart_);
    withHouses_->setObjectName("CuCase");
    perSqm_ = new QCheckBox(vt::PeMp(), levyPart_);
    perSqm_->setObjectName("PeMp");
    // Starts disabled because "CuCase" starts unticked; the connection below keeps it enabled only
    // while "CuCase" is ticked.
    perSqm_->setEnabled(false);
    connect(withHouses_, &QCheckBox::toggled, perSqm_, &QWidget::setEnabled);
    byBirth_ = new QCheckBox(vt::CuVarsta(), levyPart_);
    byBirth_->setObjectName("CuVarsta");
    bornFrom_ = MakeDateField(levyPart_, "Varsta0");
    bornTo_ = MakeDateField(levyPart_, "Varsta1");
    // 1320 months is 110 years, and 216 months (set on the next line) is 18 years, so the proposed
    // birth period runs from 110 years before today to 18 years before today.
    bornFrom_->setDate(today.addMonths(-1320));
    bornTo_->setDate(today.addMonths(-216));
    bySex_ = new QCheckBox(vt::CuSex(), levyPart_);
    bySex_->setObjectName("CuSex");
    sex_ = new QComboBox(levyPart_);
    sex_->setObjectName("Sex");
    sex_->addItems({vt::Masculin(), vt::Feminin()});
    perMember_ = new QCheckBox(vt::CuMembri(), levyPart_);
    perMember_->setObjectName("CuMembri");
    noMembers_ = new QCheckBox(vt::FaraMembri(), levyPart_);
    noMembers_->setObjectName("FaraMembri");
    date_ = MakeDateField(levyPart_, "DinData");
    // Only the constructor sets this date; later shows keep whatever the user left in it.
    date_->setDate(dateOfAdding);
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40;
    for (QDateEdit* d : {bornFrom_, bornTo_, date_})
        d->setFixedWidth(dateWidth);

    auto* levy = new QGridLayout(levyPart_);
    levy->setContentsMargins(0, 6, 0, 0);
    levy->addWidget(withHouses_, 0, 0, 1, 4);
    auto* sqm = new QHBoxLayout;
    sqm->addSpacing(20);
    sqm->addWidget(perSqm_);
    levy->addLayout(sqm, 1, 0, 1, 4);
    levy->addWidget(byBirth_, 2, 0, 1, 4);
    auto* period = new QHBoxLayout;
    period->addSpacing(20);
    period->addWidget(bornFrom_);
    period->addWidget(new QLabel(QStringLiteral(" - "), levyPart_));
    period->addWidget(bornTo_);
    period->addStretch(1);
    levy->addLayout(period, 3, 0, 1, 4);
    auto* sex = new QHBoxLayout;
    sex->addWidget(bySex_);
    sex->addWidget(sex_);
    sex->addStretch(1);
    levy->addLayout(sex, 4, 0, 1, 4);
    levy->addWidget(perMember_, 5, 0, 1, 4);
    levy->addWidget(noMembers_, 6, 0, 1, 4);
    auto* when = new QHBoxLayout;
    when->addWidget(new QLabel(vt::DinData(), levyPart_));
    when->addWidget(date_);
    when->addStretch(1);
    levy->addLayout(when, 7, 0, 1, 4);

    cancel_ = new QPushButton(vt::Renunt(), this);
    cancel_->setObjectName("Renunt");
    add_ = new QPushButton(vt::Adauga(), this);
    add_->setObjectName("Adauga");
    // With auto-default off, Enter does not press a button by itself; EnterMovesOn decides what
    // Enter does.
    for (QPushButton* b : {cancel_, add_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(add_, &QPushButton::clicked, this, &TFAddTaxaFixa::AdaugaClick);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(new QLabel(vt::Taxa(), this), 0, 0);
    fields->addWidget(tax_, 0, 1, 1, 3);
    fields->addWidget(valueLabel_, 1, 0);
    fields->addWidget(value_, 1, 1);
    fields->addWidget(new QLabel(vt::Lei(), this), 1, 2);
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(add_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->addLayout(fields);
    body->addWidget(levyPart_);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body);

    // Enter moves on; in the value it presses "Adauga".
    new ui::EnterMovesOn({tax_, value_}, value_, add_, this);
    // The default runner is modal exec; setDialogRunner replaces it so tests can close the dialog
    // themselves.
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

bool TFAddTaxaFixa::ShowDialog(Mode mode, const QString& village, const QStringList& taxes, const QDate& today)
{
    // Mode, day and village are stored for AdaugaClick and options(), which run after this call
    // returns.
    mode_ = mode;
    today_ = today;
    shownVillage_ = village;
    const bool levy = mode == Mode::Levy;
    setWindowTitle(levy ? vt::LevyCaption() : vt::QuantityCaption());
    heading_->setText(levy ? vt::LevyHeading() : vt::QuantityHeading());
    village_->setText(village);
    valueLabel_->setText(levy ? vt::ValueLabel() : vt::QuantityLabel());
    // In quantity mode the filter block is hidden, but its widgets keep their state for the next
    // levy use.
    levyPart_->setVisible(levy);
    QStringList shown;
    for (int i = 0; i < tax_->count(); ++i)
        shown << tax_->itemText(i);
    // The list is rebuilt only when the offered taxes differ from those shown, so with an
    // unchanged list the previous choice stays selected. An empty list leaves no selection (index
    // -1), which gives an empty tax text and a position of 0.
    if (shown != taxes) {
        tax_->clear();
        tax_->addItems(taxes);
        tax_->setCurrentIndex(taxes.isEmpty() ? -1 : 0);
    }
    adjustSize();
    value_->setFocus(Qt::OtherFocusReason);
    // Clearing the result first makes a runner that closes without accept() read as not accepted,
    // instead of reusing the result of an earlier accepted use.
    setResult(QDialog::Rejected);
    return runDialog_(*this) == QDialog::Accepted;
}

void TFAddTaxaFixa::AdaugaClick()
{
    // Quantity mode has no checks here and always accepts; in levy mode, problems other than these
    // two are left to the command.
    if (mode_ == Mode::Levy) {
        switch (CheckLevyFilters(options(), today_)) {
        case VillageLevyProblem::WrongPeriod:
            ui::ShowProblem(vt::WrongPeriod(), bornTo_);
            bornTo_->setFocus(Qt::OtherFocusReason);
            return;
        case VillageLevyProblem::MembersBoth:
            ui::ShowProblem(vt::MembersBoth(), noMembers_);
            noMembers_->setFocus(Qt::OtherFocusReason);
            return;
        default:
            break;
        }
    }
    accept();
}

VillageLevyOptions TFAddTaxaFixa::options() const
{
    VillageLevyOptions o;
    o.village = shownVillage_;
    o.tax = tax_->currentText();
    o.value = value();
    o.date = date_->date();
    o.withHouses = withHouses_->isChecked();
    // A tick left on "PeMp" after "CuCase" is unticked is ignored, because the box is disabled
    // then.
    o.perSqm = perSqm_->isEnabled() && perSqm_->isChecked();
    o.byBirth = byBirth_->isChecked();
    o.bornFrom = bornFrom_->date();
    o.bornTo = bornTo_->date();
    o.bySex = bySex_->isChecked();
    // Index 1 is the second item, Feminin, in the order the constructor added the two items.
    o.female = sex_->currentIndex() == 1;
    o.perMember = perMember_->isChecked();
    o.noMembers = noMembers_->isChecked();
    return o;
}

// One-based: the first tax gives 1, and no selection (-1) gives 0.
int TFAddTaxaFixa::taxPosition() const { return tax_->currentIndex() + 1; }

QString TFAddTaxaFixa::valueText() const { return value_->text().trimmed(); }

// Empty or unparsable text falls back to a default Decimal, which the header reads as 0.
base::Decimal TFAddTaxaFixa::value() const { return base::Decimal::parse(valueText()).value_or(base::Decimal()); }

// --- the commands ---

VillageTaxButtons::VillageTaxButtons(TGospodarii& window, AssessmentBar& bar, core::Session& session)
    : QObject(&bar), window_(window), session_(session),
      taxes_(
          session.database(), session.counters(), session.settings(),
          [&session](const QString& rol, const QString& action) { session.log().LogAction(rol, action); },
          session.fiscalYear())
{
    // The buttons and this object are children of the bar, so all three share the bar's lifetime.
    quantity_ = new QPushButton(vt::QuantityButton(), &bar);
    quantity_->setObjectName("AddAllTaxa2");
    levy_ = new QPushButton(vt::LevyButton(), &bar);
    levy_->setObjectName("AddTaxaToti");
    // After the yearly assessment's buttons, before the row's stretch.
    QHBoxLayout* row = bar.buttonRow();
    // Without a spacer in the row, the buttons go at its end. Otherwise they go before the last
    // spacer, and at++ keeps the quantity button before the levy button.
    int at = row->count();
    for (int i = 0; i < row->count(); ++i)
        if (row->itemAt(i)->spacerItem())
            at = i;
    for (QPushButton* b : {quantity_, levy_}) {
        b->setAutoDefault(false);
        row->insertWidget(at++, b);
    }
    connect(quantity_, &QPushButton::clicked, this, [this] { AddAllTaxa2Click(); });
    connect(levy_, &QPushButton::clicked, this, [this] { AddTaxaToti(); });
}

VillageTaxButtons::~VillageTaxButtons() = default;

TFAddTaxaFixa& VillageTaxButtons::dialog()
{
    // Created on first use with the session's day and proposed date as they are at that moment;
    // later uses keep those initial values and the user's edits.
    if (!dialog_)
        dialog_ = std::make_unique<TFAddTaxaFixa>(session_.today(), session_.proposedDate(), &window_);
    return *dialog_;
}

QString VillageTaxButtons::chosenVillage()
{
    QComboBox* box = window_.SatCombo();
    // Index 0 counts as no village chosen, whatever its text says.
    const QString village = box->currentIndex() > 0 ? box->currentText() : QString();
    // A blank name or the any-village entry also gets the balloon; callers stop on the empty
    // string returned.
    if (village.trimmed().isEmpty() || village == db::AnyVillage()) {
        ui::ShowProblem(vt::NoVillage(), box);
        return {};
    }
    return village;
}

bool VillageTaxButtons::AddAllTaxa2Click()
{
    const QString village = chosenVillage();
    if (village.isEmpty())
        return false;
    // Refusing early spares the user the dialog when the year is already locked.
    if (taxes_.YearLocked()) {
        ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
        return false;
    }
    // Unsaved changes of the shown page are settled before every row of the page changes.
    if (!window_.LeavePage())
        return false;
    TFAddTaxaFixa& d = dialog();
    if (!d.ShowDialog(TFAddTaxaFixa::Mode::Quantity, village, OtherTaxLabels(), session_.today()))
        return false;
    const QString tax = d.Taxa()->currentText();
    // trunc drops the decimals for the question's text, so 12.75 is asked as 12.
    const int64_t q = d.value().trunc();
    if (!ui::AskYes(vt::QuantityTitle(), vt::QuantityQuestion(village, tax, QString::number(q))))
        return false;
    try {
        const VillageTaxes::QuantityResult r = taxes_.SetQuantity(village, d.taxPosition(), d.value());
        // The lock can be reported by the work itself, even though the year was not locked when
        // the command started.
        if (r.locked) {
            ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
            return false;
        }
    } catch (const std::exception& e) {
        ui::ShowMessage(vt::QuantityTitle(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
        return false;
    }
    // The filter is applied again so the window shows the new quantities; if Pag7 is the page
    // shown, it is cancelled afterwards.
    window_.PuneFiltru();
    if (window_.currentPage() == AssetPage::Pag7)
        window_.CancelPage(AssetPage::Pag7);
    ui::ShowMessage(vt::QuantityTitle(), vt::QuantityDone(), ui::BtnOk, ui::KindInformatie);
    return true;
}

std::optional<VillageTaxes::LevyResult> VillageTaxButtons::AddTaxaToti()
{
    const QString village = chosenVillage();
    if (village.isEmpty())
        return std::nullopt;
    if (taxes_.YearLocked()) {
        ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    TFAddTaxaFixa& d = dialog();
    // Levy taxes are read on every use, so the dialog list follows the database. The dialog
    // compares the list and keeps the selection when nothing changed.
    QStringList levies;
    try {
        levies = taxes_.LevyTaxes();
    } catch (const std::exception& e) {
        ui::ShowMessage(vt::LevyTitle(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    if (!d.ShowDialog(TFAddTaxaFixa::Mode::Levy, village, levies, session_.today()))
        return std::nullopt;
    const VillageLevyOptions o = d.options();
    // Reached when no levy tax was offered: the command ends without a message.
    if (o.tax.isEmpty())
        return std::nullopt;
    // This is only a warning; the command goes on to the confirmation question.
    if (o.perSqm)
        ui::ShowMessage(vt::LevyTitle(), vt::SqmWarning(), ui::BtnOk, ui::KindAtentie);
    if (!ui::AskYes(vt::LevyTitle(), vt::LevyQuestion(village, o.tax, d.valueText())))
        return std::nullopt;
    // The date is the one problem the dialog leaves to the command: it is told, nothing is added.
    if (const auto p = CheckVillageLevy(o, session_.today(), session_.fiscalYear()); p != VillageLevyProblem::None) {
        // The message text is built from the problem, the chosen options and the fiscal year.
        ui::ShowMessage(vt::LevyTitle(), VillageLevyProblemText(p, o, session_.fiscalYear()), ui::BtnOk,
                        ui::KindEroare);
        return std::nullopt;
    }
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(vt::AddingProgress());
    // A single step covers the whole of AddLevy, so progress goes from 0 to 1 only when the work
    // finishes.
    progress.setMaximum(1);
    progress.Begin();
    VillageTaxes::LevyResult r;
    try {
        r = taxes_.AddLevy(o, session_.today());
    } catch (const std::exception& e) {
        // The progress is closed before the error box, just as on the success path.
        progress.End();
        ui::ShowMessage(vt::LevyTitle(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    progress.Step();
    progress.End();
    if (r.locked) {
        ui::ShowMessage(text::LockedTitle(), text::LockedText(), ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    // r.rows is the count reported back to the user and returned to the caller.
    ui::ShowMessage(vt::LevyTitle(), vt::LevyDone(o.tax, d.valueText(), village, r.rows), ui::BtnOk,
                    ui::KindInformatie);
    return r;
}

} // namespace lirma::reg
