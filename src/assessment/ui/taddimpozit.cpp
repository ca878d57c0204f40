/*
 * Builds and runs the modal dialog for entering or editing one debit of the fiscal year. Shared
 * fields (date, tax, category, number, explanation, amount) sit above a stacked detail panel whose
 * page follows the chosen tax. Combo-box signals keep the panel, the number kind, the unit labels
 * and the visible vehicle rows in step with the selections. Callers use Reset or Load, then
 * ShowDialog; input() reads the fields back, and MemoreazaClick runs CheckDebit on them. When no
 * problem is found it stores the result in accepted_ and closes with Accepted; storing the debit
 * is left to the caller.
 */
#include "assessment/ui/taddimpozit.h"

#include "platform/ui/form_parts.h"
#include "assessment/levies.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lirma::assessment {

namespace {

// Areas fit the ten characters of a quantity of the pairs.
constexpr int kAreaWidth = 10;
constexpr int kCapacityDigits = 5;
constexpr int kCountDigits = 2;
constexpr int kDebitAmountWidth = 6;

// Buttons built here do not take the dialog's default role, so Enter in a field does not press one
// of them.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(entries);
    return box;
}

// Matches the whole text with case, and leaves the current selection as it is when the text is
// absent. Loaded values that are no longer in a list therefore keep whatever was selected before.
void selectText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0)
        box->setCurrentIndex(i);
}

// Indexes outside the list, including -1, are ignored, so a stored index past the end keeps the
// current entry.
void selectIndex(QComboBox* box, int i)
{
    if (i >= 0 && i < box->count())
        box->setCurrentIndex(i);
}

