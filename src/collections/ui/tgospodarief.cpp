/*
 * Shows one taxpayer's header data and balance at a chosen calculation date in three grids. It
 * collects the amounts typed as paid and turns them into a stored receipt through the confirmation
 * dialog. Open runs Prepare, the modal loop and Finish in that order. Prepare reads the taxpayer
 * and the year lock, shows only the buttons whose callbacks the caller set, and calls CalcOm.
 * CalcOm computes the balance into calc_, writes it to the work tables in tables_ and points the
 * three WorkTableModel grids at them. amountsChanged sums the saved amounts into the receipt
 * value, and OperButClick copies them back onto a copy of the balance before the payment is
 * prepared and stored.
 */
#include "collections/ui/tgospodarief.h"

#include "collections/nodebit_texts.h"

#include "assessment/levies.h"
#include "assessment/ui/tfclasificare.h"
#include "assessment/ui/tftaxe.h"
#include "collections/collections_texts.h"
#include "collections/counter_texts.h"
#include "collections/nodebit_texts.h"
#include "core/activity_log.h"
#include "core/admin_values.h"
#include "core/current_user.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/number_field.h"
#include "platform/ui/date_field.h"

#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::collections {

namespace {

namespace ct = countertext;

// Digits of an amount typed in an "ACHITA" cell.
constexpr int kAmountDigits = 9;

// Each column gives the work-table field, its title and a width in average characters that
// makeGrid turns into pixels. ACHITAT holds the amount paid, which ToggleAmount, workTableSum and
// OperButClick read.
std::vector<GridColumn> impoziteColumns()
{
    return {{"GRUPA", ct::DenumireImpozit(), 30}, {"SUMA", ct::ValoareInitiala(), 9}, {"RAM1", ct::Ramasite(), 9},
            {"MAJOR1", ct::Majorari(), 9},        {"CUR1", ct::RestDePlata(), 9},     {"RED1", ct::Bonificatie(), 9},
            {"DEPLATA", ct::TotalDePlata(), 10},  {"ACHITAT", ct::Achita(), 10}};
}

std::vector<GridColumn> taxeColumns()
{
    return {{"GRUPA", ct::DenumireCreanta(), 30}, {"DOCJUS", ct::Explicatii(), 16},    {"NR", ct::Nr(), 7},
            {"DINDATA", ct::DinData(), 10},       {"REST1", ct::Ramasita(), 9},        {"CUR1", ct::Curent(), 9},
            {"REDUC", ct::Reducere(), 9},         {"DEPLATA", ct::TotalDePlata(), 10}, {"ACHITAT", ct::Achita(), 10}};
}

std::vector<GridColumn> debiteColumns()
{
    return {{"GRUPA", ct::DenumireImpozit(), 30}, {"DOCJUS", ct::Explicatii(), 16}, {"NR", ct::Nr(), 7},
            {"CATEG", ct::Categoria(), 10},       {"DINDATA", ct::DinData(), 10},   {"SUMAINI", ct::Valoare(), 9},
            {"SUMAC", ct::RestDePlata(), 9},      {"MAJOR", ct::Majorari(), 9},     {"DEPLATA", ct::TotalDePlata(), 10},
            {"ACHITAT", ct::Achita(), 10}};
}

// Bold, mouse-selectable label for a value shown in the header or footer.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* gridTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { background: #1f4e8c; color: white; padding: 2px; }"));
    return l;
}

// autoDefault is off so Enter in a grid or the date field does not press a button.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(130);
    return b;
}

} // namespace

