/*
 * Provides the windows for the debit receipt confirmations, all built over Confirmations. TNrConfF
 * sets the next confirmation number. TConfAddF collects a new confirmation and passes it to
 * Confirmations::Add. TConfDeb is the register: it lists ReadConfirmations under the role and name
 * search, opens the add dialog, and deletes or prints the selected row. TConfDeb owns the
 * Confirmations object and hands it by reference to the add dialog, which hands it on to the
 * number dialog, so all three work on the same object. After an add or a delete the register
 * reloads from the database and selects the new row or the last row.
 */
#include "certificates/ui/tconfdeb.h"

#include "certificates/confirmation_texts.h"

#include "cashregister/selection_lists.h"
#include "core/session.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_rows_model.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::certificates {

// --- "Stabileste numarul Confirmarii" ---

TNrConfF::TNrConfF(Confirmations& confirmations, QWidget* parent) : QDialog(parent), confirmations_(confirmations)
{
    setObjectName("TNrConfF");
    setWindowTitle(text::NumberCaption());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(text::NumberLabel(), this));
    outer->addWidget(new QLabel(text::NumberLabel2(), this));
    number_ = ui::MakeWholeField(this, "NrConf", 9);
    outer->addWidget(number_);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Memoreaza"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Renunt"), this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TNrConfF::MemoreazaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the number field stores the number just as the button does.
    connect(number_, &QLineEdit::returnPressed, this, &TNrConfF::MemoreazaClick);
}

void TNrConfF::prepare()
{
    // Shows the current next number, selected so that typing replaces it.
    number_->setText(confirmations_.NextNumber());
    number_->selectAll();
    number_->setFocus();
}

void TNrConfF::MemoreazaClick()
{
    // On refusal the message is pointed at the field and the dialog stays open for another try.
    if (auto p = confirmations_.SetNextNumber(number_->text())) {
        ui::ShowProblem(*p, number_);
        return;
    }
    accept();
}

// --- the add dialog ---

TConfAddF::TConfAddF(Confirmations& confirmations, QWidget* parent)
    : SelectionDialog("TConfAddF", text::AddConfirmationCaption(), text::ChooseRol(), QStringLiteral("Am ales"), parent),
      confirmations_(confirmations), numberDialog_(std::make_unique<TNrConfF>(confirmations, this))
{
    village_ = makeList("Localitatea");
    holder_ = makeList("Titular");
    holder_->setMinimumWidth(340);
    // Editable and matched by contained text in any case, so typing part of an entry finds it;
    // typed text is never added as an item.
    holder_->setEditable(true);
    holder_->setInsertPolicy(QComboBox::NoInsert);
    holder_->completer()->setFilterMode(Qt::MatchContains);
    holder_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // A label, not a field: the number changes only through the number dialog opened by the button
    // beside it.
    number_ = new QLabel(this);
    number_->setObjectName("ConfNr");
    auto* change = new QPushButton(text::ChangeNumberButton(), this);
    change->setObjectName("ModNr");
    change->setAutoDefault(false);
    amount_ = makeNumber("Suma", 6, false);
    date_ = makeDate("DinData");
    dispatch_ = makeNumber("BordNr", 9, false);
    dispatchDate_ = makeDate("BordData");
    account_ = makeList("CodCl");
    senderName_ = new QLineEdit(this);
    senderName_->setObjectName("NumeDest");
    ui::MakeTextField(senderName_, 40);
    senderPlace_ = new QLineEdit(this);
    senderPlace_->setObjectName("LocDest");
    ui::MakeTextField(senderPlace_, 32);
    senderAddress_ = new QLineEdit(this);
    senderAddress_->setObjectName("AdrDest");
    ui::MakeTextField(senderAddress_, 40);
    letter_ = makeNumber("AdrNr", 9, false);
    letterDate_ = makeDate("AdrData");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Localitatea"), village_);
    form->addRow(QStringLiteral("Titular / ROL"), holder_);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number_);
    numberRow->addWidget(change);
    form->addRow(QStringLiteral("Confirmare nr."), numberRow);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amount_);
    amountRow->addWidget(new QLabel(QStringLiteral("lei."), this));
    amountRow->addWidget(new QLabel(QStringLiteral("din data"), this));
    amountRow->addWidget(date_);
    form->addRow(QStringLiteral("Suma"), amountRow);
    auto* dispatchRow = new QHBoxLayout;
    dispatchRow->addWidget(dispatch_);
    dispatchRow->addWidget(new QLabel(QStringLiteral("din data"), this));
    dispatchRow->addWidget(dispatchDate_);
    form->addRow(QStringLiteral("Borderou nr."), dispatchRow);
    form->addRow(QStringLiteral("Cod clasificare"), account_);
    form->addRow(QStringLiteral("Nume destinatar"), senderName_);
    form->addRow(QStringLiteral("Localitate destinatar"), senderPlace_);
    form->addRow(QStringLiteral("Adresa destinatar"), senderAddress_);
    auto* letterRow = new QHBoxLayout;
    letterRow->addWidget(letter_);
    letterRow->addWidget(new QLabel(QStringLiteral("din data"), this));
    letterRow->addWidget(letterDate_);
    form->addRow(QStringLiteral("Adresa inaintata Nr."), letterRow);
    finish(form, {village_, holder_, amount_, date_, dispatch_, dispatchDate_, account_, senderName_, senderPlace_,
                  senderAddress_, letter_, letterDate_});
    // Choosing another village refills the holders, dropping any holder already chosen.
    connect(village_, &QComboBox::currentIndexChanged, this, [this] { refillHolders(); });
    connect(change, &QPushButton::clicked, this, &TConfAddF::ChangeNumberClick);
}