// Unlike selectText, a zone missing from the list falls back to the first entry rather than
// keeping the old choice.
void selectZone(QComboBox* box, const QString& zone)
{
    const int i = box->findText(zone, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

// Text that does not parse as a Decimal gives a default-constructed Decimal instead of failing.
base::Decimal quantityOf(const QLineEdit* e)
{
    return base::Decimal::parse(QStringView(e->text())).value_or(base::Decimal());
}

} // namespace

TAddImpozit::TAddImpozit(QWidget* parent) : QDialog(parent)
{
    setObjectName("TAddImpozit");
    setWindowTitle(yeartext::DebitCaption());
    setModal(true);

    // MakeHeadingBand also hands back the title label through title_, and ShowDialog later
    // rewrites that label for each use.
    QWidget* band = ui::MakeHeadingBand(yeartext::DebitAddTitle(), this, &title_);
    date_ = ui::MakeDateField(this, "DINDATA");
    impozit_ = list(this, "ImpozitBox", DebitGroups());
    categ_ = list(this, "CategBox", DebitCategories());
    nr_ = ui::MakeWholeField(this, "Nr", kDocumentNumberDigits);
    // The number starts at "0", and Reset never changes it, so it keeps the last value until
    // setInput or MemoreazaClick writes it.
    nr_->setText(QStringLiteral("0"));
    nrKind_ = new QLabel(this);
    nrKind_->setObjectName("NrKind");
    QFont bold = nrKind_->font();
    bold.setBold(true);
    nrKind_->setFont(bold);
    docjus_ = new QLineEdit(this);
    docjus_->setObjectName("DOCJUS");
    ui::MakeTextField(docjus_, kExplanationWidth);
    // The amount field is limited to kDebitAmountWidth characters, and setMaxLength enforces the
    // same limit on typing.
    suma_ = ui::MakeWholeField(this, "SUMA", kDebitAmountWidth, true);
    suma_->setMaxLength(kDebitAmountWidth);

    // The width of eleven zeros plus 30 pixels is shared by the date, the number, the amount and,
    // later, the panel fields, so they line up.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 30;
    for (QWidget* w : std::initializer_list<QWidget*>{date_, nr_, suma_})
        w->setFixedWidth(shortWidth);
    impozit_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Impozit pe mijloace de transport")) + 48);
    categ_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Cumparare")) + 48);

    // --- detail panels ---
    panels_ = new QStackedWidget(this);
    // Pages are added below in the order buildings, inside, outside, vehicles (indexes 0 to 3).
    // groupChanged uses the integer value of PanelOf directly as the page index, so DebitPanel's
    // values must follow this same order.
    panels_->setObjectName("Detalii");

    auto* buildings = new QWidget(panels_);
    cladExplic_ = new QLabel(yeartext::BuildingsExplanation(), buildings);
    cladExplic_->setObjectName("CladExplic");
    cladExplic_->setWordWrap(true);
    cladExplic_->setTextFormat(Qt::PlainText);
    // The explanation is shown in dark red as plain text. categoryChanged hides it for every
    // category except the first two.
    cladExplic_->setStyleSheet(QStringLiteral("color: #8b0000"));
    auto* bl = new QVBoxLayout(buildings);
    bl->setContentsMargins(4, 4, 4, 4);
    bl->addWidget(cladExplic_);
    bl->addStretch(1);

    auto* inside = new QWidget(panels_);
    tiCateg_ = list(inside, "TICategBox", InsideLandCategories());
    supraf3_ = ui::MakeQuantityField(inside, "Supraf3", kAreaWidth);
    // The unit starts as Mp; insideCategoryChanged switches it to Ha for every inside category
    // except the first.
    supraf3Unit_ = new QLabel(yeartext::Mp(), inside);
    supraf3Unit_->setObjectName("Supraf3Unit");
    zona3_ = list(inside, "Zona3", InsideZones());
    auto* il = new QGridLayout(inside);
    il->addWidget(new QLabel(yeartext::Categoria(), inside), 0, 0, Qt::AlignRight);
    il->addWidget(tiCateg_, 0, 1, 1, 2);
    il->addWidget(new QLabel(yeartext::SuprafataDash(), inside), 1, 0, Qt::AlignRight);
    il->addWidget(supraf3_, 1, 1);
    il->addWidget(supraf3Unit_, 1, 2);
    il->addWidget(new QLabel(yeartext::Zona(), inside), 2, 0, Qt::AlignRight);
    il->addWidget(zona3_, 2, 1);
    il->setColumnStretch(3, 1);
    il->setRowStretch(3, 1);

    auto* outside = new QWidget(panels_);
    teCateg_ = list(outside, "TECategBox", OutsideLandCategories());
    supraf4_ = ui::MakeQuantityField(outside, "Supraf4", kAreaWidth);
    zona4_ = list(outside, "Zona4", OutsideZones());
    auto* ol = new QGridLayout(outside);
    ol->addWidget(new QLabel(yeartext::Categoria(), outside), 0, 0, Qt::AlignRight);
    ol->addWidget(teCateg_, 0, 1, 1, 2);
    ol->addWidget(new QLabel(yeartext::SuprafataHa(), outside), 1, 0, Qt::AlignRight);
    ol->addWidget(supraf4_, 1, 1);
    ol->addWidget(new QLabel(yeartext::Zona(), outside), 2, 0, Qt::AlignRight);
    ol->addWidget(zona4_, 2, 1);
    ol->setColumnStretch(3, 1);
    ol->setRowStretch(3, 1);

    auto* vehicles = new QWidget(panels_);
    QStringList vehicleTexts;
    // The combo box holds only the texts. vehicleChanged and input() rely on its index matching
    // the position in VehicleEntries().
    for (const VehicleEntry& e : VehicleEntries())
        vehicleTexts << e.text;
    itmCateg_ = list(vehicles, "ITMCategBox", vehicleTexts);
    itmCateg_->setMaxVisibleItems(20);
    capacLabel_ = new QLabel(yeartext::Capacitatea(), vehicles);
    capac_ = ui::MakeWholeField(vehicles, "Capac", kCapacityDigits);
    capacUnit_ = new QLabel(yeartext::Cmc(), vehicles);
    capacUnit_->setObjectName("CapacUnit");
    bucLabel_ = new QLabel(yeartext::Bucati(), vehicles);
    bucE_ = ui::MakeWholeField(vehicles, "BucE", kCountDigits);
    auto* vl = new QGridLayout(vehicles);
    vl->addWidget(new QLabel(yeartext::Categoria(), vehicles), 0, 0, Qt::AlignRight);
    vl->addWidget(itmCateg_, 0, 1, 1, 3);
    vl->addWidget(capacLabel_, 1, 0, Qt::AlignRight);
    vl->addWidget(capac_, 1, 1);
    vl->addWidget(capacUnit_, 1, 2);
    vl->addWidget(bucLabel_, 2, 0, Qt::AlignRight);
    vl->addWidget(bucE_, 2, 1);
    vl->setColumnStretch(3, 1);
    vl->setRowStretch(3, 1);

    // The panel fields reuse shortWidth, so they line up with the date, number and amount fields
    // above.
    for (QWidget* w : std::initializer_list<QWidget*>{supraf3_, zona3_, supraf4_, zona4_, capac_, bucE_})
        w->setFixedWidth(shortWidth);
    for (QComboBox* b : {tiCateg_, teCateg_})
        b->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Teren cu apa, fara amenajari piscicole")) +
                           48);
    itmCateg_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Vehicule neinmatriculate pana la 4800 cmc(1)")) + 48);

    panels_->addWidget(buildings);
    panels_->addWidget(inside);
    panels_->addWidget(outside);
    panels_->addWidget(vehicles);
    auto* details = new QGroupBox(yeartext::Detalii(), this);
    auto* dl = new QVBoxLayout(details);
    dl->addWidget(panels_);
    // A minimum height of nine text lines keeps the group box from shrinking when the tax changes
    // to a shorter panel.
    details->setMinimumHeight(fontMetrics().height() * 9 + 24);

    coduri_ = button(core::admintext::ClassificationCodes(), "Coduri", this);
    coduri_->setMinimumWidth(140);
    // Stays disabled until setCodesOpener receives a non-empty function.
    coduri_->setEnabled(false);
    renunt_ = button(yeartext::Renunt(), "Renunt", this);
    memoreaza_ = button(yeartext::Memoreaza(), "Memoreaza", this);
    connect(coduri_, &QPushButton::clicked, this, &TAddImpozit::CoduriClick);
    // Renunt rejects without reading the fields, so accepted_ keeps its previous value.
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    connect(memoreaza_, &QPushButton::clicked, this, &TAddImpozit::MemoreazaClick);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(yeartext::DinDataDe(), date_);
    form->addRow(yeartext::DenumireImpozit(), impozit_);
    form->addRow(yeartext::Categoria(), categ_);
    auto* nrRow = new QHBoxLayout;
    nrRow->addWidget(nr_);
    nrRow->addWidget(nrKind_);
    nrRow->addStretch(1);
    form->addRow(yeartext::Numarul(), nrRow);
    form->addRow(ui::MakeRightLabel(yeartext::DocJustificativ() + QLatin1Char('\n') + yeartext::Explicatii(), this),
                 docjus_);

    auto* valueRow = new QHBoxLayout;
    auto* valueLabel = new QLabel(yeartext::ValoareDebit(), this);
    QFont valueFont = valueLabel->font();
    valueFont.setBold(true);
    valueLabel->setFont(valueFont);
    valueRow->addStretch(1);
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(suma_);
    valueRow->addWidget(new QLabel(yeartext::Lei(), this));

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
    body->addWidget(details);
    body->addLayout(valueRow);
    body->addSpacing(6);
    body->addLayout(buttons);
    layout->addLayout(body);

    // The lambdas call private slots. The same four functions are also called once at the end of
    // the constructor, because these signals fire only on later changes.
    connect(impozit_, &QComboBox::currentIndexChanged, this, [this] { groupChanged(); });
    connect(categ_, &QComboBox::currentIndexChanged, this, [this] { categoryChanged(); });
    connect(itmCateg_, &QComboBox::currentIndexChanged, this, [this] { vehicleChanged(); });
    connect(tiCateg_, &QComboBox::currentIndexChanged, this, [this] { insideCategoryChanged(); });

    // One focus chain through the header fields and every panel's fields, ending at the amount. Qt
    // skips fields on hidden panels when moving focus.
    const std::vector<QWidget*> order = {date_,    impozit_, categ_, nr_,       docjus_, tiCateg_, supraf3_, zona3_,
                                         teCateg_, supraf4_, zona4_, itmCateg_, capac_,  bucE_,    suma_};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // From the amount, Tab continues to Memoreaza, Renunt and then Coduri.
    setTabOrder(suma_, memoreaza_);
    setTabOrder(memoreaza_, renunt_);
    setTabOrder(renunt_, coduri_);
    // The helper receives the same field order, the amount field and the Memoreaza button, and is
    // parented to the dialog, which owns its lifetime.
    new ui::EnterMovesOn(order, suma_, memoreaza_, this);

    groupChanged();
    categoryChanged();
    vehicleChanged();
    insideCategoryChanged();
    // Modal exec by default. setDialogRunner can replace it, and ShowDialog treats the returned
    // code like exec's result.
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

void TAddImpozit::setCodesOpener(std::function<bool()> openCodes)
{
    openCodes_ = std::move(openCodes);
    // An empty function disables the button, so CoduriClick never runs without an opener.
    coduri_->setEnabled(bool(openCodes_));
}

void TAddImpozit::groupChanged() { panels_->setCurrentIndex(int(PanelOf(impozit_->currentText()))); }

void TAddImpozit::categoryChanged()
{
    const QString category = categ_->currentText();
    nrKind_->setText(BorderouKind(category));
    // DebitCategories() must have at least two entries; the explanation is visible only for the
    // first two.
    cladExplic_->setVisible(category == DebitCategories()[0] || category == DebitCategories()[1]);
}

void TAddImpozit::vehicleChanged()
{
    const auto& entries = VehicleEntries();
    const int i = itmCateg_->currentIndex();
    // currentIndex is -1 when the list is empty, and the entries may be fewer than the list's
    // items. In either case the rows keep their current visibility.
    if (i < 0 || i >= int(entries.size()))
        return;
    const VehicleEntry& e = entries[size_t(i)];
    // An empty column name hides that row. For example, an entry with a capacity column and no
    // count column shows Capac with its unit and hides BucE. The unit text is set even when the
    // row is hidden.
    const bool capacity = !e.capacityColumn.isEmpty();
    const bool count = !e.countColumn.isEmpty();
    capacLabel_->setVisible(capacity);
    capac_->setVisible(capacity);
    capacUnit_->setVisible(capacity);
    capacUnit_->setText(e.capacityUnit);
    bucLabel_->setVisible(count);
    bucE_->setVisible(count);
}

void TAddImpozit::insideCategoryChanged()
{
    supraf3Unit_->setText(tiCateg_->currentIndex() == 0 ? yeartext::Mp() : yeartext::Ha());
}

// Tax, category and the panel lists are left alone, so a new debit starts with the last choice
// made.
void TAddImpozit::Reset(const QString& defaultZone)
{
    suma_->setText(QStringLiteral("0"));
    supraf3_->setText(QStringLiteral("0"));
    supraf4_->setText(QStringLiteral("0"));
    capac_->setText(QStringLiteral("0"));
    bucE_->setText(QStringLiteral("0"));
    docjus_->clear();
    // Cleared so a new debit is checked without a stored date; Load sets it again afterwards.
    keptDate_ = QDate();
    // The proposed date is derived from today_ and fiscalYear_, so setToday and setFiscalYear must
    // be called before Reset for the proposal to be current.
    date_->setDate(base::ProposedDate(today_, fiscalYear_));
    selectZone(zona3_, defaultZone);
    selectZone(zona4_, defaultZone);
}

void TAddImpozit::Load(const DebitRow& row, const QString& defaultZone)
{
    Reset(defaultZone);
    setInput(InputOf(row));
    // Must come after Reset, which clears keptDate_. The stored date is kept even when it falls
    // outside the fiscal year.
    keptDate_ = row.DINDATA;
}

void TAddImpozit::setInput(const DebitInput& in)
{
    // An invalid date leaves the date that Reset proposed.
    if (in.date.isValid())
        date_->setDate(in.date);
    // Selecting a new tax emits currentIndexChanged and so switches the detail page before the
    // panel fields below are filled.
    selectText(impozit_, in.group);
    selectText(categ_, in.category);
    nr_->setText(QString::number(in.number));
    docjus_->setText(in.explanation);
    suma_->setText(QString::number(in.amount));
    // Only the chosen tax's panel is filled; the other panels keep their earlier or Reset values.
    switch (PanelOf(in.group)) {
    case DebitPanel::Buildings:
        break;
    case DebitPanel::LandInside:
        selectIndex(tiCateg_, in.landCategory);
        supraf3_->setText(FormatQuantity(in.area));
        selectText(zona3_, in.zone);
        break;
    case DebitPanel::LandOutside:
        selectIndex(teCateg_, in.landCategory);
        supraf4_->setText(FormatQuantity(in.area));
        selectText(zona4_, in.zone);
        break;
    case DebitPanel::Vehicles:
        selectIndex(itmCateg_, in.vehicle);
        capac_->setText(QString::number(in.capacity));
        bucE_->setText(QString::number(in.count));
        break;
    }
}

bool TAddImpozit::ShowDialog(const QString& title)
{
    title_->setText(title);
    date_->setFocus();
    // True only for QDialog::Accepted, which MemoreazaClick produces after storing accepted_.
    return runDialog_(*this) == QDialog::Accepted;
}

DebitInput TAddImpozit::input() const
{
    DebitInput in;
    in.date = date_->date();
    in.group = impozit_->currentText();
    in.category = categ_->currentText();
    in.number = ui::WholeOf(nr_->text());
    in.explanation = docjus_->text();
    in.amount = ui::WholeOf(suma_->text());
    // Only the fields of the panel that matches the tax are read; the other DebitInput members
    // keep their default values.
    switch (PanelOf(in.group)) {
    case DebitPanel::Buildings:
        break;
    case DebitPanel::LandInside:
        in.landCategory = tiCateg_->currentIndex();
        in.zone = zona3_->currentText();
        in.area = quantityOf(supraf3_);
        break;
    case DebitPanel::LandOutside:
        in.landCategory = teCateg_->currentIndex();
        in.zone = zona4_->currentText();
        in.area = quantityOf(supraf4_);
        break;
    case DebitPanel::Vehicles:
        in.vehicle = itmCateg_->currentIndex();
        in.capacity = ui::WholeOf(capac_->text());
        in.count = ui::WholeOf(bucE_->text());
        break;
    }
    return in;
}

void TAddImpozit::MemoreazaClick()
{
    DebitInput in = input();
    const DebitProblem problem = CheckDebit(in, fiscalYear_, keptDate_);
    // This problem only shows an error and returns, without rewriting fields or moving focus.
    if (problem == DebitProblem::BuildingsTrade) {
        ui::ShowMessage(yeartext::BuildingsTradeTitle(), yeartext::BuildingsTrade(), ui::BtnOk, ui::KindEroare);
        return;
    }
    // Writes the number and explanation back from in after CheckDebit, so the fields show what in
    // holds even when a problem follows.
    nr_->setText(QString::number(in.number));
    docjus_->setText(in.explanation);
    QWidget* field = nullptr;
    QString message;
    switch (problem) {
    case DebitProblem::DateOutsideYear:
        field = date_;
        message = base::OutsideFiscalYearText(in.date, fiscalYear_);
        break;
    // The area problem always focuses the inside-land area field.
    case DebitProblem::NoArea:
        field = supraf3_;
        message = yeartext::NoArea();
        break;
    case DebitProblem::NoCapacity:
        field = capac_;
        message = yeartext::NoCapacity();
        break;
    case DebitProblem::NoCount:
        field = bucE_;
        message = yeartext::NoCount();
        break;
    case DebitProblem::NegativeAmount:
        field = suma_;
        message = yeartext::NegativeDebit();
        break;
    case DebitProblem::None:
    case DebitProblem::BuildingsTrade:
        break;
    }
    // Only one problem is reported per click, and the dialog stays open. None leaves field null
    // and falls through to accept.
    if (field) {
        field->setFocus();
        ui::ShowProblem(message, field);
        return;
    }
    // Stored before accept() so the caller can read accepted() as soon as ShowDialog returns.
    accepted_ = in;
    accept();
}

void TAddImpozit::CoduriClick()
{
    // The opener's boolean result is ignored here.
    if (openCodes_)
        openCodes_();
}

} // namespace lirma::assessment
