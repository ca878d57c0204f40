// The pages of the administrator window: the tax pages from their tables, the general page, villages.
#include "app/tform4_parts.h"

namespace lirma::app {

namespace t = core::admintext;
using core::AdminInput;
using core::AdminPage;
using core::AdminPageDef;
using core::InputKind;
using namespace tform4_parts;

// --- building the pages ---

QWidget* TForm4::makeInput(const AdminInput& in, QWidget* parent)
{
    // Builds one input widget for an AdminInput according to its kind: a line edit for text or
    // numbers, a combo box for lists, or a check box that carries its own label. The widget gets
    // in.name as its object name and the hint as its tool tip before it is handed to
    // binding_.bind; the caller then places it in a layout.
    QWidget* w = nullptr;
    switch (in.kind) {
    case InputKind::Text:
    case InputKind::Number: {
        auto* edit = new QLineEdit(parent);
        if (in.kind == InputKind::Number) {
            // Number fields share the fixed width kNumberWidth so that cells in a table page line
            // up under their heads. Text fields instead get a minimum of sixteen widths of the
            // letter W.
            ui::MakeNumberField(edit, ui::NumberFormat{12, 6, false});
            edit->setFixedWidth(kNumberWidth);
        } else {
            edit->setValidator(new ui::TextValidator(false, edit));
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
        }
        w = edit;
        break;
    }
    case InputKind::List: {
        auto* combo = new QComboBox(parent);
        // The list named by core::admin_names::JudetulLab is given 200 pixels; every other list
        // starts at 56.
        combo->setMinimumWidth(in.name == QLatin1String(core::admin_names::JudetulLab) ? 200 : 56);
        w = combo;
        break;
    }
    case InputKind::Check: {
        auto* box = new QCheckBox(in.label, parent);
        w = box;
        // The inflation boxes need a rate first.
        if (in.setting == &db::keys::RATAINFPF || in.setting == &db::keys::RATAINFPFN ||
            in.setting == &db::keys::RATAINFPJ) {
            // The name is copied because in is a reference and the click comes later. clicked
            // fires only on a user click, not on setChecked, so loading values does not call
            // AllowInflationCheck.
            const QString name = in.name;
            connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
                // Only ticking the box asks admin_ to allow it; unticking calls nothing.
                if (on)
                    admin_->AllowInflationCheck(name);
            });
        }
        break;
    }
    }
    w->setObjectName(in.name);
    if (!in.hint.isEmpty())
        w->setToolTip(in.hint);
    binding_.bind(w);
    return w;
}

// Wraps a page body in the common frame. The frame holds a title band, a bold subtitle only when
// def.subtitle is set, and the body inside a frameless scroll area that takes all spare height.
// The optional tools row sits fixed below. The returned page has no parent, and the scroll area
// takes ownership of the body.
QWidget* TForm4::titled(const AdminPageDef& def, QWidget* body, QWidget* tools)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(MakeTitleBand(def.title, page, nullptr, 13));
    if (!def.subtitle.isEmpty()) {
        auto* sub = boldLabel(def.subtitle, page);
        sub->setContentsMargins(6, 2, 0, 2);
        v->addWidget(sub);
    }
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);
    if (tools)
        v->addWidget(tools);
    return page;
}