void TConfAddF::refillHolders()
{
    holder_->clear();
    // Without a database or a village name the holder list stays empty.
    if (db_ && !village_->currentText().isEmpty())
        holder_->addItems(cashregister::TaxpayerEntries(*db_, village_->currentText()));
    // After a refill no holder is chosen and the typed text is cleared, so a holder from the
    // previous village cannot remain.
    holder_->setCurrentIndex(-1);
    holder_->setEditText(QString());
}

void TConfAddF::prepare(storage::Database& db)
{
    db_ = &db;
    // Reset so that a cancelled dialog reports no new row.
    added_ = 0;
    {
        // The blocker stops the village refill from calling refillHolders on each change; it is
        // called once after the block ends.
        const QSignalBlocker block(village_);
        cashregister::FillList(village_, cashregister::FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("SATUL")));
    }
    refillHolders();
    cashregister::FillList(account_, AccountLines(db));
    number_->setText(confirmations_.NextNumber());
    // Numbers start at "0", the dates at the day given by setToday, and the sender texts empty.
    for (QLineEdit* e : {amount_, dispatch_, letter_})
        e->setText(QStringLiteral("0"));
    for (QDateEdit* d : {date_, dispatchDate_, letterDate_})
        d->setDate(today());
    for (QLineEdit* e : {senderName_, senderPlace_, senderAddress_})
        e->clear();
    village_->setFocus();
}

bool TConfAddF::Ask(storage::Database& db)
{
    prepare(db);
    return run();
}

void TConfAddF::ChangeNumberClick()
{
    // The label is reread afterwards, whether the number dialog stored a number or was cancelled.
    numberDialog_->prepare();
    numberDialog_->exec();
    number_->setText(confirmations_.NextNumber());
}

ConfirmationInput TConfAddF::input() const
{
    ConfirmationInput in;
    in.village = village_->currentText();
    if (db_) {
        // The trimmed text is looked up within the chosen village; idgos stays 0 for an empty
        // holder and becomes -1 for typed text that matches nobody there.
        const auto chosen = cashregister::FindTaxpayer(*db_, in.village, holder_->currentText().trimmed());
        in.idgos = chosen ? chosen->idgos : 0;
        // A holder typed that is not of this village: the check says so.
        if (!chosen && !holder_->currentText().trimmed().isEmpty())
            in.idgos = -1;
    }
    in.amount = amount_->text();
    in.date = date_->date();
    in.dispatchNumber = dispatch_->text();
    in.dispatchDate = dispatchDate_->date();
    in.accountLine = account_->currentText();
    in.senderName = senderName_->text();
    in.senderPlace = senderPlace_->text();
    in.senderAddress = senderAddress_->text();
    in.letterNumber = letter_->text();
    in.letterDate = letterDate_->date();
    return in;
}

void TConfAddF::acceptClicked()
{
    ConfirmationInput in = input();
    // The -1 mark is cleared to 0 before any check sees the input.
    const bool strayHolder = in.idgos < 0;
    if (strayHolder)
        in.idgos = 0;
    QString problem;
    // A typed holder the village does not have is the last check's refusal, after the others.
    if (strayHolder) {
        // The checks run on a copy with idgos set to 1. Any refusal other than HolderNotInVillage
        // is shown first, at the village field; otherwise the holder refusal is shown, and nothing
        // is added.
        ConfirmationInput probe = in;
        probe.idgos = 1;
        if (auto p = CheckConfirmation(*db_, probe); p && *p != text::HolderNotInVillage())
            return refuse(*p, village_);
        return refuse(text::HolderNotInVillage(), holder_);
    }
    const auto id = confirmations_.Add(in, &problem);
    if (!id) {
        // Each known message is pointed at its own field; any other message goes to the sender's
        // name.
        QWidget* field = problem == text::NoVillage() ? static_cast<QWidget*>(village_)
                         : problem == text::NoHolder() || problem == text::HolderNotInVillage()
                             ? static_cast<QWidget*>(holder_)
                         : problem == text::NoAmount()         ? static_cast<QWidget*>(amount_)
                         : problem == text::WrongDispatchList() ? static_cast<QWidget*>(dispatch_)
                         : problem == text::WrongLetter()       ? static_cast<QWidget*>(letter_)
                                                                : static_cast<QWidget*>(senderName_);
        return refuse(problem, field);
    }
    // Keeps the new IDCONF so the register can select the added row.
    added_ = *id;
    accept();
}

