/*
 * Shows the stored documents of one history scope in an upper grid and the lines of the selected
 * document in a lower grid, with two combo boxes that filter documents by payer and cashier name.
 * Refresh reads the rows once into rows_, groups them into documents_all_, refills the filters and
 * calls showDocuments. showDocuments copies the documents that pass the filters into shown_ in the
 * same order as the model rows, so selected() can index shown_ by the current grid row. Each
 * action button hands the work to a fresh ReceiptCancellation and then calls Refresh with the
 * document's id, so the selection stays on it. TFModiChit is a small modal form that collects a
 * new date, series and number, and accepts only a positive number.
 */
#include "collections/ui/tfistoricchit.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/text_rows_model.h"
#include "collections/cancellation_texts.h"
#include "collections/collections_texts.h"
#include "core/current_user.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"
#include "platform/ui/enter_moves.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/date_field.h"
#include "platform/ui/number_field.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace lirma::collections {

namespace {

// Buttons get autoDefault off, so Enter in a field does not fire whichever button last had the
// focus.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    return b;
}

// Read-only grid that selects one whole row at a time; the vertical header is hidden and each row
// is the font height plus 6 pixels.
QTableView* grid(QAbstractItemModel* model, const char* name, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

QLabel* band(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("QLabel { background: #1f4e79; color: white; font-weight: bold; padding: 3px; }"));
    return l;
}

QString amount(int64_t v) { return QString::number(v); }