// Lays out a tax page from its definition in up to two parts. The first is a matrix of unlabelled
// inputs under column heads, shown only when def.columnHeads is set. The second is blocks of
// labelled lines. Unlabelled inputs are built only inside the matrix, so a page without column
// heads gets no widget for them. The order vector lists inputs in the order Enter visits them:
// matrix cells in definition order, then lines block by block.
QWidget* TForm4::buildTaxPage(const AdminPageDef& def)
{
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    std::vector<QWidget*> order;

    const bool matrix = !def.columnHeads.isEmpty();
    if (matrix) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(3);
        // Row 0 holds the corner head and the column heads in columns 1..n, and column 0 holds the
        // row labels in rows 1..m.
        grid->addWidget(boldLabel(def.cornerHead, body), 0, 0);
        for (int c = 0; c < def.columnHeads.size(); ++c) {
            auto* head = boldLabel(def.columnHeads[c], body);
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 0, c + 1);
        }
        for (int r = 0; r < def.rowLabels.size(); ++r)
            grid->addWidget(new QLabel(def.rowLabels[r], body), r + 1, 0);
        for (const AdminInput& in : def.inputs)
            if (in.label.isEmpty()) {
                QWidget* w = makeInput(in, body);
                // An input's row is shifted down by one past the heads, but its column is used as
                // is, so column 1 is the first head's column. For example, row 0, column 2 lands
                // at cell (1, 2) under the second head.
                grid->addWidget(w, in.row + 1, in.column, Qt::AlignCenter);
                order.push_back(w);
            }
        grid->setColumnStretch(int(def.columnHeads.size()) + 1, 1);
        v->addLayout(grid);
        v->addSpacing(8);
    }

    // Lines: label, input, suffix, in blocks side by side (`column`), headings above their lines.
    std::vector<const AdminInput*> lineInputs;
    for (const AdminInput& in : def.inputs)
        if (!in.label.isEmpty())
            lineInputs.push_back(&in);
    // Sorted by block (column) and then by row. The sort is stable, so inputs with equal column
    // and row keep their definition order.
    std::stable_sort(lineInputs.begin(), lineInputs.end(), [](const AdminInput* a, const AdminInput* b) {
        return a->column != b->column ? a->column < b->column : a->row < b->row;
    });
    if (!lineInputs.empty()) {
        auto* blocks = new QHBoxLayout;
        blocks->setSpacing(32);
        std::map<int, std::pair<QGridLayout*, int>> grids; // block -> layout, next row
        for (const AdminInput* in : lineInputs) {
            // grids[in->column] creates an empty entry the first time a block is seen. Because the
            // inputs are sorted, blocks are added left to right in ascending column order.
            auto& [lines, row] = grids[in->column];
            if (!lines) {
                lines = new QGridLayout;
                lines->setHorizontalSpacing(8);
                lines->setVerticalSpacing(4);
                // Each block sits in its own vertical layout with a stretch under it, so a short
                // block stays at the top instead of spreading its lines over a taller neighbour's
                // height.
                auto* holder = new QVBoxLayout;
                holder->addLayout(lines);
                holder->addStretch(1);
                blocks->addLayout(holder);
            }
            if (!in->heading.isEmpty()) {
                QLabel* heading = boldLabel(in->heading, body);
                heading->setWordWrap(true);
                // A heading takes a row of its own across the label, input and suffix columns, and
                // the counter moves past it before the input's line.
                lines->addWidget(heading, row++, 0, 1, 3);
            }
            QWidget* w = makeInput(*in, body);
            if (in->kind == InputKind::Check) {
                // A check box carries its label itself, so it spans all three columns.
                lines->addWidget(w, row, 0, 1, 3);
            } else {
                auto* label = new QLabel(in->label, body);
                // Only the long captions wrap, so the short ones keep one line.
                label->setWordWrap(in->label.size() > 48);
                if (label->wordWrap())
                    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(in->label) / 2 + 16);
                label->setBuddy(w);
                lines->addWidget(label, row, 0);
                lines->addWidget(w, row, 1);
                if (!in->suffix.isEmpty())
                    lines->addWidget(new QLabel(in->suffix, body), row, 2);
            }
            ++row;
            order.push_back(w);
        }
        blocks->addStretch(1);
        v->addLayout(blocks);
    }
    v->addStretch(1);
    new ui::EnterMovesOn(order, nullptr, nullptr, body);

    // Tools under the page: explanations of the land pages, import and unlocking of the levels.
    QWidget* tools = nullptr;
    // A tools row is built only when some input has a level or can be imported. The explanations
    // button lives inside that row, so a land page with neither shows no explanations.
    bool hasLevels = false, importable = false;
    for (const AdminInput& in : def.inputs) {
        hasLevels = hasLevels || in.level;
        importable = importable || in.importable();
    }
    if (hasLevels || importable) {
        tools = new QWidget;
        auto* h = new QHBoxLayout(tools);
        h->setContentsMargins(6, 4, 6, 4);
        if (def.page == AdminPage::Extravilan || def.page == AdminPage::Intravilan) {
            auto* explain = new QPushButton(t::Explanations(), tools);
            explain->setObjectName("Explicatii");
            // Buttons under the page are not auto-default, so none of them becomes a default
            // button that Enter could press while focus walks the inputs.
            explain->setAutoDefault(false);
            connect(explain, &QPushButton::clicked, this,
                    [] { ui::ShowMessage(t::Explanations(), t::ExplanationsText(), ui::BtnOk, ui::KindInformatie); });
            h->addWidget(explain);
        }
        h->addStretch(1);
        if (importable) {
            auto* import = new QPushButton(t::ImportButton(), tools);
            import->setObjectName("Preia");
            import->setToolTip(t::ImportHint());
            import->setAutoDefault(false);
            connect(import, &QPushButton::clicked, this, &TForm4::ImportClick);
            h->addWidget(import);
        }
        if (hasLevels) {
            auto* unlock = new QPushButton(t::UnlockButton(), tools);
            unlock->setObjectName("Deblocheaza");
            unlock->setAutoDefault(false);
            // The page is copied into the lambda so UnlockClick knows which page to unlock. The
            // button is also kept in unlock_ under that page so it can be reached later.
            const AdminPage page = def.page;
            connect(unlock, &QPushButton::clicked, this, [this, page] { UnlockClick(page); });
            h->addWidget(unlock);
            unlock_[def.page] = unlock;
        }
    }
    return titled(def, body, tools);
}

