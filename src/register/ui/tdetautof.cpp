/*
 * Edits a household's vehicle records. TDetaliiAutoF is the add/modify form: setInput fills it,
 * and "Memoreaza" runs ValidateVehicle against `today_`. A problem focuses the field and shows a
 * balloon; otherwise the input is kept in `accepted_` and the form accepts. TDetAutoF lists the
 * vehicles of one household in a grid with a details line, runs the reusable form for add and
 * modify, passes the result to `vehicles_logic_`, and reloads the grid. VehicleRecordsButton adds
 * a button to the assessment bar that creates the list on first use and opens it for the selected
 * taxpayer.
 */
#include "register/ui/tdetautof.h"

#include "register/ui/assessment_bar.h"
#include "register/ui/tgospodarii.h"
#include "register/vehicle_kinds.h"
#include "register/vehicle_texts.h"

#include "core/admin_fields.h"
#include "core/session.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"
#include "platform/ui/enter_moves.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_rows_model.h"
#include "platform/ui/upper_case.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lirma::reg {

namespace {

// Creates a named line edit set up by MakeUpperCaseField with the given width.
QLineEdit* upper(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::MakeUpperCaseField(e, width);
    return e;
}

// Builds an editable combo box. With NoInsert, typed text stays in the edit and is not added to
// the list, so currentText() can hold a value that is not one of the entries.
QComboBox* editableList(QWidget* parent, const char* name, const QStringList& entries, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(entries);
    ui::MakeUpperCaseField(c->lineEdit(), width);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Buttons never become the default when focused, so Enter is left to the field order.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TDetaliiAutoF::TDetaliiAutoF(QWidget* parent) : QDialog(parent)
{
    setObjectName("TDetaliiAutoF");
    setWindowTitle(text::VehiclesCaption());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::MakeHeadingBand(text::AddVehicleTitle(), this, &title_));

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts the label in column 0 and the widget in column 1, spanning `span` columns (the default
    // 3 fills columns 1–3), then moves to the next row. Rows with a unit or a "din" date are laid
    // out by hand instead.
    auto line = [&](const QString& label, QWidget* w, int span = 3) {
        grid->addWidget(ui::MakeRightLabel(label, this), row, 0);
        grid->addWidget(w, row, 1, 1, span);
        ++row;
    };
    nrDos_ = upper(this, "NrDosE", 18);
    line(QStringLiteral("Numar Dosar"), nrDos_);
    type_ = new QComboBox(this);
    type_->setObjectName("TipAutoE");
    type_->addItems(VehicleTypes());
    line(QStringLiteral("Tip Auto"), type_);
    marca_ = editableList(this, "MarcaE", VehicleMakes(), 18);
    line(QStringLiteral("Marca"), marca_);
    combus_ = new QComboBox(this);
    combus_->setObjectName("Combus");
    combus_->addItems(VehicleFuels());
    line(QStringLiteral("Combustibil"), combus_);
    anulF_ = ui::MakeWholeField(this, "AnulF", 4);
    line(QStringLiteral("Anul fabricatiei"), anulF_, 1);
    capacit_ = ui::MakeQuantityField(this, "CapacitE", 6);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Capacitate"), this), row, 0);
    grid->addWidget(capacit_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("cmc"), this), row, 2);
    ++row;
    tonaj_ = ui::MakeQuantityField(this, "TonajE", 6);
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Tonaj"), this), row, 0);
    grid->addWidget(tonaj_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("tone"), this), row, 2);
    ++row;
    serie_ = upper(this, "SerieE", 24);
    line(QStringLiteral("Serie Caroserie"), serie_);
    serieM_ = upper(this, "SerieME", 24);
    line(QStringLiteral("Serie Motor"), serieM_);
    obs_ = new QLineEdit(this);
    obs_->setObjectName("ObsE");
    ui::MakeTextField(obs_, 100);
    line(QStringLiteral("Observatii"), obs_);
    pvInNr_ = ui::MakeWholeField(this, "PVInNr", 10);
    dataIn_ = ui::MakeDateField(this, "DataIn");
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("P.V. Luare in evidenta nr."), this), row, 0);
    grid->addWidget(pvInNr_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din"), this), row, 2);
    grid->addWidget(dataIn_, row, 3);
    ++row;
    dataDob_ = ui::MakeDateField(this, "DataDob");
    line(QStringLiteral("Data dobandirii"), dataDob_, 1);
    actD_ = editableList(this, "ActDob", {}, 60);
    line(QStringLiteral("Act de dobandire"), actD_);
    nrActD_ = upper(this, "NrActD", 40);
    line(QStringLiteral("numarul"), nrActD_);

    // The checkbox sits in the label column; toggling it enables or disables every removal and
    // new-owner field.
    removed_ = new QCheckBox(QStringLiteral("Scoasa din evidenta cu P.V. nr."), this);
    removed_->setObjectName("PVOutC");
    pvOutNr_ = ui::MakeWholeField(this, "PVOutNr", 10);
    dataOut_ = ui::MakeDateField(this, "DataOut");
    grid->addWidget(removed_, row, 0);
    grid->addWidget(pvOutNr_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din"), this), row, 2);
    grid->addWidget(dataOut_, row, 3);
    ++row;
    dataInstr_ = ui::MakeDateField(this, "DataInstr");
    line(QStringLiteral("Data instrainarii"), dataInstr_, 1);
    actV_ = editableList(this, "ActV", {}, 60);
    line(QStringLiteral("Act de instrainare"), actV_);
    nrActV_ = upper(this, "NrActV", 40);
    line(QStringLiteral("numarul"), nrActV_);
    certRad_ = upper(this, "CertRad", 40);
    certRadD_ = ui::MakeDateField(this, "CertRadD");
    grid->addWidget(ui::MakeRightLabel(QStringLiteral("Certificat de radiere nr."), this), row, 0);
    grid->addWidget(certRad_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("din"), this), row, 2);
    grid->addWidget(certRadD_, row, 3);
    ++row;
    auto* owner = new QLabel(QStringLiteral("Noul proprietar"), this);
    grid->addWidget(owner, row++, 0, 1, 4);
    numeNou_ = upper(this, "NumeNou", 80);
    line(QStringLiteral("Nume si prenume"), numeNou_);
    judNou_ = editableList(this, "JudNou", core::Counties(), 24);
    line(QStringLiteral("Judet"), judNou_);
    locNou_ = upper(this, "LocNou", 40);
    line(QStringLiteral("Localitatea"), locNou_);
    adrNou_ = upper(this, "AdrNou", 80);
    line(QStringLiteral("Adresa"), adrNou_);
    outer->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    save_ = button(QStringLiteral("Memoreaza"), "Memoreaza", this);
    cancel_ = button(QStringLiteral("&Renunt"), "Renunt", this);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &TDetaliiAutoF::MemoreazaClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(removed_, &QCheckBox::toggled, this, &TDetaliiAutoF::removalToggled);
    // Enter walks the fields in this order; on `adrNou_`, the last one, it moves on to
    // "Memoreaza".
    new ui::EnterMovesOn({nrDos_, type_, marca_, combus_, anulF_, capacit_, tonaj_, serie_, serieM_, obs_, pvInNr_,
                          dataIn_, dataDob_, actD_, nrActD_, removed_, pvOutNr_, dataOut_, dataInstr_, actV_, nrActV_,
                          certRad_, certRadD_, numeNou_, judNou_, locNou_, adrNou_},
                         adrNou_, save_, this);
    // Called directly because no toggled signal fires at construction, so the removal fields start
    // disabled to match the unchecked box.
    removalToggled(false);
}

