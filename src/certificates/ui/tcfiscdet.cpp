/*
 * The fiscal certificate dialog works in three steps. The constructor lays out the fields, Prepare
 * fills them from DefaultRequest and the taxpayer's stored data, and request() reads them back as
 * a CertificateRequest. Open chains these: it prepares, runs the dialog, then issues and opens the
 * certificate or reports the cancellation. The runner defaults to a modal exec and can be
 * replaced, so the dialog can be driven without showing it. The proposed number travels from
 * Prepare to request through proposed_, and the register checkbox counts only when Prepare enabled
 * it.
 */
#include "certificates/ui/tcfiscdet.h"

#include "certificates/certificate_texts.h"

#include "assessment/taxpayer_taxes.h"
#include "core/session.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/text_field.h"
#include "platform/ui/upper_case.h"
#include "register/taxpayer_row.h"
#include "register/vehicle_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirma::certificates {

TCFiscDet::TCFiscDet(core::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), runDialog_([](QDialog& d) { return d.exec(); })
{
    setObjectName("TCFiscDet");
    setWindowTitle(text::DialogCaption());
    resize(760, 420);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::MakeHeadingBand(text::DialogHeading(), this));
    auto* grid = new QGridLayout;
    // Makes a plain text field carrying the object name and width it is given.
    auto edit = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        ui::MakeTextField(e, width);
        return e;
    };
    int row = 0;
    number_ = ui::MakeWholeField(this, "CFNr", 9);
    date_ = ui::MakeDateField(this, "CFData");
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Certificat Fiscal   Nr."), this), row, 0);
    grid->addWidget(number_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din data"), this), row, 2);
    grid->addWidget(date_, row++, 3);
    requestNr_ = edit("CereNr", 20);
    requestDate_ = ui::MakeDateField(this, "CereData");
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("ca urmare a cererii   Nr."), this), row, 0);
    grid->addWidget(requestNr_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din data"), this), row, 2);
    grid->addWidget(requestDate_, row++, 3);
    name_ = new QLineEdit(this);
    name_->setObjectName("NumePrenume");
    // Display only: Prepare writes the taxpayer's name here, and request() does not read it.
    name_->setReadOnly(true);
    grid->addWidget(name_, row++, 1, 1, 3);
    cardType_ = new QComboBox(this);
    cardType_->setObjectName("CITip");
    cardType_->addItems(text::IdentityCards());
    series_ = new QLineEdit(this);
    series_->setObjectName("CISeria");
    ui::MakeUpperCaseField(series_, 4);
    cardNr_ = edit("CINr", 10);
    auto* card = new QHBoxLayout;
    card->addWidget(cardType_);
    card->addWidget(new QLabel(QStringLiteral("Seria"), this));
    card->addWidget(series_);
    card->addWidget(new QLabel(QStringLiteral("Nr."), this));
    card->addWidget(cardNr_);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("legitimat cu"), this), row, 0);
    grid->addLayout(card, row++, 1, 1, 3);
    property_ = new QComboBox(this);
    property_->setObjectName("TipSup");
    property_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps room for at least 50 characters of the property entries.
    property_->setMinimumContentsLength(50);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("figureaza inscris in evidentele noastre fiscale cu"), this), row, 0);
    grid->addWidget(property_, row++, 1, 1, 3);
    place_ = edit("SupPoz", 60);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("situata in"), this), row, 0);
    grid->addWidget(place_, row++, 1, 1, 3);
    purpose_ = new QComboBox(this);
    purpose_->setObjectName("Serveste");
    // Editable with NoInsert: a typed purpose is read by request() through currentText but never
    // added to the list.
    purpose_->setEditable(true);
    purpose_->setInsertPolicy(QComboBox::NoInsert);
    ui::MakeTextField(purpose_->lineEdit(), 100);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Prezentul serveste la"), this), row, 0);
    grid->addWidget(purpose_, row++, 1, 1, 3);
    fee_ = ui::MakeWholeField(this, "TimbruVal", 6);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Taxa de timbru de"), this), row, 0);
    grid->addWidget(fee_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("lei"), this), row++, 2);
    receiptNr_ = edit("TaxaChitNr", 20);
    receiptDate_ = ui::MakeDateField(this, "TaxaChitData");
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Achitat cu Chitanta Nr."), this), row, 0);
    grid->addWidget(receiptNr_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din data"), this), row, 2);
    grid->addWidget(receiptDate_, row++, 3);
    fromRegister_ = new QCheckBox(text::FromAgriculturalRegister(), this);
    fromRegister_->setObjectName("ImpRA");
    grid->addWidget(fromRegister_, row++, 1, 1, 3);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    confirm_ = new QPushButton(QStringLiteral("Am ales"), this);
    confirm_->setObjectName("AmAles");
    cancel_ = new QPushButton(QStringLiteral("&Renunt"), this);
    cancel_->setObjectName("Renunt");
    // Neither button is a default, so Enter in a field does not accept the dialog by itself. Enter
    // handling is given to EnterMovesOn with the field order below, receiptDate_ as the last field
    // and the confirm button.
    for (QPushButton* b : {confirm_, cancel_})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    new ui::EnterMovesOn({number_, date_, requestNr_, requestDate_, cardType_, series_, cardNr_, property_, place_,
                          purpose_, fee_, receiptNr_, receiptDate_},
                         receiptDate_, confirm_, this);
}