// Builds the general page in a two-column grid. On the left are a form of the column-0 inputs and
// the users table with its buttons. On the right are the check boxes, the classification codes
// button and the inflation box. The three path rows run across the bottom.
QWidget* TForm4::buildGeneralPage()
{
    const AdminPageDef& def = core::AdminPageOf(AdminPage::General);
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setHorizontalSpacing(16);
    std::vector<QWidget*> order;

    // Left: the unit's data, then the users.
    auto* data = new QFormLayout;
    data->setVerticalSpacing(4);
    data->setHorizontalSpacing(10);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    QWidget* rateInput = nullptr;
    // Inputs are split by kind and column: check boxes go to the right, column-0 inputs go to the
    // form, and any other input becomes rateInput, with a later one replacing an earlier one.
    // Check boxes are left out of order, so Enter skips them.
    for (const AdminInput& in : def.inputs) {
        if (in.kind == InputKind::Check) {
            right->addWidget(makeInput(in, body));
        } else if (in.column == 0) {
            QWidget* w = makeInput(in, body);
            data->addRow(in.label, w);
            order.push_back(w);
        } else {
            rateInput = makeInput(in, body);
        }
    }
    auto* left = new QVBoxLayout;
    left->addLayout(data);

    auto* usersBox = new QGroupBox(t::UsersGroup(), body);
    auto* usersLayout = new QHBoxLayout(usersBox);
    usersModel_ = new QStandardItemModel(0, 5, this);
    usersModel_->setHorizontalHeaderLabels(
        {t::UserHeadName(), t::UserHeadRank(), t::UserHeadLegit(), t::UserHeadSeries(), t::UserHeadNumber()});
    usersView_ = makeGrid(usersModel_, "Utilizatori", usersBox);
    // Every column fits its contents except the name column, which takes the rest; with the
    // horizontal scroll bar off, the table never scrolls sideways.
    usersView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    usersView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    usersView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usersLayout->addWidget(usersView_, 1);
    auto* userButtons = new QVBoxLayout;
    const std::vector<std::pair<QString, void (TForm4::*)()>> userOps = {
        {t::AddUserButton(), &TForm4::AddUserClick},
        {t::ModifyUserButton(), &TForm4::ModifyUserClick},
        {t::DeleteUserButton(), &TForm4::DeleteUserClick},
    };
    // Each button's object name is its caption, and its click calls the paired member slot on this
    // form.
    for (const auto& [caption, slot] : userOps) {
        auto* b = new QPushButton(caption, usersBox);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        userButtons->addWidget(b);
    }
    userButtons->addStretch(1);
    usersLayout->addLayout(userButtons);
    left->addWidget(usersBox, 1);

    // Right: options, classification codes, the inflation.
    auto* codes = new QPushButton(t::ClassificationCodes(), body);
    codes->setObjectName("CoduriClasificare");
    codes->setAutoDefault(false);
    // The button is enabled only when context_ supplies openClassificationCodes. The lambda checks
    // again, so an empty callback is never called.
    codes->setEnabled(bool(context_.openClassificationCodes));
    connect(codes, &QPushButton::clicked, this, [this] {
        if (context_.openClassificationCodes)
            context_.openClassificationCodes();
    });
    right->addSpacing(6);
    right->addWidget(codes, 0, Qt::AlignLeft);

    auto* inflation = new QGroupBox(body);
    auto* inf = new QGridLayout(inflation);
    inf->setVerticalSpacing(2);
    inf->addWidget(boldLabel(t::InflationHistoryLabel(), inflation), 0, 0, 1, 3);
    int k = 0;
    // Each year takes a grid row under the heading at row 0, with labels named Anul<k> and Inf<k>
    // by position. With three years they fill rows 1 to 3 and k ends at 3, so the rate row below
    // goes to row 4.
    for (const core::InflationYear& y : core::InflationHistory()) {
        auto* year = new QLabel(QString::number(y.year) + QStringLiteral(" = "), inflation);
        year->setObjectName(QStringLiteral("Anul%1").arg(k));
        auto* rate = new QLabel(y.rate, inflation);
        rate->setObjectName(QStringLiteral("Inf%1").arg(k));
        rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        inf->addWidget(year, k + 1, 0, Qt::AlignRight);
        inf->addWidget(rate, k + 1, 1);
        inf->addWidget(new QLabel(QStringLiteral("% "), inflation), k + 1, 2);
        ++k;
    }
    inf->setColumnStretch(3, 1);
    // The rate row takes its caption and suffix from the definition found by the RataInfE name and
    // places rateInput from the loop above between them; rateInput comes last in the Enter order.
    const AdminInput* rateDef = values_.input(QString::fromLatin1(core::admin_names::RataInfE));
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(rateDef->label, inflation));
    rateRow->addSpacing(6);
    rateRow->addWidget(rateInput);
    rateRow->addWidget(new QLabel(rateDef->suffix, inflation));
    rateRow->addStretch(1);
    inf->addLayout(rateRow, k + 1, 0, 1, 4);
    order.push_back(rateInput);
    right->addSpacing(6);
    right->addWidget(inflation);
    right->addStretch(1);

    // Bottom: the three paths, each with its two buttons.
    auto* pathsBox = new QGroupBox(body);
    auto* pg = new QGridLayout(pathsBox);
    pg->setVerticalSpacing(3);
    // Each path row holds a pointer to one of the form's label members, so the loop can store the
    // label it creates into serverLabel_, backupLabel_ or raLabel_.
    struct PathRow {
        QString caption;
        QLabel** label;
        const char* name;
        QString chooseHint;
        void (TForm4::*choose)();
        QString offHint;
        void (TForm4::*off)();
    };
    const std::vector<PathRow> rows = {
        {t::ServerPathLabel(), &serverLabel_, "CaleServer", t::ServerChooseHint(), &TForm4::ServerChooseClick,
         t::ServerOffHint(), &TForm4::ServerOffClick},
        {t::BackupPathLabel(), &backupLabel_, "CaleSalvari", t::BackupChooseHint(), &TForm4::BackupChooseClick,
         t::BackupOffHint(), &TForm4::BackupOffClick},
        {t::RaPathLabel(), &raLabel_, "CaleRA", t::RaChooseHint(), &TForm4::RaChooseClick, t::RaOffHint(),
         &TForm4::RaOffClick},
    };
    int r = 0;
    for (const PathRow& p : rows) {
        pg->addWidget(boldLabel(p.caption, pathsBox), r, 0);
        // A path label starts with the NoPath text and is framed; it can be selected with the
        // mouse but not edited.
        auto* label = new QLabel(t::NoPath(), pathsBox);
        label->setObjectName(QString::fromLatin1(p.name));
        label->setFrameShape(QFrame::StyledPanel);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        *p.label = label;
        pg->addWidget(label, r, 1);
        auto* choose = new QToolButton(pathsBox);
        choose->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("Modifica"));
        choose->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        choose->setToolTip(p.chooseHint);
        connect(choose, &QToolButton::clicked, this, p.choose);
        auto* off = new QToolButton(pathsBox);
        off->setObjectName(QString::fromLatin1(p.name) + QStringLiteral("Sterge"));
        off->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        off->setToolTip(p.offHint);
        connect(off, &QToolButton::clicked, this, p.off);
        pg->addWidget(choose, r, 2);
        pg->addWidget(off, r, 3);
        ++r;
    }
    pg->setColumnStretch(1, 1);

    // The left column takes the spare width while the right keeps its natural size. Row 0 takes
    // the spare height, so the paths box keeps its own height at the bottom.
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(pathsBox, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    grid->setRowStretch(0, 1);
    new ui::EnterMovesOn(order, nullptr, nullptr, body);
    return titled(def, body, nullptr);
}