void TDetaliiAutoF::removalToggled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{pvOutNr_, dataOut_, dataInstr_, actV_, nrActV_, certRad_, certRadD_,
                                                      numeNou_, judNou_, locNou_, adrNou_})
        w->setEnabled(on);
}

void TDetaliiAutoF::setTitleLine(const QString& title) { title_->setText(title); }

void TDetaliiAutoF::setDeeds(const QStringList& acquisition, const QStringList& sale)
{
    actD_->clear();
    actD_->addItems(acquisition);
    actV_->clear();
    actV_->addItems(sale);
}

void TDetaliiAutoF::setInput(const VehicleInput& in)
{
    nrDos_->setText(in.nrDos);
    // The stored type is 1-based and the list is 0-based: type 1 selects the first entry, and type
    // 0 gives -1, which means no selection. input() adds 1 back, so no selection reads back as 0.
    type_->setCurrentIndex(in.type - 1);
    marca_->setEditText(in.marca);
    // An empty fuel gives no selection. A fuel name that is not in VehicleFuels() also gives -1
    // from indexOf, so no selection either.
    combus_->setCurrentIndex(in.combus.isEmpty() ? -1 : int(VehicleFuels().indexOf(in.combus)));
    anulF_->setText(in.anulF);
    capacit_->setText(in.capacit);
    tonaj_->setText(in.tonaj);
    serie_->setText(in.serie);
    serieM_->setText(in.serieM);
    obs_->setText(in.obs);
    pvInNr_->setText(in.pvInNr);
    dataIn_->setDate(in.dataIn);
    dataDob_->setDate(in.dataDob);
    actD_->setEditText(in.actD);
    nrActD_->setText(in.nrActD);
    removed_->setChecked(in.removed);
    // setChecked emits toggled only when the state changes, so this call keeps the fields in step
    // when the box already had that value.
    removalToggled(in.removed);
    pvOutNr_->setText(in.pvOutNr);
    dataOut_->setDate(in.dataOut);
    dataInstr_->setDate(in.dataInstr);
    actV_->setEditText(in.actV);
    nrActV_->setText(in.nrActV);
    certRad_->setText(in.certRad);
    certRadD_->setDate(in.certRadD);
    numeNou_->setText(in.numeNou);
    judNou_->setEditText(in.judNou);
    locNou_->setText(in.locNou);
    adrNou_->setText(in.adrNou);
    // Each opening of the form starts on the first field.
    nrDos_->setFocus();
}