// "* indiferent *" and the distinct non-empty values, sorted.
void fillDistinct(QComboBox* box, const std::set<QString>& values)
{
    // The chosen text is remembered so the same filter survives a Refresh. The blocker keeps
    // clear() and addItem() from emitting currentIndexChanged, and so from running FilterChanged,
    // while the list is half built.
    const QString keep = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(canceltext::Any());
    for (const QString& v : values)
        if (!v.trimmed().isEmpty())
            box->addItem(v);
    // A value that vanished (findText gives -1) falls back to index 0, the "any" entry, which
    // showDocuments reads as no filter.
    const int i = box->findText(keep);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

// --- TFModiChit ---

TFModiChit::TFModiChit(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFModiChit");
    setWindowTitle(canceltext::ModifyTitle());
    setModal(true);

    date_ = ui::MakeDateField(this, "DinData");
    series_ = new QLineEdit(this);
    series_->setObjectName("Seria");
    ui::MakeUpperCaseField(series_, 10);
    number_ = new QLineEdit(this);
    number_->setObjectName("Numarul");
    // The number gets the same 10-character limit as the series.
    number_->setMaxLength(10);
    ui::MakeNumberField(number_, ui::NumberFormat{10, 0, false});

    modify_ = button(canceltext::ModifyConfirm(), "Modifica", this);
    close_ = button(canceltext::ModifyClose(), "Inchide", this);
    connect(modify_, &QPushButton::clicked, this, &TFModiChit::ModificaClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(canceltext::DateField(), date_);
    form->addRow(canceltext::SeriesField(), series_);
    form->addRow(canceltext::NumberField(), number_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addWidget(modify_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Enter steps through date, series and number in this order; number_ and modify_ are passed as
    // the last field and its button.
    new ui::EnterMovesOn({date_, series_, number_}, number_, modify_, this);
    // exec() by default; setDialogRunner can replace it, and ShowDialog runs whatever runner is
    // set.
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

void TFModiChit::Load(const QDate& date, const QString& series, int64_t number, const QDate& today)
{
    // A receipt stored without a valid date starts from the session's day, so the date field is
    // never left empty.
    date_->setDate(date.isValid() ? date : today);
    series_->setText(series);
    number_->setText(QString::number(number));
}

bool TFModiChit::ShowDialog()
{
    // Focus starts on the number. The result is Accepted only through ModificaClick's accept();
    // close_ rejects.
    number_->setFocus();
    return runDialog_(*this) == QDialog::Accepted;
}

ReceiptChange TFModiChit::change() const
{
    // toLongLong gives 0 for empty or non-numeric text, which ModificaClick then refuses together
    // with a typed 0 or a negative number.
    return {date_->date(), series_->text().trimmed(), number_->text().trimmed().toLongLong()};
}

void TFModiChit::ModificaClick()
{
    // The dialog stays open with focus back on the number field and a problem message attached to
    // it.
    if (change().number <= 0) {
        number_->setFocus();
        ui::ShowProblem(texts::WrongNumber(), number_);
        return;
    }
    accept();
}

// --- TFIstoricChit ---

TFIstoricChit::TFIstoricChit(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFIstoricChit");
    setModal(true);
    resize(900, 600);

    title_ = nullptr;
    // MakeHeadingBand stores its text label through &title_; Prepare later writes the window title
    // into it, so title_ must not be used before this call.
    QWidget* heading = ui::MakeHeadingBand(QString(), this, &title_);

    payer_ = new QComboBox(this);
    payer_->setObjectName("Platitor");
    payer_->setMinimumWidth(220);
    cashier_ = new QComboBox(this);
    cashier_->setObjectName("Casier");
    cashier_->setMinimumWidth(160);
    // Either filter change rebuilds the document list and tries to keep the current document
    // selected.
    connect(payer_, &QComboBox::currentIndexChanged, this, [this] { FilterChanged(); });
    connect(cashier_, &QComboBox::currentIndexChanged, this, [this] { FilterChanged(); });

    // Document columns are filled by showDocuments as type, series, number, date, amount, payer
    // and cashier, so column 5, the payer, takes the spare width.
    documentModel_ = new ui::TextRowsModel(canceltext::DocumentColumns(), {2, 4}, this);
    documents_ = grid(documentModel_, "SMDBGrid1", this);
    documents_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    contentModel_ = new ui::TextRowsModel(canceltext::ContentColumns(), {1, 2, 3, 4, 5, 6, 7}, this);
    content_ = grid(contentModel_, "SMDBGrid2", this);
    content_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Moving the current document row rebuilds the lines grid and the button states.
    connect(documents_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { selectionChanged(); });

    modify_ = button(canceltext::ModifyButton(), "ModificaChitanta", this);
    cancel_ = button(canceltext::CancelButton(), "AnuleazaChitanta", this);
    print_ = button(canceltext::PrintButton(), "ListeazaChitanta", this);
    delete_ = button(canceltext::DeleteButton(), "StergeChitanta", this);
    close_ = button(canceltext::CloseButton(), "Inchide", this);
    connect(modify_, &QPushButton::clicked, this, &TFIstoricChit::ModificaClick);
    connect(cancel_, &QPushButton::clicked, this, &TFIstoricChit::AnuleazaClick);
    connect(print_, &QPushButton::clicked, this, &TFIstoricChit::ListeazaClick);
    connect(delete_, &QPushButton::clicked, this, &TFIstoricChit::StergeClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(canceltext::PayerFilter(), this));
    filters->addWidget(payer_);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(canceltext::CashierFilter(), this));
    filters->addWidget(cashier_);
    filters->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(modify_);
    buttons->addWidget(cancel_);
    buttons->addWidget(print_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addLayout(filters);
    body->addWidget(band(canceltext::DocumentsBand(), this));
    body->addWidget(documents_, 3);
    body->addWidget(band(canceltext::ContentBand(), this));
    body->addWidget(content_, 2);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // The modify dialog is made once and reused by every ModificaClick; as a child it goes away
    // with this window.
    modi_ = new TFModiChit(this);
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TFIstoricChit::~TFIstoricChit() = default;

TFIstoricChit& TFIstoricChit::Shared()
{
    // Made on the first call and kept for the rest of the run. Every ShowReceiptHistory reuses
    // this window, which is why Prepare resets its per-showing state.
    static auto* window = new TFIstoricChit;
    return *window;
}

void TFIstoricChit::use(const CancellationContext& context) { ctx_ = context; }

void TFIstoricChit::Prepare(const QString& title, const HistoryScope& scope, bool mayModify)
{
    setWindowTitle(title);
    title_->setText(title);
    scope_ = scope;
    mayModify_ = mayModify;
    // cancelled_ and printing_ belong to one showing. The combo boxes are emptied with signals
    // blocked, so a previous scope's names cannot filter the new list and FilterChanged does not
    // run before rows_ is read.
    cancelled_ = false;
    printing_ = false;
    for (QComboBox* box : {payer_, cashier_}) {
        const QSignalBlocker block(box);
        box->clear();
    }
    // Refresh(0) ends by selecting the last document.
    Refresh(0);
}

bool TFIstoricChit::ShowHistory(const QString& title, const HistoryScope& scope, bool mayModify)
{
    Prepare(title, scope, mayModify);
    // The dialog's own result is ignored; the caller only needs to know whether any cancellation
    // succeeded while it was open.
    runDialog_(*this);
    return cancelled_;
}

void TFIstoricChit::Refresh(int64_t idchit)
{
    // ctx_.db is dereferenced, so use() must have set the context first. fillFilters runs before
    // showDocuments because showDocuments reads the combo boxes.
    rows_ = HistoryRows(*ctx_.db, scope_);
    documents_all_ = HistoryDocuments(rows_);
    fillFilters();
    showDocuments(idchit);
}

void TFIstoricChit::fillFilters()
{
    // Names are collected from all documents, not only the shown ones, so picking one payer does
    // not shrink the cashier list.
    std::set<QString> payers, cashiers;
    for (const HistoryDocument& d : documents_all_) {
        payers.insert(d.PLATNUME);
        cashiers.insert(d.INCANUME);
    }
    fillDistinct(payer_, payers);
    fillDistinct(cashier_, cashiers);
}

void TFIstoricChit::FilterChanged()
{
    // Passing the current id keeps that document selected if it still passes the new filter;
    // otherwise SelectDocument falls back to the last row.
    const HistoryDocument* d = selected();
    showDocuments(d ? d->IDCHIT : 0);
}

void TFIstoricChit::showDocuments(int64_t select)
{
    // Index 0 is the "any" entry and -1 an empty box; both mean no filter on that column.
    const bool anyPayer = payer_->currentIndex() <= 0;
    const bool anyCashier = cashier_->currentIndex() <= 0;
    shown_.clear();
    std::vector<ui::TextRowsModel::Row> rows;
    for (const HistoryDocument& d : documents_all_) {
        if (!anyPayer && d.PLATNUME != payer_->currentText())
            continue;
        if (!anyCashier && d.INCANUME != cashier_->currentText())
            continue;
        // shown_ and the model rows are appended together, keeping grid row i equal to shown_[i],
        // which selected() depends on.
        shown_.push_back(d);
        // The row key is IDCHIT, which SelectDocument finds again through rowOf.
        rows.push_back({d.IDCHIT,
                        {DocumentTypeName(d.TIP), d.SERIA, QString::number(d.NR), base::FormatDate(d.DATAI),
                         amount(d.SUMA), d.PLATNUME, d.INCANUME}});
    }
    documentModel_->setRows(std::move(rows));
    SelectDocument(select);
}

void TFIstoricChit::SelectDocument(int64_t idchit)
{
    // Example: with 4 shown documents and an idchit that is 0 or filtered out, row becomes 3, the
    // last one. With no rows it becomes -1 and the current index is cleared.
    int row = idchit ? documentModel_->rowOf(idchit) : -1;
    if (row < 0)
        row = documentModel_->rowCount() - 1;
    if (row >= 0)
        documents_->selectionModel()->setCurrentIndex(documentModel_->index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        documents_->selectionModel()->clearCurrentIndex();
    // Called directly so the lines grid and buttons follow the new model even when no
    // currentRowChanged fires, for instance when the same row number stays current.
    selectionChanged();
}

const HistoryDocument* TFIstoricChit::selected() const
{
    const QModelIndex current = documents_->selectionModel()->currentIndex();
    // The bound check keeps a current row that lies past shown_ from being used as an index.
    if (!current.isValid() || current.row() >= int(shown_.size()))
        return nullptr;
    // The pointer is into shown_ and becomes invalid at the next showDocuments. Callers therefore
    // copy IDCHIT before anything that calls Refresh.
    return &shown_[size_t(current.row())];
}

void TFIstoricChit::selectionChanged()
{
    std::vector<ui::TextRowsModel::Row> lines;
    if (const HistoryDocument* d = selected()) {
        // Lines are matched to the document by IDCHIT over all of rows_. Their amounts go in the
        // same order as the content columns.
        for (const StoredReceiptRow& r : rows_)
            if (r.IDCHIT == d->IDCHIT)
                lines.push_back({r.IDCHIT,
                                 {r.GRUPA, amount(r.RESTANTA), amount(r.MAJOREST), amount(r.DEPOZIT), amount(r.CURENT),
                                  amount(r.MAJOR), amount(r.REDUCERE), amount(r.TOTAL)}});
    }
    contentModel_->setRows(std::move(lines));
    updateButtons();
}

void TFIstoricChit::updateButtons()
{
    const HistoryDocument* d = selected();
    // An open document can be cancelled here, but modified only when mayModify_ allows. A
    // cancelled one can only be deleted, and the delete button is visible only to an
    // administrator.
    const bool open = d && !d->cancelled();
    modify_->setEnabled(mayModify_ && open);
    cancel_->setEnabled(open);
    // Printing needs a print callback in the context and stays disabled while a print is running.
    print_->setEnabled(d && CanPrint(*d) && !printing_ && bool(ctx_.printReceipt));
    delete_->setVisible(d && d->cancelled() && actor().rank == core::Rank::Admin);
}

Actor TFIstoricChit::actor() const
{
    const core::CurrentUserInfo& u = core::CurrentUser();
    return {u.name, u.rank};
}

ReceiptCancellation TFIstoricChit::cancellation() const
{
    // A new ReceiptCancellation is built for every action from the current context's database,
    // settings, log and fiscal year.
    return ReceiptCancellation(*ctx_.db, *ctx_.settings, ctx_.log, ctx_.fiscalYear);
}

void TFIstoricChit::showRefusal(const DocumentResult& r)
{
    // Only a Refused result shows a message here; any other outcome shows nothing.
    if (r.outcome == DocumentOutcome::Refused)
        ui::ShowMessage(r.title, r.message, ui::BtnOk, ui::KindAtentie);
}

void TFIstoricChit::AnuleazaClick()
{
    const HistoryDocument* d = selected();
    // Nothing selected or already cancelled: nothing to do.
    if (!d || d->cancelled())
        return;
    const int64_t id = d->IDCHIT;
    try {
        // The confirmation question is asked from inside Cancel through the callback, and the
        // progress display is handed to it for the work.
        const DocumentResult r = cancellation().Cancel(
            id, actor(), [] { return ui::AskYes(canceltext::ConfirmTitle(), canceltext::Confirm()); },
            &ui::interaction().progress());
        // cancelled_ is set only on success, which makes ShowHistory return true so the caller
        // recomputes.
        if (r.done()) {
            cancelled_ = true;
            ui::ShowMessage(r.title, r.message, ui::BtnOk, ui::KindInformatie);
        } else {
            showRefusal(r);
        }
    } catch (const std::exception& e) {
        // The progress display that was handed to Cancel is ended here, since Cancel threw before
        // returning.
        ui::interaction().progress().End();
        ui::ShowMessage(canceltext::ConfirmTitle(), QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
    }
    // Refresh runs after success, refusal and error alike, and reselects the same document by its
    // id.
    Refresh(id);
}

void TFIstoricChit::ModificaClick()
{
    const HistoryDocument* d = selected();
    if (!d || !mayModify_)
        return;
    const int64_t id = d->IDCHIT;
    // CheckModify can refuse before the dialog opens, so the user does not type changes that
    // cannot be stored.
    if (const auto refused = cancellation().CheckModify(id, actor())) {
        showRefusal(*refused);
        return;
    }
    // Load uses ctx_.today when the document has no valid date.
    modi_->Load(d->DATAI, d->SERIA, d->NR, ctx_.today);
    if (!modi_->ShowDialog())
        return;
    try {
        // Only a refused Modify shows a message; a done one is seen only through the refreshed
        // grid.
        showRefusal(cancellation().Modify(id, actor(), modi_->change()));
    } catch (const std::exception& e) {
        ui::ShowMessage(canceltext::ModifyTitle(), QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
    }
    Refresh(id);
}

void TFIstoricChit::ListeazaClick()
{
    const HistoryDocument* d = selected();
    if (!d || !CanPrint(*d) || !ctx_.printReceipt || printing_)
        return;
    const int64_t id = d->IDCHIT;
    // printing_ is raised around the call and the buttons are updated before and after it. The
    // print button stays disabled while printReceipt runs, and a click arriving meanwhile returns
    // at once.
    printing_ = true;
    updateButtons();
    ctx_.printReceipt(id);
    printing_ = false;
    updateButtons();
}

void TFIstoricChit::StergeClick()
{
    const HistoryDocument* d = selected();
    if (!d)
        return;
    try {
        // DeleteCancelled asks its own question through the callback. Refresh(0) then selects the
        // last document, since the deleted one is gone.
        showRefusal(cancellation().DeleteCancelled(
            d->IDCHIT, actor(), [] { return ui::AskYes(canceltext::DeleteTitle(), canceltext::DeleteQuestion()); }));
    } catch (const std::exception& e) {
        ui::ShowMessage(canceltext::DeleteTitle(), QString::fromUtf8(e.what()), ui::BtnOk, ui::KindEroare);
    }
    Refresh(0);
}

QString ReceiptHistoryTitle(storage::Database& db, const HistoryScope& idgos)
{
    // An empty scope means the payments without debit. Otherwise the name is read from Gospodar by
    // IDGOS and the suffix is appended.
    if (!idgos)
        return canceltext::NoDebitHistoryTitle();
    const QString name =
        QString::fromStdString(db.scalar("SELECT NUMEP FROM Gospodar WHERE IDGOS = ?", {*idgos}).toText());
    return name + canceltext::HistorySuffix();
}

bool ShowReceiptHistory(const CancellationContext& ctx, const HistoryScope& idgos)
{
    TFIstoricChit& w = TFIstoricChit::Shared();
    // The shared window takes this call's context before anything reads the database.
    w.use(ctx);
    bool mayModify = !core::CurrentUser().isCashier();
    // YearLocked is consulted only for the no-debit scope; a taxpayer's history keeps mayModify as
    // the user's rank set it.
    if (!idgos)
        mayModify = mayModify && !ReceiptCancellation(*ctx.db, *ctx.settings, ctx.log, ctx.fiscalYear).YearLocked();
    return w.ShowHistory(ReceiptHistoryTitle(*ctx.db, idgos), idgos, mayModify);
}

CancellationContext CancellationContext::Of(core::Session& session)
{
    CancellationContext c;
    // printReceipt is left empty, so the print button stays disabled until a caller sets it.
    c.db = &session.database();
    c.settings = &session.settings();
    c.log = &session.log();
    c.unitName = session.admin().text(QString::fromLatin1(core::admin_names::PrimariaLab));
    c.fiscalYear = session.fiscalYear();
    c.today = session.today();
    return c;
}

} // namespace lirma::collections