// Builds the villages page. The zones table sits on the left with three times the stretch of the
// side column. The side column holds a form with every input of the Zones definition and the add,
// modify and delete buttons.
QWidget* TForm4::buildZonesPage()
{
    const AdminPageDef& def = core::AdminPageOf(AdminPage::Zones);
    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);

    // The model belongs to the form and starts empty; the locality column stretches while the zone
    // and rank columns fit their contents.
    zonesModel_ = new QStandardItemModel(0, 3, this);
    zonesModel_->setHorizontalHeaderLabels({t::ZonesHeadLocality(), t::ZonesHeadZone(), t::ZonesHeadRank()});
    zonesView_ = makeGrid(zonesModel_, "Zone", body);
    zonesView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    zonesView_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    zonesView_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    h->addWidget(zonesView_, 3);

    auto* side = new QVBoxLayout;
    auto* defaults = new QFormLayout;
    std::vector<QWidget*> order;
    for (const AdminInput& in : def.inputs) {
        QWidget* w = makeInput(in, body);
        defaults->addRow(in.label, w);
        order.push_back(w);
    }
    side->addLayout(defaults);
    side->addSpacing(12);
    const std::vector<std::pair<QString, void (TForm4::*)()>> ops = {
        {t::AddVillageButton(), &TForm4::AddZoneClick},
        {t::ModifyVillageButton(), &TForm4::ModifyZoneClick},
        {t::DeleteVillageButton(), &TForm4::DeleteZoneClick},
    };
    for (const auto& [caption, slot] : ops) {
        auto* b = new QPushButton(caption, body);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        side->addWidget(b);
    }
    side->addStretch(1);
    h->addLayout(side, 1);
    new ui::EnterMovesOn(order, nullptr, nullptr, body);
    return titled(def, body, nullptr);
}

} // namespace lirma::app