VehicleInput TDetaliiAutoF::input() const
{
    VehicleInput in;
    in.nrDos = nrDos_->text();
    in.type = type_->currentIndex() + 1;
    in.marca = marca_->currentText();
    in.combus = combus_->currentIndex() < 0 ? QString() : combus_->currentText();
    in.anulF = anulF_->text();
    in.capacit = capacit_->text();
    in.tonaj = tonaj_->text();
    in.serie = serie_->text();
    in.serieM = serieM_->text();
    in.obs = obs_->text();
    in.pvInNr = pvInNr_->text();
    in.dataIn = dataIn_->date();
    in.dataDob = dataDob_->date();
    in.actD = actD_->currentText();
    in.nrActD = nrActD_->text();
    in.removed = removed_->isChecked();
    in.pvOutNr = pvOutNr_->text();
    in.dataOut = dataOut_->date();
    in.dataInstr = dataInstr_->date();
    in.actV = actV_->currentText();
    in.nrActV = nrActV_->text();
    in.certRad = certRad_->text();
    in.certRadD = certRadD_->date();
    in.numeNou = numeNou_->text();
    in.judNou = judNou_->currentText();
    in.locNou = locNou_->text();
    in.adrNou = adrNou_->text();
    return in;
}

QWidget* TDetaliiAutoF::field(VehicleField f) const
{
    switch (f) {
    case VehicleField::NrDos: return nrDos_;
    case VehicleField::TipAuto: return type_;
    case VehicleField::Marca: return marca_;
    case VehicleField::Combus: return combus_;
    case VehicleField::AnulF: return anulF_;
    case VehicleField::Capacit: return capacit_;
    case VehicleField::Tonaj: return tonaj_;
    case VehicleField::Serie: return serie_;
    case VehicleField::SerieM: return serieM_;
    case VehicleField::Obs: return obs_;
    case VehicleField::PVInNr: return pvInNr_;
    case VehicleField::DataIn: return dataIn_;
    case VehicleField::DataDob: return dataDob_;
    case VehicleField::ActDob: return actD_;
    case VehicleField::NrActD: return nrActD_;
    case VehicleField::PVOutNr: return pvOutNr_;
    case VehicleField::DataOut: return dataOut_;
    case VehicleField::DataInstr: return dataInstr_;
    case VehicleField::ActV: return actV_;
    case VehicleField::NrActV: return nrActV_;
    case VehicleField::CertRad: return certRad_;
    case VehicleField::CertRadD: return certRadD_;
    case VehicleField::NumeNou: return numeNou_;
    case VehicleField::JudNou: return judNou_;
    case VehicleField::LocNou: return locNou_;
    case VehicleField::AdrNou: return adrNou_;
    }
    // Reached only for a value outside the listed cases; the caller then shows the balloon with a
    // null widget.
    return nullptr;
}

