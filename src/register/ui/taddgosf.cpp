/*
 * A modal dialog that enters or changes one taxpayer's record: village, role, name, code, address,
 * persons, heirs, type, penalty flag, operator, remarks and five exemption percents. The caller
 * first loads it with ResetForAdd or FillForEdit, which both refill the lists through fillLists,
 * and then calls ShowDialog with a caption and an optional check. On Memoreaza the fields are read
 * into a TaxpayerInput and passed to the check, which may clean the values and name a field to
 * focus through fieldWidget. Only when the check passes is the input kept in accepted_ and the
 * dialog accepted; ShowDialog drops the check again after the run.
 */
#include "register/ui/taddgosf.h"

#include "register/ui/field_keys.h"
#include "register/register_texts.h"
#include "register/ui/tcnpedit.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/number_field.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace lirma::reg {

namespace {

// An editable list whose typed text is upper-cased and capped at maxLength; NoInsert keeps Enter
// from appending typed text to the entries.
QComboBox* editableList(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    ui::MakeUpperCaseField(box->lineEdit(), maxLength);
    return box;
}

// A non-editable list, so only its given entries can be chosen.
QComboBox* fixedList(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(entries);
    return box;
}

QLineEdit* upperField(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeUpperCaseField(e, maxLength);
    return e;
}

// A memo that keeps at most maxLength characters.
QPlainTextEdit* memo(QWidget* parent, const char* name, int maxLength)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setTabChangesFocus(true);
    ui::GuardTextEdit(m);
    // setPlainText fires textChanged again, but the cut text is then within the limit and the
    // handler returns at once; the cursor is moved to the end because setPlainText puts it at the
    // start.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString t = m->toPlainText();
        if (t.size() <= maxLength)
            return;
        m->setPlainText(t.left(maxLength));
        m->moveCursor(QTextCursor::End);
    });
    return m;
}

// clear() also empties an editable box's edit text, so the typed text is saved first and put back,
// e.g. "VALE" stays shown after the entries are replaced.
void setItems(QComboBox* box, const QStringList& items)
{
    const QString keep = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(keep);
}

} // namespace