void TCFiscDet::Prepare(int64_t idgos, const QString& village)
{
    // Set by DefaultRequest; it decides below whether the agricultural register checkbox is
    // enabled.
    bool registerSet = false;
    const CertificateRequest r = DefaultRequest(session_, village, &registerSet);
    // Kept for request(), which returns it beside the number as typed.
    proposed_ = r.proposedNumber;
    storage::Database& db = session_.database();
    const auto taxpayer = reg::ReadTaxpayer(db, idgos);
    // Only a taxpayer read as a legal person changes the title; a missing taxpayer keeps the
    // default caption and gets an empty name.
    setWindowTitle(taxpayer && !taxpayer->naturalPerson() ? QStringLiteral("Certificat Fiscal Persoana Juridica")
                                                          : text::DialogCaption());
    name_->setText(taxpayer ? taxpayer->numep : QString());
    number_->setText(r.number);
    date_->setDate(r.date);
    requestNr_->clear();
    requestDate_->setDate(r.requestDate);
    cardType_->setCurrentIndex(0);
    series_->clear();
    cardNr_->clear();
    // Rebuilt on every Prepare: the all-properties entry first, then the asset and vehicle
    // entries, added only when the taxpayer's assets could be read.
    property_->clear();
    property_->addItem(text::AllProperties());
    if (const auto assets = assessment::ReadTaxpayerAssets(db, idgos))
        property_->addItems(PropertyEntries(*assets, reg::ReadVehicles(db, idgos), session_.admin(), session_.fiscalYear()));
    place_->setText(r.place);
    purpose_->clear();
    // Purposes are reread from the data folder each time; the default purpose is then put as the
    // edit text even if it is not in the list.
    purpose_->addItems(ReadPurposes(session_.folders().data));
    purpose_->setEditText(r.purpose);
    fee_->setText(r.fee);
    receiptNr_->clear();
    receiptDate_->setDate(r.receiptDate);
    // When registerSet is false the checkbox is disabled, and both request() and Open treat it as
    // unchecked whatever it shows.
    fromRegister_->setEnabled(registerSet);
    fromRegister_->setChecked(r.fromAgriculturalRegister);
    number_->setFocus();
}

CertificateRequest TCFiscDet::request() const
{
    CertificateRequest r;
    r.number = number_->text();
    r.proposedNumber = proposed_;
    r.date = date_->date();
    r.requestNumber = requestNr_->text();
    r.requestDate = requestDate_->date();
    r.cardType = cardType_->currentText();
    r.cardSeries = series_->text();
    r.cardNumber = cardNr_->text();
    r.property = property_->currentText();
    r.place = place_->text();
    r.purpose = purpose_->currentText();
    r.fee = fee_->text();
    r.receiptNumber = receiptNr_->text();
    r.receiptDate = receiptDate_->date();
    r.fromAgriculturalRegister = fromRegister_->isEnabled() && fromRegister_->isChecked();
    return r;
}

std::optional<IssuedCertificate> TCFiscDet::Open(int64_t idgos, const QString& village,
                                                 const collections::Balance& balance)
{
    Prepare(idgos, village);
    if (runDialog_(*this) != QDialog::Accepted) {
        // A cancel is still reported, with whether the register option was in effect.
        CertificateCancelled(session_, fromRegister_->isEnabled() && fromRegister_->isChecked());
        return std::nullopt;
    }
    // The request is read from the fields as they stand, with the caller's balance; only an issued
    // certificate's document is opened.
    auto issued = IssueCertificate(session_, idgos, request(), balance);
    if (issued)
        ui::interaction().openDocument(issued->document);
    return issued;
}

} // namespace lirma::certificates