void TDetaliiAutoF::MemoreazaClick()
{
    VehicleInput in = input();
    // Only the first problem is shown. `today_` must be set before the form runs, which
    // runVehicleDialog does.
    if (auto p = ValidateVehicle(in, today_)) {
        QWidget* w = field(p->field);
        if (w)
            w->setFocus();
        ui::ShowProblem(p->message, w);
        return;
    }
    // runVehicleDialog reads `accepted_` after an Accepted result, so the stored input is the one
    // that passed validation.
    accepted_ = in;
    accept();
}

// --- the list ---

TDetAutoF::TDetAutoF(core::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), vehicles_logic_(session),
      runDialog_([](QDialog& d) { return d.exec(); }), dialog_(std::make_unique<TDetaliiAutoF>(this))
{
    // The form in `dialog_` is created once in the initializer list and reused for every add and
    // modify.
    setObjectName("TDetAutoF");
    setWindowTitle(text::VehiclesCaption());
    resize(1000, 560);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::MakeHeadingBand(text::VehicleListTitle(), this));
    model_ = new ui::TextRowsModel(text::VehicleGridTitles(), {4, 7, 8}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("DetGrid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Column 3 gets a fixed width of 330 px.
    grid_->setColumnWidth(3, 330);
    outer->addWidget(grid_, 1);
    details_ = new QLabel(this);
    details_->setObjectName("Detalii");
    details_->setTextFormat(Qt::PlainText);
    outer->addWidget(details_);
    auto* buttons = new QHBoxLayout;
    add_ = button(text::AddVehicleButton(), "AddBut", this);
    modify_ = button(text::ModifyVehicleButton(), "ModBut", this);
    delete_ = button(text::DeleteVehicleButton(), "DelBut", this);
    entry_ = button(text::EntryReportButton(), "PVInBut", this);
    removal_ = button(text::RemovalReportButton(), "PVOutBut", this);
    for (QPushButton* b : {add_, modify_, delete_, entry_, removal_})
        buttons->addWidget(b);
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &TDetAutoF::AddClick);
    connect(modify_, &QPushButton::clicked, this, &TDetAutoF::ModifyClick);
    connect(delete_, &QPushButton::clicked, this, &TDetAutoF::DeleteClick);
    connect(entry_, &QPushButton::clicked, this, [this] { ReportClick(VehicleReport::Entry); });
    connect(removal_, &QPushButton::clicked, this, [this] { ReportClick(VehicleReport::Removal); });
    // Any change of the current row refreshes the button states and the details line.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDetAutoF::selectionChanged);
    // A double click acts as "Modifica" only when that button is enabled, so it follows the same
    // editable and non-empty rules.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (modify_->isEnabled())
            ModifyClick();
    });
}

TDetAutoF::~TDetAutoF() = default;