// --- the register ---

TConfDeb::TConfDeb(core::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), confirmations_(session), runDialog_([](QDialog& d) { return d.exec(); }),
      addDialog_(std::make_unique<TConfAddF>(confirmations_, this))
{
    // addDialog_ keeps a reference to confirmations_, which lives as long as this dialog.
    setObjectName("TConfDeb");
    setWindowTitle(text::ConfirmationsCaption());
    resize(1100, 560);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::MakeHeadingBand(text::ConfirmationsHeading(), this));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(text::SearchBy(), this));
    search->addWidget(new QLabel(text::SearchRol(), this));
    rol_ = new QLineEdit(this);
    rol_->setObjectName("CautRol");
    ui::MakeTextField(rol_, 9);
    search->addWidget(rol_);
    search->addWidget(new QLabel(text::SearchName(), this));
    name_ = new QLineEdit(this);
    name_->setObjectName("CautNume");
    ui::MakeTextField(name_, 40);
    search->addWidget(name_);
    search->addStretch();
    outer->addLayout(search);
    model_ = new ui::TextRowsModel(text::ConfirmationGridTitles(), {0, 2, 3, 15}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    outer->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(text::AddConfirmationButton(), this);
    delete_ = new QPushButton(text::DeleteConfirmationButton(), this);
    print_ = new QPushButton(text::PrintConfirmationButton(), this);
    close_ = new QPushButton(text::CloseButton(), this);
    for (QPushButton* b : {add_, delete_, print_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &TConfDeb::AddClick);
    connect(delete_, &QPushButton::clicked, this, &TConfDeb::DeleteClick);
    connect(print_, &QPushButton::clicked, this, &TConfDeb::PrintClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Each edit of either search text rereads the register from the database.
    connect(rol_, &QLineEdit::textChanged, this, &TConfDeb::applyFilter);
    connect(name_, &QLineEdit::textChanged, this, &TConfDeb::applyFilter);
}

TConfDeb::~TConfDeb() = default;

void TConfDeb::setDialogRunner(DialogRunner runner)
{
    // The runner is copied for the register and moved into the add dialog, so both are run the
    // same way.
    runDialog_ = runner;
    addDialog_->setDialogRunner(std::move(runner));
}

void TConfDeb::Prepare()
{
    // The session's day and fiscal year reach the add dialog before each opening of the register.
    addDialog_->setToday(session_.today(), session_.fiscalYear());
    reload(std::nullopt);
}

void TConfDeb::Open()
{
    Prepare();
    runDialog_(*this);
}

void TConfDeb::applyFilter() { reload(std::nullopt); }

void TConfDeb::reload(std::optional<int64_t> select)
{
    // The role is trimmed and the name passed as typed; ReadConfirmations matches the role exactly
    // and the name as a prefix.
    rows_ = ReadConfirmations(session_.database(), {rol_->text().trimmed(), name_->text()});
    std::vector<ui::TextRowsModel::Row> rows;
    for (const ConfirmRow& r : rows_)
        rows.push_back({r.idconf,
                        {QString::number(r.nrconf), base::FormatDate(r.dataconf), QString::number(r.suma),
                         QString::number(r.bordnr), base::FormatDate(r.bordata), r.rol, r.numep, r.satul, r.strada,
                         r.adresa, r.numedest, r.locdest, r.adrdest, r.codcl, r.natcl, QString::number(r.adrnr),
                         base::FormatDate(r.adrdata)}});
    model_->setRows(std::move(rows));
    // A requested row that is not shown, or no request, selects the last row; an empty register
    // selects nothing.
    int at = select ? model_->rowOf(*select) : -1;
    if (at < 0)
        at = int(rows_.size()) - 1; // positioned on the last
    if (at >= 0)
        grid_->selectRow(at);
    // Delete and print are disabled while no row is shown.
    delete_->setEnabled(!rows_.empty());
    print_->setEnabled(!rows_.empty());
}

void TConfDeb::AddClick()
{
    if (addDialog_->Ask(session_.database()))
        reload(addDialog_->added());
}

void TConfDeb::DeleteClick()
{
    // The grid's row indexes rows_, which holds the rows exactly as shown; without a valid current
    // row nothing happens.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    if (row < 0 || row >= int(rows_.size()))
        return;
    // The whole shown list goes to Delete so it can refuse a row that is not last; only a Deleted
    // outcome reloads the grid.
    if (confirmations_.Delete(rows_[size_t(row)].idconf, rows_) == Confirmations::DeleteOutcome::Deleted)
        reload(std::nullopt);
}

void TConfDeb::PrintClick()
{
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    if (row < 0 || row >= int(rows_.size()))
        return;
    // Print returns "" when no document was made, and then nothing is opened.
    const QString path = confirmations_.Print(rows_[size_t(row)]);
    if (!path.isEmpty())
        ui::interaction().openDocument(path);
}

} // namespace lirma::certificates
