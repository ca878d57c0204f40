/*
 * Builds the frame shared by the list selection dialogs. The constructor makes the heading band
 * and the two buttons; a subclass then creates its fields through the makers and hands its layout
 * and field order to finish. run shows the dialog through a runner that can be replaced. The
 * accepting button calls the subclass's acceptClicked, which either accepts or calls refuse to
 * keep the dialog open. Date fields made by makeDate are remembered, so the first setToday can put
 * the proposed day into all of them.
 */
#include "cashregister/ui/selection_dialog.h"

#include "platform/ui/form_parts.h"
#include "cashregister/selection_texts.h"
#include "platform/base/dates.h"
#include "platform/base/edition.h"
#include "platform/ui/date_field.h"
#include "platform/ui/enter_moves.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/number_field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace lirma::cashregister {

SelectionDialog::SelectionDialog(const char* objectName, const QString& caption, const QString& heading,
                                 const QString& acceptCaption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      fiscalYear_(base::edition::FiscalYear)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);
    heading_ = nullptr;
    // finish adds heading_'s parent widget to the layout, so heading_ has to be filled here,
    // before any subclass calls finish.
    auto* band = ui::MakeHeadingBand(heading, this, &heading_);
    band->setObjectName(QStringLiteral("HeadingBand"));
    accept_ = new QPushButton(acceptCaption, this);
    accept_->setObjectName(QStringLiteral("Accept"));
    renunt_ = new QPushButton(seltext::Cancel(), this);
    renunt_->setObjectName(QStringLiteral("Renunt"));
    // Enter belongs to the fields; the buttons are pressed by click, Space or Enter in the last field.
    for (QPushButton* b : {accept_, renunt_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(accept_, &QPushButton::clicked, this, [this] { acceptClicked(); });
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

void SelectionDialog::finish(QLayout* body, const std::vector<QWidget*>& fields)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(renunt_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);
    root->addWidget(heading_->parentWidget());
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 6, 12, 0);
    inner->addLayout(body);
    inner->addSpacing(8);
    inner->addLayout(buttons);
    root->addLayout(inner);

    // Tab follows the order of `fields`, then goes to Accept, then to Renunt; with no fields, only
    // Accept to Renunt is linked and no Enter handling is installed.
    for (size_t i = 1; i < fields.size(); ++i)
        setTabOrder(fields[i - 1], fields[i]);
    if (!fields.empty()) {
        setTabOrder(fields.back(), accept_);
        new ui::EnterMovesOn(fields, fields.back(), accept_, this);
    }
    setTabOrder(accept_, renunt_);
}

bool SelectionDialog::run()
{
    setResult(QDialog::Rejected);
    return runDialog_(*this) == QDialog::Accepted;
}

void SelectionDialog::refuse(const QString& text, QWidget* field)
{
    ui::ShowProblem(text, field);
    if (field)
        field->setFocus();
}

void SelectionDialog::setToday(const QDate& today, int fiscalYear)
{
    // Only the first call, while today_ is still invalid, overwrites the date fields. A second
    // call with another day changes proposedDay() but leaves the dates the user set.
    const bool first = !today_.isValid();
    today_ = today;
    fiscalYear_ = fiscalYear;
    if (first)
        for (QDateEdit* e : dates_)
            e->setDate(proposedDay());
}

QDate SelectionDialog::proposedDay() const { return base::ProposedDate(today_, fiscalYear_); }

QDateEdit* SelectionDialog::makeDate(const char* name)
{
    QDateEdit* e = ui::MakeDateField(this, name);
    e->setDate(proposedDay());
    dates_.push_back(e);
    return e;
}

QComboBox* SelectionDialog::makeList(const char* name)
{
    auto* b = new QComboBox(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(220);
    return b;
}

QLineEdit* SelectionDialog::makeNumber(const char* name, int digits, bool fraction)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    // Four fraction digits when `fraction` is set, none otherwise.
    ui::MakeNumberField(e, ui::NumberFormat{digits, fraction ? 4 : 0, false});
    e->setText(QStringLiteral("0"));
    // Room for the digits plus six more '9' widths; for example, 10 digits give the width of 16
    // nines.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('9')) * (digits + 6));
    return e;
}

void FillList(QComboBox* box, const QStringList& entries)
{
    box->clear();
    box->addItems(entries);
    // Index -1 leaves nothing selected when the list is empty.
    box->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

} // namespace lirma::cashregister