void TDetAutoF::Prepare(int64_t idgos, const QString& rol, bool editable)
{
    idgos_ = idgos;
    rol_ = rol;
    // Editing needs both the caller's permission and `vehicles_logic_`; either one alone gives a
    // read-only list.
    editable_ = editable && vehicles_logic_.editable();
    reload(std::nullopt);
}

void TDetAutoF::ShowVehicles(int64_t idgos, const QString& rol, bool editable)
{
    Prepare(idgos, rol, editable);
    runDialog_(*this);
}

// Rebuilds the model from the database and picks a row. For example, with 3 vehicles: a `select`
// id found at row 1 selects row 1; an id not found (or none) selects row 2 when `last` is set,
// else row 0; an empty list selects nothing. selectionChanged is called directly, so buttons and
// details match the new list even when the current row index does not change.
void TDetAutoF::reload(std::optional<int64_t> select, bool last)
{
    vehicles_ = vehicles_logic_.List(idgos_);
    std::vector<ui::TextRowsModel::Row> rows;
    for (const Vehicle& v : vehicles_)
        rows.push_back({v.iddeta,
                        {v.nrDos, DayText(v.dataIn), DayText(v.dataOut), v.tipAuto, QString::number(v.anulF), v.marca,
                         v.combus, QString::number(v.capacit), QString::number(v.tonaj), v.serie, v.serieM, v.obs}});
    model_->setRows(std::move(rows));
    int at = select ? model_->rowOf(*select) : -1;
    if (at < 0 && !vehicles_.empty())
        at = last ? int(vehicles_.size()) - 1 : 0;
    if (at >= 0)
        grid_->selectRow(at);
    selectionChanged();
}

const Vehicle* TDetAutoF::current() const
{
    // The grid row is used as an index into `vehicles_`; this works because reload builds the
    // model rows from `vehicles_` in the same order.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    return row >= 0 && row < int(vehicles_.size()) ? &vehicles_[size_t(row)] : nullptr;
}

void TDetAutoF::selectionChanged()
{
    const Vehicle* v = current();
    // Add needs only edit rights. Modify and delete also need a non-empty list. The entry report
    // needs only a non-empty list, and the removal report needs a current vehicle that has been
    // removed.
    add_->setEnabled(editable_);
    modify_->setEnabled(editable_ && !vehicles_.empty());
    delete_->setEnabled(editable_ && !vehicles_.empty());
    entry_->setEnabled(!vehicles_.empty());
    removal_->setEnabled(v && v->removed());
    if (!v) {
        details_->clear();
        return;
    }
    // Each multi-argument arg() fills the lowest-numbered placeholders still left, so `%1` takes
    // the entry number and the next call fills `%2`–`%5`.
    QString d = QStringLiteral("P.V. Luare in evidenta nr. %1 / %2   Data dobandirii: %3   Act dobandire: %4   Numar act: %5")
                    .arg(v->pvInNr)
                    .arg(DayText(v->dataIn), DayText(v->dataDob), v->actD, v->nrActD);
    if (v->removed())
        d += QStringLiteral("\nP.V. Scoatere din evidenta %1 / %2   Data instrainarii: %3   Act instrainare: %4   "
                            "Numar act: %5   Certificat de radiere nr. %6 din data %7\nNoul proprietar: %8   "
                            "Judet: %9   Localitate: %10   Adresa: %11")
                 .arg(QString::number(v->pvOutNr), DayText(v->dataOut), DayText(v->dataInstr), v->actV, v->nrActV,
                      v->certRad, DayText(v->certRadD), v->numeNou, v->judNou)
                 .arg(v->locNou, v->adrNou);
    details_->setText(d);
}