// db, settings, counters and admin are held by reference and must outlive the window; the work
// tables and the confirmation dialog are owned through unique_ptr.
TGospodarieF::TGospodarieF(storage::Database& db, db::Settings& settings, db::Counters& counters,
                           core::AdminValues& admin, base::Folders folders, core::ActivityLog* log, QWidget* parent,
                           int fiscalYear)
    : QDialog(parent), db_(db), settings_(settings), counters_(counters), admin_(admin), folders_(std::move(folders)),
      log_(log), fiscalYear_(fiscalYear), tables_(std::make_unique<BalanceWorkTables>(db, folders_)),
      confirmation_(std::make_unique<TChitantaF>(this))
{
    setObjectName("TGospodarieF");
    setWindowTitle(ct::Caption());
    setModal(true);

    // Header: the taxpayer.
    name_ = valueLabel(this, "NUMEP");
    QFont big = name_->font();
    big.setPointSize(big.pointSize() + 4);
    name_->setFont(big);
    rol_ = valueLabel(this, "ROL");
    satul_ = valueLabel(this, "SATUL");
    cnp_ = valueLabel(this, "CNP");
    tip_ = valueLabel(this, "TIP");
    adresa_ = valueLabel(this, "ADRESA");
    strada_ = valueLabel(this, "STRADA");
    indop_ = valueLabel(this, "INDOP");
    nrpers_ = valueLabel(this, "NRPERS");
    most_ = valueLabel(this, "MOST");
    remarks_ = valueLabel(this, "OBS");
    remarks_->setWordWrap(true);
    noPenaltyCaption_ = captionLabel(ct::FaraMajorari(), this);
    noPenalty_ = valueLabel(this, "NOTAX");
    scClad_ = valueLabel(this, "SCCLAD");
    scCC_ = valueLabel(this, "SCCC");
    scAuto_ = valueLabel(this, "SCAUTO");
    scTI_ = valueLabel(this, "SCTI");
    scTE_ = valueLabel(this, "SCTE");
    date_ = ui::MakeDateField(this, "DataCalcularii");
    // The date cannot go past LatestCalculationDate of the fiscal year. Each change recalculates
    // the whole balance through CalcOm.
    date_->setMaximumDate(LatestCalculationDate(fiscalYear_));
    date_->setMinimumDate(QDate(1900, 1, 1));
    connect(date_, &QDateEdit::dateChanged, this, [this] { CalcOm(); });

    auto* head = new QGridLayout;
    head->addWidget(name_, 0, 0, 1, 4);
    head->addWidget(captionLabel(ct::Rol(), this), 0, 4);
    head->addWidget(rol_, 0, 5);
    head->addWidget(captionLabel(ct::DataCalcularii(), this), 0, 6);
    head->addWidget(date_, 0, 7);
    head->addWidget(captionLabel(ct::Localitatea(), this), 1, 0);
    head->addWidget(satul_, 1, 1);
    head->addWidget(captionLabel(ct::CnpCui(), this), 1, 2);
    head->addWidget(cnp_, 1, 3);
    head->addWidget(captionLabel(ct::TipPers(), this), 1, 4);
    head->addWidget(tip_, 1, 5);
    head->addWidget(captionLabel(ct::IndOper(), this), 1, 6);
    head->addWidget(indop_, 1, 7);
    head->addWidget(captionLabel(ct::Strada(), this), 2, 0);
    head->addWidget(strada_, 2, 1);
    head->addWidget(captionLabel(ct::Adresa(), this), 2, 2);
    head->addWidget(adresa_, 2, 3);
    head->addWidget(captionLabel(ct::NrPersoane(), this), 2, 4);
    head->addWidget(nrpers_, 2, 5);
    head->addWidget(captionLabel(ct::Mostenitori(), this), 2, 6);
    head->addWidget(most_, 2, 7);
    auto* exemptions = new QHBoxLayout;
    exemptions->addWidget(new QLabel(ct::Scutiri(), this));
    for (auto [caption, label] :
         {std::pair{ct::Cladiri(), scClad_}, std::pair{ct::CurtiCon(), scCC_}, std::pair{ct::Auto(), scAuto_},
          std::pair{ct::TerenIntrav(), scTI_}, std::pair{ct::TerenExtrav(), scTE_}}) {
        exemptions->addSpacing(10);
        exemptions->addWidget(new QLabel(caption, this));
        exemptions->addWidget(label);
    }
    exemptions->addStretch(1);
    head->addLayout(exemptions, 3, 0, 1, 6);
    head->addWidget(noPenaltyCaption_, 3, 6);
    head->addWidget(noPenalty_, 3, 7);
    head->addWidget(captionLabel(ct::Observatii(), this), 4, 0);
    head->addWidget(remarks_, 4, 1, 1, 7);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(3, 2);
    head->setColumnStretch(5, 1);

    // The three grids.
    impoziteModel_ = new WorkTableModel(db_, "IDRES", impoziteColumns(), this);
    taxeModel_ = new WorkTableModel(db_, "IDDAT", taxeColumns(), this);
    debiteModel_ = new WorkTableModel(db_, "IDDEB", debiteColumns(), this);
    // A typed amount is turned into the stored one by StoredTaxOrDebitAmount against the row's
    // DEPLATA. taxeModel_ gets no rule here.
    impoziteModel_->setAmountRule([this](int row, int64_t typed) -> std::optional<int64_t> {
        return StoredTaxOrDebitAmount(typed, impoziteModel_->number(row, "DEPLATA"));
    });
    debiteModel_->setAmountRule([this](int row, int64_t typed) -> std::optional<int64_t> {
        // A debite row with a blank GRUPA gets nullopt instead of a stored amount.
        if (debiteModel_->text(row, "GRUPA").trimmed().isEmpty())
            return std::nullopt;
        return StoredTaxOrDebitAmount(typed, debiteModel_->number(row, "DEPLATA"));
    });
    impoziteGrid_ = makeGrid(impoziteModel_, "Impozite");
    taxeGrid_ = makeGrid(taxeModel_, "Taxe");
    debiteGrid_ = makeGrid(debiteModel_, "Debite");

    // Footer.
    totalDatorie_ = valueLabel(this, "TotalDatorie");
    valoareChitanta_ = valueLabel(this, "ValoareChitanta");
    QFont total = totalDatorie_->font();
    total.setPointSize(total.pointSize() + 4);
    totalDatorie_->setFont(total);
    valoareChitanta_->setFont(total);
    valoareChitanta_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    opereaza_ = button(ct::Opereaza(), "Opereaza", this);
    QFont bold = opereaza_->font();
    bold.setBold(true);
    opereaza_->setFont(bold);
    adaugaTaxa_ = button(ct::AdaugaTaxa(), "AdaugaTaxa", this);
    // The lambda discards OperButClick's bool result.
    connect(opereaza_, &QPushButton::clicked, this, [this] { OperButClick(); });
    connect(adaugaTaxa_, &QPushButton::clicked, this, &TGospodarieF::AdaugaTaxaClick);
    istoric_ = button(ct::IstoricChitante(), "Istoric", this);
    connect(istoric_, &QPushButton::clicked, this, &TGospodarieF::IstoricClick);
    detalii_ = button(nodebit_texts::DetailsButton(), "DetaliiDebite", this);
    connect(detalii_, &QPushButton::clicked, this, &TGospodarieF::DetaliiClick);
    faraDebit_ = button(nodebit_texts::NoDebitButton(), "FaraDebit", this);
    connect(faraDebit_, &QPushButton::clicked, this, &TGospodarieF::FaraDebitClick);
    executare_ = button(QStringLiteral("Executare silita"), "ExecutareSilita", this);
    alteFormulare_ = button(QStringLiteral("Alte formulare"), "AlteFormulare", this);
    // Both menus are filled in Prepare from the caller's item lists, and a button whose menu ends
    // up empty is hidden.
    executare_->setMenu(new QMenu(executare_));
    alteFormulare_->setMenu(new QMenu(alteFormulare_));
    certificat_ = button(QStringLiteral("Certificat Fiscal"), "CertificatFiscal", this);
    connect(certificat_, &QPushButton::clicked, this, &TGospodarieF::CertificatClick);
    auto_ = button(QStringLiteral("Detalii auto"), "DetaliiAuto", this);
    connect(auto_, &QPushButton::clicked, this, &TGospodarieF::AutoClick);
    rolPage_ = button(ct::PaginaRol(), "PaginaRol", this);
    connect(rolPage_, &QPushButton::clicked, this, &TGospodarieF::RolPageClick);

    // The documents of the taxpayer on a row of their own, so that the payment row keeps its width
    // on a 1366-pixel screen.
    auto* documents = new QHBoxLayout;
    documents->addWidget(executare_);
    documents->addWidget(alteFormulare_);
    documents->addWidget(certificat_);
    documents->addWidget(auto_);
    documents->addWidget(rolPage_);
    documents->addStretch(1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(adaugaTaxa_);
    footer->addWidget(istoric_);
    footer->addWidget(detalii_);
    footer->addWidget(faraDebit_);
    footer->addStretch(1);
    footer->addWidget(new QLabel(ct::TotalDatorie(), this));
    footer->addWidget(totalDatorie_);
    footer->addSpacing(24);
    footer->addWidget(new QLabel(ct::ValoareChitanta(), this));
    footer->addWidget(valoareChitanta_);
    footer->addSpacing(24);
    footer->addWidget(opereaza_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(gridTitle(ct::ImpoziteTitle(), this));
    layout->addWidget(impoziteGrid_, 3);
    layout->addWidget(gridTitle(ct::TaxeTitle(), this));
    layout->addWidget(taxeGrid_, 2);
    layout->addWidget(gridTitle(ct::DebiteTitle(), this));
    layout->addWidget(debiteGrid_, 2);
    layout->addLayout(documents);
    layout->addLayout(footer);

    // The first source opens the classification dialog. The second lists codes for natural persons
    // whenever no taxpayer was read.
    confirmation_->setCodeSources(
        [this] { return assessment::ShowClassificationCodes(db_, counters_); },
        [this] { return ClassificationCodes(db_, !taxpayer_ || taxpayer_->naturalPerson()); });
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TGospodarieF::~TGospodarieF() = default;

QTableView* TGospodarieF::makeGrid(WorkTableModel* model, const char* name)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing enters an amount; a double-click toggles the row's total.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Whole lei, negative where the rule of the grid takes it; anything else is refused as typed.
    if (model->amountColumn() >= 0)
        grid->setItemDelegateForColumn(model->amountColumn(),
                                       new ui::AmountDelegate(ui::NumberFormat{kAmountDigits, 0, true}, grid));
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    // Width is the largest of characters times average width plus 12, the bold title plus 20, and
    // a sample plus 20 (a date, or a sign and seven digits for amount columns). Example: with
    // 7-pixel characters, a 9-character amount column starts at 75 pixels.
    const int ch = fontMetrics().averageCharWidth();
    const auto& columns = model->columns();
    QFont titleFont = grid->horizontalHeader()->font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    int width = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        int w = std::max(ch * columns[c].widthChars + 12, titleMetrics.horizontalAdvance(columns[c].title) + 20);
        if (columns[c].field == "DINDATA")
            w = std::max(w, fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 20);
        else if (columns[c].field != "GRUPA" && columns[c].field != "DOCJUS" && columns[c].field != "CATEG")
            w = std::max(w, fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 20);
        // The names of the yearly groups show whole.
        if (columns[c].field == "GRUPA")
            for (const QString& g : YearlyTaxGroups())
                w = std::max(w, fontMetrics().horizontalAdvance(g) + 16);
        grid->setColumnWidth(int(c), w);
        width += w;
    }
    // The grid's minimum width is the sum of its column widths plus 24 pixels, so no column is
    // squeezed.
    grid->setMinimumWidth(width + 24);
    grid->setMinimumHeight(fontMetrics().height() * 5);
    // A double-click anywhere on a row toggles that row's amount. Every saved amount then updates
    // the receipt value through amountsChanged.
    connect(grid, &QTableView::doubleClicked, this, [this, model](const QModelIndex& i) {
        if (i.isValid())
            ToggleAmount(*model, i.row());
    });
    connect(model, &WorkTableModel::amountSaved, this, &TGospodarieF::amountsChanged);
    return grid;
}

int64_t TGospodarieF::Open(int64_t idgos, const QString& village)
{
    // Finish runs after the modal loop whatever its result: the grids are detached, the work
    // tables dropped and the debt returned.
    Prepare(idgos, village);
    runDialog_(*this);
    return Finish();
}

void TGospodarieF::Prepare(int64_t idgos, const QString& village)
{
    idgos_ = idgos;
    village_ = village;
    // Whether ADMINBLOCAT is on for this fiscal year decides grid editing and which paying buttons
    // appear below.
    locked_ = settings_.isOn(db::keys::ADMINBLOCAT, QString::number(fiscalYear_));
    try {
        // A failed read leaves taxpayer_ empty. The window still opens with blank header values,
        // and CalcOm computes nothing.
        taxpayer_ = ReadTaxpayer(db_, idgos);
    } catch (const std::exception& e) {
        taxpayer_.reset();
        ui::ShowMessage(ct::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
    }
    showTaxpayer();
    for (WorkTableModel* m : {impoziteModel_, taxeModel_, debiteModel_})
        m->setEditable(!locked_);
    // A locked year is a read-only view.
    opereaza_->setVisible(!locked_);
    adaugaTaxa_->setVisible(!locked_);
    // Each optional button is shown only when the caller set its callback before Prepare.
    istoric_->setVisible(bool(showReceiptHistory));
    detalii_->setVisible(bool(showDebitDetails));
    faraDebit_->setVisible(bool(payWithoutDebit));
    faraDebit_->setEnabled(!locked_);
    auto fillMenu = [this](QPushButton* b, const std::vector<MenuItem>& items) {
        QMenu* menu = b->menu();
        menu->clear();
        for (const MenuItem& item : items)
            if (item.run)
                menu->addAction(item.text, this, [this, run = item.run] {
                    if (taxpayer_)
                        run(idgos_);
                });
        b->setVisible(!menu->actions().isEmpty());
    };
    fillMenu(executare_, enforcementItems);
    fillMenu(alteFormulare_, otherForms);
    executare_->setEnabled(!locked_);
    certificat_->setVisible(bool(issueCertificate));
    certificat_->setEnabled(!locked_);
    auto_->setVisible(bool(showVehicles));
    rolPage_->setVisible(bool(showRolPage));
    {
        // Blocking the signal keeps the default date from running CalcOm; it is called once just
        // below.
        const QSignalBlocker block(date_);
        date_->setDate(DefaultCalculationDate(today_, fiscalYear_));
    }
    CalcOm();
}

int64_t TGospodarieF::Finish()
{
    // The models get an empty table name before the work tables are dropped, so no grid reads a
    // dropped table.
    const int64_t debt = arrears();
    for (WorkTableModel* m : {impoziteModel_, taxeModel_, debiteModel_})
        m->setTable({});
    try {
        tables_->drop();
    } catch (const std::exception&) {
        // A work file that cannot be deleted now is reused by the next NextTempFile.
    }
    return debt;
}

void TGospodarieF::reject() { QDialog::reject(); }

void TGospodarieF::showTaxpayer()
{
    // With no taxpayer read, every field shows a default-constructed Taxpayer.
    const Taxpayer t = taxpayer_.value_or(Taxpayer{});
    name_->setText(t.numep);
    rol_->setText(t.rol);
    // A village passed to Open takes precedence over the taxpayer's own.
    satul_->setText(village_.isEmpty() ? t.satul : village_);
    cnp_->setText(t.cnp);
    tip_->setText(t.tip);
    adresa_->setText(t.adresa);
    strada_->setText(t.strada);
    indop_->setText(t.indop);
    nrpers_->setText(QString::number(t.nrpers));
    most_->setText(t.most);
    remarks_->setText((t.obs + QLatin1Char(' ') + t.obs2).trimmed());
    scClad_->setText(QString::number(t.scclad));
    scCC_->setText(QString::number(t.sccc));
    scAuto_->setText(QString::number(t.scauto));
    scTI_->setText(QString::number(t.scti));
    scTE_->setText(QString::number(t.scte));
    noPenalty_->setText(t.notax);
    // The no-penalty field and its caption appear only when the FARAMAJORARI setting is on.
    const bool shown = settings_.isOn(db::keys::FARAMAJORARI);
    noPenaltyCaption_->setVisible(shown);
    noPenalty_->setVisible(shown);
}

void TGospodarieF::setCalculationDate(const QDate& date) { date_->setDate(date); }

QDate TGospodarieF::calculationDate() const { return date_->date(); }

void TGospodarieF::CalcOm()
{
    // The total is reset first, so a failed calculation shows 0 instead of the previous total.
    totalDatorie_->setText(QStringLiteral("0"));
    try {
        calc_.reset();
        if (taxpayer_)
            calc_ = collections::CalcOm(db_, settings_, idgos_, calculationDate(), fiscalYear_);
        // Without a result the work tables are dropped. On an exception calc_ is cleared, so the
        // grids below get an empty table name.
        if (calc_)
            tables_->write(calc_->balance);
        else
            tables_->drop();
    } catch (const std::exception& e) {
        calc_.reset();
        ui::ShowMessage(ct::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
    }
    impoziteModel_->setTable(calc_ ? tables_->impozite() : std::string());
    taxeModel_->setTable(calc_ ? tables_->taxe() : std::string());
    debiteModel_->setTable(calc_ ? tables_->debite() : std::string());
    // A grid without rows is disabled, so it takes neither typing nor double-clicks.
    impoziteGrid_->setEnabled(impoziteModel_->rowCount() > 0);
    taxeGrid_->setEnabled(taxeModel_->rowCount() > 0);
    debiteGrid_->setEnabled(debiteModel_->rowCount() > 0);
    if (calc_)
        totalDatorie_->setText(QString::number(calc_->balance.total));
    // The receipt value restarts at 0 after each recalculation.
    valoareChitanta_->setText(QStringLiteral("0"));
}

int64_t TGospodarieF::workTableSum(const std::string& field) const
{
    int64_t sum = 0;
    // Sums one numeric field over every row of all three grids.
    for (const WorkTableModel* m : {impoziteModel_, taxeModel_, debiteModel_})
        for (int r = 0; r < m->rowCount(); ++r)
            sum += m->number(r, field);
    return sum;
}

void TGospodarieF::amountsChanged()
{
    // The after-save actions never run inside one another.
    if (inAfterSave_)
        return;
    // The flag is raised while the receipt value is rewritten, so a nested amountSaved returns at
    // once.
    inAfterSave_ = true;
    valoareChitanta_->setText(QString::number(workTableSum("ACHITAT")));
    inAfterSave_ = false;
}

void TGospodarieF::ToggleAmount(WorkTableModel& grid, int row)
{
    if (locked_ || row < 0 || row >= grid.rowCount())
        return;
    try {
        // ToggledAmount picks the new ACHITAT from the current one and DEPLATA. A throwing save is
        // shown as an error instead of leaving the slot.
        grid.saveAmount(row, ToggledAmount(grid.number(row, "ACHITAT"), grid.number(row, "DEPLATA")));
    } catch (const std::exception& e) {
        ui::ShowMessage(ct::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
    }
}

// 0 with no calculation; otherwise the debt that SearchListDebt finds in the balance.
int64_t TGospodarieF::arrears() const { return calc_ ? SearchListDebt(calc_->balance) : 0; }

bool TGospodarieF::OperButClick()
{
    if (locked_ || !calc_)
        return false;
    // An amount still in its editor is saved when the editor loses the focus.
    opereaza_->setFocus();

    // The amounts typed, as the work tables hold them.
    Balance b = calc_->balance;
    // Each model row is matched to the balance row with the same id and its ACHITAT is copied.
    // Matching by id, not position, makes the work-table row order irrelevant.
    auto take = [](auto& rows, const WorkTableModel& m, auto id) {
        for (int r = 0; r < m.rowCount(); ++r)
            for (auto& row : rows)
                if (id(row) == m.id(r))
                    row.ACHITAT = m.number(r, "ACHITAT");
    };
    take(b.impozite, *impoziteModel_, [](const ImpoziteRow& r) { return r.IDRES; });
    take(b.taxe, *taxeModel_, [](const TaxeRow& r) { return r.IDDAT; });
    take(b.debite, *debiteModel_, [](const DebiteRow& r) { return r.IDDEB; });

    const core::CurrentUserInfo& user = core::CurrentUser();
    // PreparePayment checks the typed amounts and yields series, number, lines, allocation and
    // payer. On refusal its message is shown as an error or a warning, depending on
    // preparation.error.
    const PaymentPreparation preparation =
        PreparePayment(db_, counters_, settings_, admin_, *calc_, b, calculationDate(), user.name, fiscalYear_);
    if (!preparation.prepared) {
        ui::ShowMessage(preparation.title, preparation.message, ui::BtnOk,
                        preparation.error ? ui::KindEroare : ui::KindAtentie);
        return false;
    }
    const PreparedPayment& prepared = *preparation.prepared;
    ConfirmationInput input;
    input.series = prepared.series;
    input.receiptNumber = prepared.receiptNumber;
    input.lines = prepared.lines;
    input.allocation = prepared.allocation;
    input.payer = prepared.payer;
    input.taxpayer = calc_->taxpayer;
    input.date = calculationDate();

    // The storer lambda captures trace and computed by reference, so it is cleared right after
    // Confirm, before these locals go out of scope.
    core::TraceFile trace(folders_);
    // The storer works from this copy of the calculation; the typed amounts reach it through the
    // allocation and lines built from b.
    const CalcResult computed = *calc_;
    confirmation_->setUser(user.name, user.legit);
    confirmation_->setStorer([this, &trace, &computed](const PaymentRequest& request, const Allocation& allocation,
                                                       const std::vector<ReceiptLine>& lines) {
        trace.TraceLine(ct::TraceStoring());
        PaymentStore store(db_, counters_, settings_, log_);
        return store.Store(computed, allocation, lines, request, fiscalYear_);
    });
    const bool stored = confirmation_->Confirm(std::move(input));
    confirmation_->setStorer({});
    const std::optional<PaymentResult>& result = confirmation_->result();
    // Success needs both a true Confirm and a Stored outcome. The receipt is then printed if a
    // print callback is set, and the balance is computed again.
    if (stored && result && result->outcome == PaymentOutcome::Stored) {
        trace.TraceLine(ct::TraceStored());
        if (printReceipt)
            printReceipt(result->IDCHIT);
        CalcOm();
        return true;
    }
    // Another workstation changed the rows: the cashier was told, the balance is shown again.
    if (result && result->outcome == PaymentOutcome::Changed)
        CalcOm();
    return false;
}

void TGospodarieF::DetaliiClick()
{
    if (!showDebitDetails || !taxpayer_)
        return;
    // One details window at a time.
    detalii_->setEnabled(false);
    showDebitDetails(taxpayer_->numep, idgos_);
    detalii_->setEnabled(true);
}

void TGospodarieF::CertificatClick()
{
    if (!issueCertificate || locked_ || !taxpayer_ || !calc_)
        return;
    // The certificate gets the current balance and the same village rule as the header.
    issueCertificate(idgos_, village_.isEmpty() ? taxpayer_->satul : village_, calc_->balance);
}

void TGospodarieF::AutoClick()
{
    if (showVehicles && taxpayer_)
        showVehicles(idgos_, taxpayer_->rol);
}

void TGospodarieF::FaraDebitClick()
{
    if (!payWithoutDebit || locked_)
        return;
    // Without a taxpayer the no-debit payment opens with blank names and true for the
    // natural-person flag.
    if (taxpayer_)
        payWithoutDebit(taxpayer_->numep, taxpayer_->cnp, taxpayer_->naturalPerson(), taxpayer_->strada,
                        taxpayer_->adresa);
    else
        payWithoutDebit({}, {}, true, {}, {});
}

void TGospodarieF::RolPageClick()
{
    if (!showRolPage || !taxpayer_)
        return;
    // The button is disabled while the callback runs, so a second click cannot open another page.
    rolPage_->setEnabled(false);
    showRolPage(idgos_, taxpayer_->rol, taxpayer_->satul);
    rolPage_->setEnabled(true);
}

void TGospodarieF::IstoricClick()
{
    if (!showReceiptHistory || !taxpayer_)
        return;
    // A cancelled receipt gives the balance back: compute it again.
    if (showReceiptHistory(idgos_))
        CalcOm();
}

void TGospodarieF::AdaugaTaxaClick()
{
    if (locked_ || !taxpayer_)
        return;
    try {
        assessment::Levies levies(db_, counters_, fiscalYear_);
        const assessment::LevyOwner owner{taxpayer_->idgos, taxpayer_->satul, taxpayer_->rol};
        // A non-negative id means a levy was added, so the balance is computed again; the dialog
        // is given the window's today_.
        const int64_t id =
            assessment::AddLevyWithDialog(levies, owner, assessment::Levies::Percent::FromAmounts, today_,
                                          [this] { return assessment::ShowClassificationCodes(db_, counters_); });
        if (id >= 0)
            CalcOm();
    } catch (const std::exception& e) {
        ui::ShowMessage(ct::Caption(), QString::fromLocal8Bit(e.what()), ui::BtnOk, ui::KindEroare);
    }
}

} // namespace lirma::collections
