/*
 * A modal dialog that enters or edits one cash register operation: act number, date, explanation,
 * type and amount. The caller fills the fields with ResetForAdd or LoadForModify, then calls
 * ShowDialog with the heading. Memoreaza builds the input and checks it with CheckOperation
 * against the fiscal year, then either marks the field at fault or stores the input in accepted_
 * and accepts. It builds its own heading band and buttons rather than using SelectionDialog, but
 * it also runs through a replaceable runner.
 */
#include "cashregister/ui/tfaddoper.h"

#include "cashregister/cash_register_texts.h"
#include "platform/base/dates.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/gradient_panel.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"
#include "platform/ui/number_field.h"
#include "platform/ui/text_field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::cashregister {

namespace {

// RegCasa.dbf: NR holds 10 digits, the amounts 8, DOCJUS 50 characters.
constexpr int kNumberDigits = 9;
constexpr int kAmountDigits = 8;
constexpr int kExplanationWidth = 50;

// An amount-style field limited to `digits` digits, used for the act number as well as the sum.
QLineEdit* digitsField(QWidget* parent, const char* name, int digits)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeAmountField(e, digits);
    return e;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so a button that has the focus does not become the one Enter presses.
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}

} // namespace

TFAddOper::TFAddOper(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFAddOper");
    setWindowTitle(texts::AddOperTitle());
    setModal(true);

    auto* band = new ui::GradientPanel(QColor(255, 255, 255), QColor(70, 110, 160), Qt::Horizontal, this);
    band->setFixedHeight(34);
    heading_ = new QLabel(texts::AddOperHeading(), band);
    heading_->setObjectName("Titlu");
    heading_->setTextFormat(Qt::PlainText);
    QFont f = heading_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading_->setFont(f);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(10, 0, 10, 0);
    bandLayout->addWidget(heading_);

    nr_ = digitsField(this, "NumarAct", kNumberDigits);
    date_ = ui::MakeDateField(this, "DinData");
    docjus_ = new QComboBox(this);
    docjus_->setObjectName("Explicatii");
    docjus_->setEditable(true);
    docjus_->setInsertPolicy(QComboBox::NoInsert);
    ui::MakeTextField(docjus_->lineEdit(), kExplanationWidth);
    // Wide enough for about fifty average characters, the length the text field allows.
    docjus_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    type_ = new QComboBox(this);
    type_->setObjectName("TipOperatiune");
    type_->addItems({texts::Incasare(), texts::Plata()});
    suma_ = digitsField(this, "Suma", kAmountDigits);
    // The four short fields share one width: the width of ten zeros plus 30 pixels.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 30;
    for (QWidget* w : {static_cast<QWidget*>(nr_), static_cast<QWidget*>(date_), static_cast<QWidget*>(type_),
                       static_cast<QWidget*>(suma_)})
        w->setFixedWidth(fieldWidth);

    renunt_ = button(texts::Renunt(), "Renunt", this);
    memoreaza_ = button(texts::Memoreaza(), "Memoreaza", this);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    connect(memoreaza_, &QPushButton::clicked, this, &TFAddOper::MemoreazaClick);
    // Enter moves through the five fields, and from the sum it presses Memoreaza.
    new ui::EnterMovesOn({nr_, date_, docjus_, type_, suma_}, suma_, memoreaza_, this);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(texts::NumarAct(), nr_);
    form->addRow(texts::DinDataLower(), date_);
    form->addRow(texts::Explicatii(), docjus_);
    form->addRow(texts::TipulOperatiunii(), type_);
    form->addRow(texts::SumaLei(), suma_);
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
    body->addSpacing(8);
    body->addLayout(buttons);
    layout->addLayout(body);

    runDialog_ = [](QDialog& d) { return d.exec(); };
    // Applies the date range of the current fiscal year to the date field.
    setFiscalYear(fiscalYear_);
}

void TFAddOper::setExplanations(const QStringList& explanations, const QString& text)
{
    docjus_->clear();
    docjus_->addItems(explanations);
    // No list entry is selected; the given text goes into the editable part instead, and it is
    // empty for a new operation.
    docjus_->setCurrentIndex(-1);
    docjus_->setEditText(text);
}

void TFAddOper::setFiscalYear(int year)
{
    fiscalYear_ = year;
    // Dates outside the fiscal year cannot be picked.
    date_->setDateRange(base::FiscalYearStart(year), base::FiscalYearEnd(year));
}

void TFAddOper::ResetForAdd(const QStringList& explanations, const QDate& day)
{
    nr_->clear();
    date_->setDate(base::ProposedDate(day, fiscalYear_));
    setExplanations(explanations, {});
    type_->setCurrentIndex(0);
    suma_->clear();
    // Cleared so that a cancelled dialog leaves no operation from an earlier run.
    accepted_ = {};
}

void TFAddOper::LoadForModify(const RegisterLine& line, const QStringList& explanations)
{
    nr_->setText(QString::number(line.NR));
    date_->setDate(line.DATAI);
    setExplanations(explanations, line.DOCJUS);
    // A positive INCASAT makes it a receipt with that amount; otherwise it is a payment showing
    // PLATIT. For example, INCASAT 0 and PLATIT 150 select Plata and show 150.
    const bool received = line.INCASAT > 0;
    type_->setCurrentIndex(received ? 0 : 1);
    suma_->setText(QString::number(received ? line.INCASAT : line.PLATIT));
    accepted_ = {};
}

bool TFAddOper::ShowDialog(const QString& heading)
{
    heading_->setText(heading);
    nr_->setFocus();
    return runDialog_(*this) == QDialog::Accepted;
}

OperationInput TFAddOper::input() const
{
    OperationInput in;
    // toLongLong gives 0 for empty or unreadable text, so an empty number or sum reaches the check
    // as 0.
    in.NR = nr_->text().toLongLong();
    in.DATAI = date_->date();
    in.DOCJUS = docjus_->currentText();
    // Index 1 is Plata and index 0 is Incasare, in the order the constructor added them.
    in.type = type_->currentIndex() == 1 ? OperationType::Plata : OperationType::Incasare;
    in.amount = suma_->text().toLongLong();
    return in;
}

void TFAddOper::MemoreazaClick()
{
    OperationInput in = input();
    const std::optional<OperationProblem> problem = CheckOperation(in, fiscalYear_);
    docjus_->setEditText(in.DOCJUS);
    if (problem) {
        // The problem's field picks the widget to mark: the explanation, the date, or the sum for
        // anything else.
        QWidget* field = problem->field == OperationProblem::Field::Explanation ? static_cast<QWidget*>(docjus_)
                         : problem->field == OperationProblem::Field::Date      ? static_cast<QWidget*>(date_)
                                                                                : static_cast<QWidget*>(suma_);
        field->setFocus();
        ui::ShowProblem(problem->message, field);
        return;
    }
    accepted_ = in;
    accept();
}

} // namespace lirma::cashregister