// The deed lists are read from the database each time the form opens: `false` gives the
// acquisition deeds and `true` the sale deeds. Returns false on cancel and leaves `out` unchanged.
bool TDetAutoF::runVehicleDialog(const QString& title, VehicleInput in, VehicleInput& out)
{
    storage::Database& db = session_.database();
    dialog_->setDeeds(VehicleDeeds(db, false), VehicleDeeds(db, true));
    dialog_->setToday(session_.today());
    dialog_->setTitleLine(title);
    dialog_->setInput(in);
    if (runDialog_(*dialog_) != QDialog::Accepted)
        return false;
    out = dialog_->accepted();
    return true;
}

void TDetAutoF::AddClick()
{
    if (!editable_)
        return;
    VehicleInput in;
    // A new vehicle starts from the defaults for today. After an add that returns Done, reload
    // selects the new row by its id.
    if (!runVehicleDialog(text::AddVehicleTitle(), DefaultVehicleInput(session_.today()), in))
        return;
    int64_t id = 0;
    VehicleProblem problem;
    if (vehicles_logic_.Add(idgos_, in, &problem, &id) == Vehicles::Outcome::Done)
        reload(id);
}

void TDetAutoF::ModifyClick()
{
    const Vehicle* v = current();
    if (!editable_ || !v)
        return;
    // The id is copied before the form runs because reload rebuilds `vehicles_`, the vector that
    // `v` points into.
    const int64_t id = v->iddeta;
    VehicleInput in;
    if (!runVehicleDialog(text::ModifyVehicleTitle(), InputFromVehicle(*v, session_.today()), in))
        return;
    vehicles_logic_.Modify(id, in);
    reload(id);
}

void TDetAutoF::DeleteClick()
{
    const Vehicle* v = current();
    if (!editable_ || !v)
        return;
    if (!ui::AskYes(text::DeleteVehicleTitle(), text::DeleteVehicleQuestion()))
        return;
    // The removal also receives the taxpayer's `rol_`. The deleted id is no longer in the list, so
    // reload with `last` set selects the last remaining row.
    vehicles_logic_.Remove(v->iddeta, rol_);
    reload(std::nullopt, true);
}

void TDetAutoF::ReportClick(VehicleReport kind)
{
    const Vehicle* v = current();
    if (!v)
        return;
    // The button is disabled while the report is built; selectionChanged then sets it again by the
    // usual rules.
    QPushButton* b = kind == VehicleReport::Entry ? entry_ : removal_;
    b->setEnabled(false);
    const QString path = MakeVehicleReport(session_, *v, kind);
    // An empty path means no document was made, so nothing is opened.
    if (!path.isEmpty())
        ui::interaction().openDocument(path);
    selectionChanged();
}

// --- the register window's button ---

VehicleRecordsButton::VehicleRecordsButton(TGospodarii& window, AssessmentBar& bar, core::Session& session)
    : QObject(&bar), window_(window), session_(session)
{
    button_ = new QPushButton(text::VehiclesRegisterButton(), &bar);
    button_->setObjectName("DetaliiAuto");
    button_->setAutoDefault(false);
    QHBoxLayout* row = bar.buttonRow();
    // The loop keeps the index of the last spacer in the row, so the button goes just before that
    // spacer, or at the end of a row with no spacer.
    int at = row->count();
    for (int i = 0; i < row->count(); ++i)
        if (row->itemAt(i)->spacerItem())
            at = i;
    row->insertWidget(at, button_);
    connect(button_, &QPushButton::clicked, this, &VehicleRecordsButton::Click);
}

VehicleRecordsButton::~VehicleRecordsButton() = default;

TDetAutoF& VehicleRecordsButton::list()
{
    // The list is created on the first click, parented to the register window, and reused on later
    // clicks.
    if (!list_)
        list_ = std::make_unique<TDetAutoF>(session_, &window_);
    return *list_;
}

void VehicleRecordsButton::Click()
{
    const Taxpayer* t = window_.selected();
    if (!t)
        return;
    // With no selected taxpayer nothing opens. A cashier user gets a read-only list.
    list().ShowVehicles(t->idgos, t->rol, !session_.user().isCashier());
}

} // namespace lirma::reg