TAddGosF::TAddGosF(QWidget* parent) : QDialog(parent)
{
    setObjectName("TAddGosF");
    setWindowTitle(text::AddCaption());
    setModal(true);

    satCombo_ = editableList(this, "SatCombo", kVillageWidth);
    rolEd_ = upperField(this, "ROLEd", kRoleWidth);
    capGosp_ = upperField(this, "CapGosp", kNameWidth);
    cnp_ = new TCNPEdit(this);
    cnp_->setObjectName("CNP1");
    strada_ = editableList(this, "Strada", kStreetWidth);
    adresa_ = upperField(this, "Adresa", kAddressWidth);
    nrPers_ = new QLineEdit(this);
    nrPers_->setObjectName("NrPers");
    ui::MakeNumberField(nrPers_, ui::NumberFormat{kPersonsDigits, 0, false});
    most_ = memo(this, "Most", kHeirsWidth);
    tipEd_ = fixedList(this, "TipEd", {text::Fizica(), text::Juridica()});
    faraMajLabel_ = new QLabel(text::FaraMajorari(), this);
    faraMaj_ = fixedList(this, "FaraMaj", {text::Nu(), text::Da()});
    indOp_ = editableList(this, "IndOp", kOperatorWidth);
    obs_ = memo(this, "Obs", kRemarksMax);
    // These names follow the same order as the values in FillForEdit and the fields in input():
    // SCCLAD, SCCC, SCTI, SCAUTO, SCTE.
    static const char* const exemptionNames[5] = {"SCCLAD", "SCCC", "SCTI", "SCAUTO", "SCTE"};
    for (int i = 0; i < 5; ++i)
        exemptions_[i] = fixedList(this, exemptionNames[i], text::ExemptionEntries());
    renunt_ = new QPushButton(text::Renunt(), this);
    renunt_->setObjectName("Renunt");
    renunt_->setAutoDefault(false);
    memoreaza_ = new QPushButton(text::Memoreaza(), this);
    memoreaza_->setObjectName("Memoreaza");
    memoreaza_->setAutoDefault(false);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    connect(memoreaza_, &QPushButton::clicked, this, &TAddGosF::MemoreazaClick);

    // Widths come from the current font: the long text fields get at least the width of 20 'M'
    // characters.
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20;
    for (QWidget* w : std::initializer_list<QWidget*>{satCombo_, capGosp_, strada_, adresa_})
        w->setMinimumWidth(fieldWidth);
    // The short fields share the width of the text "JURIDICA" plus 48 pixels.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("JURIDICA")) + 48;
    for (QWidget* w : std::initializer_list<QWidget*>{rolEd_, tipEd_, faraMaj_, indOp_})
        w->setFixedWidth(shortWidth);
    // The code field fits 13 digits and the persons field 3 digits, each plus 16 pixels.
    cnp_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    nrPers_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);

    auto* left = new QFormLayout;
    left->setLabelAlignment(Qt::AlignRight);
    left->addRow(text::Localitatea(), satCombo_);
    left->addRow(text::NrRolUnic(), rolEd_);
    left->addRow(text::CapDeGospodarie(), capGosp_);
    left->addRow(text::CnpCui(), cnp_);
    left->addRow(text::Strada(), strada_);
    left->addRow(text::Adresa(), adresa_);
    left->addRow(text::NumarDePersoane(), nrPers_);
    left->addRow(text::TipPersoana(), tipEd_);
    left->addRow(faraMajLabel_, faraMaj_);
    left->addRow(text::IndicativOperator(), indOp_);

    auto* scutiri = new QGroupBox(text::ScutiriPercent(), this);
    auto* scGrid = new QFormLayout(scutiri);
    scGrid->setLabelAlignment(Qt::AlignRight);
    const QStringList labels = text::ExemptionLabels();
    for (int i = 0; i < 5; ++i) {
        // Each exemption box is sized for the text "100" plus 48 pixels.
        exemptions_[i]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("100")) + 48);
        scGrid->addRow(labels[i], exemptions_[i]);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(text::MostenitoriLabel(), this));
    // The heirs memo shows three text lines and the remarks memo four, each with 12 pixels of
    // frame.
    most_->setFixedHeight(fontMetrics().height() * 3 + 12);
    right->addWidget(most_);
    right->addWidget(new QLabel(text::ObservatiiLabel(), this));
    obs_->setFixedHeight(fontMetrics().height() * 4 + 12);
    right->addWidget(obs_);
    right->addWidget(scutiri);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    // The fields column takes 3 parts of the spare width and the memo column 2.
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    renunt_->setMinimumWidth(100);
    memoreaza_->setMinimumWidth(100);
    buttons->addWidget(renunt_);
    buttons->addWidget(memoreaza_);

    // The title line says whether a taxpayer is added or modified.
    auto* band = new ui::GradientPanel(QColor(255, 255, 255), QColor(70, 110, 160), Qt::Horizontal, this);
    band->setFixedHeight(34);
    heading_ = new QLabel(text::AddCaption(), band);
    heading_->setObjectName("Titlu");
    heading_->setTextFormat(Qt::PlainText);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading_->setFont(headingFont);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(10, 0, 10, 0);
    bandLayout->addWidget(heading_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addLayout(columns);
    body->addSpacing(6);
    body->addLayout(buttons);
    layout->addLayout(body);

    // Tab and Enter follow the order of the fields.
    const QList<QWidget*> order = {satCombo_,      rolEd_,         capGosp_,       cnp_,           strada_,
                                   adresa_,        nrPers_,        most_,          tipEd_,         faraMaj_,
                                   indOp_,         obs_,           exemptions_[0], exemptions_[1], exemptions_[2],
                                   exemptions_[3], exemptions_[4], renunt_,        memoreaza_};
    // Each widget is chained after the one before it, so Tab walks the list from the village to
    // Memoreaza.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    enter_ = new ui::EnterMovesOn(this);
    // Enter handling watches the first 17 widgets, through exemptions_[4], but neither button;
    // exemptions_[4] is named last with memoreaza_ as its target.
    for (int i = 0; i < order.size() - 2; ++i)
        enter_->watch(order[i]);
    enter_->setLast(exemptions_[4], memoreaza_);

    // ShowDialog runs the dialog through this callable, which by default is a modal exec().
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

// Refills the editable lists while keeping their typed text, and shows the no-penalty row only
// when lists.showNoPenalty is set.
void TAddGosF::fillLists(const Lists& lists)
{
    setItems(satCombo_, lists.villages);
    setItems(strada_, lists.streets);
    setItems(indOp_, lists.operators);
    faraMajLabel_->setVisible(lists.showNoPenalty);
    faraMaj_->setVisible(lists.showNoPenalty);
    // Entries added for a stored value that was not among them go again.
    auto resetFixed = [](QComboBox* box, const QStringList& entries) {
        box->clear();
        box->addItems(entries);
    };
    resetFixed(tipEd_, {text::Fizica(), text::Juridica()});
    resetFixed(faraMaj_, {text::Nu(), text::Da()});
    for (QComboBox* box : exemptions_)
        resetFixed(box, text::ExemptionEntries());
}

// Clears the form for a new taxpayer: the given village, the suggested role, one person and the
// first entry of each fixed list. accepted_ is emptied so an input kept from an earlier run is not
// taken for this one.
void TAddGosF::ResetForAdd(const Lists& lists, const QString& village, const QString& suggestedRole)
{
    fillLists(lists);
    // Set after fillLists, because setItems would otherwise put back the previous run's text.
    satCombo_->setEditText(village);
    rolEd_->setText(suggestedRole);
    capGosp_->clear();
    cnp_->clear();
    strada_->setEditText(QString());
    adresa_->clear();
    nrPers_->setText(QStringLiteral("1"));
    most_->clear();
    tipEd_->setCurrentIndex(0);
    faraMaj_->setCurrentIndex(0);
    indOp_->setEditText(QString());
    obs_->clear();
    for (QComboBox* box : exemptions_)
        box->setCurrentIndex(0);
    accepted_ = {};
}

// Shows a stored taxpayer. Stored values missing from the fixed lists are added by SelectOrAdd,
// e.g. an exemption of 35 becomes a selected entry "35", and the next fillLists drops it again.
void TAddGosF::FillForEdit(const Lists& lists, const Taxpayer& t)
{
    fillLists(lists);
    satCombo_->setEditText(t.satul);
    rolEd_->setText(t.rol);
    capGosp_->setText(t.numep);
    cnp_->setText(t.cnp);
    strada_->setEditText(t.strada);
    adresa_->setText(t.adresa);
    nrPers_->setText(QString::number(t.nrpers));
    most_->setPlainText(t.most.trimmed());
    SelectOrAdd(tipEd_, t.tip);
    // An empty stored penalty flag shows as the "no" entry.
    SelectOrAdd(faraMaj_, t.notax.isEmpty() ? text::Nu() : t.notax);
    indOp_->setEditText(t.indop);
    obs_->setPlainText(t.remarks());
    const int64_t values[5] = {t.scclad, t.sccc, t.scti, t.scauto, t.scte};
    for (int i = 0; i < 5; ++i)
        SelectOrAdd(exemptions_[i], QString::number(values[i]));
    accepted_ = {};
}

// Every value is taken as the raw text of its field, the persons count and the exemption percents
// included; turning them into numbers is left to whoever reads the input.
TaxpayerInput TAddGosF::input() const
{
    TaxpayerInput in;
    in.village = satCombo_->currentText();
    in.role = rolEd_->text();
    in.name = capGosp_->text();
    in.code = cnp_->text();
    in.street = strada_->currentText();
    in.address = adresa_->text();
    in.persons = nrPers_->text();
    in.heirs = most_->toPlainText();
    in.type = tipEd_->currentText();
    in.noPenalty = faraMaj_->currentText();
    in.indop = indOp_->currentText();
    in.remarks = obs_->toPlainText();
    in.scclad = exemptions_[0]->currentText();
    in.sccc = exemptions_[1]->currentText();
    in.scti = exemptions_[2]->currentText();
    in.scauto = exemptions_[3]->currentText();
    in.scte = exemptions_[4]->currentText();
    return in;
}

// Only these four fields map to a widget; any other field gives nullptr, so no focus is moved for
// it.
QWidget* TAddGosF::fieldWidget(InputField field) const
{
    switch (field) {
    case InputField::Village:
        return satCombo_;
    case InputField::Role:
        return rolEd_;
    case InputField::Code:
        return cnp_;
    case InputField::Name:
        return capGosp_;
    }
    return nullptr;
}

void TAddGosF::MemoreazaClick()
{
    // focus starts at the village field and the check may change it to the field that failed.
    TaxpayerInput in = input();
    InputField focus = InputField::Village;
    // With no check set, any input is accepted; the check gets the input by reference and may
    // change it.
    const bool ok = !check_ || check_(
                                   in, [this](InputField f) { return fieldWidget(f); }, &focus);
    // The cleaned values are shown as they will be stored.
    satCombo_->setEditText(in.village);
    rolEd_->setText(in.role);
    capGosp_->setText(in.name);
    strada_->setEditText(in.street);
    adresa_->setText(in.address);
    nrPers_->setText(in.persons);
    indOp_->setEditText(in.indop);
    // The cleaned texts were written back before this test, so a failed check still shows them;
    // the code, heirs, type, flag, remarks and exemption fields are not written back.
    if (!ok) {
        if (QWidget* w = fieldWidget(focus))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    accepted_ = in;
    accept();
}

// Returns true only when Memoreaza accepted the input, which is then in accepted_.
bool TAddGosF::ShowDialog(const QString& caption, Check check)
{
    setWindowTitle(caption);
    heading_->setText(caption);
    check_ = std::move(check);
    satCombo_->setFocus(Qt::OtherFocusReason);
    // A run that ends without accept() therefore counts as cancelled.
    setResult(QDialog::Rejected);
    const int result = runDialog_(*this);
    // The check is dropped so it is not kept beyond this run.
    check_ = nullptr;
    return result == QDialog::Accepted;
}

} // namespace lirma::reg
