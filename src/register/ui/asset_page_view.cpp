/*
 * Builds the widgets of one asset page: a gradient title band, a scrollable body whose layout
 * depends on the page, and a hidden panel with the cancel and save buttons. Every builder creates
 * its line edits through makeField and names each one after a page field. The constructor then
 * gathers them by object name into fields_, in the order of the page definition, and throws
 * std::logic_error when a defined field was not laid out. values, setValues and field(int) all
 * index fields_, so callers depend on that definition order. The panel's visibility is the
 * pending-changes state, and edits emit edited only while the page is writable.
 */
#include "register/ui/asset_page_view.h"

#include "core/admin_fields.h"
#include "platform/ui/gradient_panel.h"
#include "register/register_texts.h"
#include "platform/ui/number_field.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>

namespace lirma::reg {

namespace {

// Texts of the page layouts, used only here.
const char kYardsTitle[] = "Curti cu constructii  - suprafata in mp";
const char kOtherUsesTitle[] = "Alte categorii de folosinta - suprafata in ha";
const char kForestSecondLine[] = "cu vegetatie forestiera";
const char kBucati[] = "Bucati";
const char kOver3000[] = "peste 3000 cmc: Capacit.(cmc)";
const char kCapacitatea[] = "CAPACITATEA (cmc)";
const char kCapCil[] = "Cap.cilindrica-cmc";
const char kMasa[] = "Masa";
const char kCarsTitle[] = "Autoturisme, motociclete, tricicluri, cvadricicluri";
const char kOtherUpTo12[] = "Alte vehicule pana la 12 t, autoturisme de teren din productie interna";
const char kTractors[] = "Tractoare inmatriculate";
const char kBuses[] = "Autobuze, autocare, microbuze";
const char kTrailers[] = "Remorci, semiremorci si rulote";
const char kUpTo4800[] = "Vehicule cu capacitatea cilindrica pana la 4800 cmc";
const char kOver4800[] = "Vehicule cu capacitatea cilindrica peste 4800 cmc";
const char kUnknownCapacity[] = "Vehicule cu capacitatea cilindrica neevidentiata";
const char kCapCilUnreg[] = "Cap. cilindrica (cmc)";
const char kNumarBucati[] = "Numar de bucati";
const char kCantitate[] = "Cantitate";
const char kArrearsSubtitle[] = "Valoare totala restante, majorari si solduri la initializarea programului";
const char kRestanta[] = "Restanta";
const char kMajorari[] = "Majorari";
const char kPlus[] = "Plus";
const char kRestanteTaxe[] = "Restante taxe";
const char kTdw[] = "tdw";

// Plain-text format stops characters in the texts from being read as markup; vertical centring is
// always added to the requested alignment.
QLabel* label(const QString& text, QWidget* parent, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A bold label centred horizontally, used for every column heading.
QLabel* head(const QString& text, QWidget* parent) { return label(text, parent, true, Qt::AlignHCenter); }

// The texts above are byte strings and are converted as Latin-1.
QString L(const char* s) { return QString::fromLatin1(s); }

} // namespace

AssetPageView::AssetPageView(AssetPage page, QWidget* parent) : QWidget(parent), page_(page)
{
    const PageDef& d = def();
    // The page name names this widget; the title band below takes the same name with a suffix.
    setObjectName(d.name);

    auto* band = new ui::GradientPanel(QColor(255, 255, 255), QColor(70, 110, 160), Qt::Horizontal, this);
    band->setObjectName(d.name + QStringLiteral("Title"));
    band->setFixedHeight(34);
    auto* title = label(d.caption, band, true);
    QFont f = title->font();
    // The title uses 1.2 times the font's default point size.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(10, 0, 10, 0);
    bandLayout->addWidget(title);

    // The body must exist before the lookup below, which searches only the body's children.
    QWidget* body = buildBody();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);

    // The fields in the page's order, whatever order the layout made them in.
    std::map<QString, QLineEdit*> byName;
    // findChildren searches recursively, so fields inside group boxes are found too; if two edits
    // shared a name, only the later one in the list would be kept.
    for (QLineEdit* e : body->findChildren<QLineEdit*>())
        byName[e->objectName()] = e;
    // Each field the definition lists takes its edit in definition order. An edit whose name the
    // definition does not list stays on screen but is never read by values or filled by setValues.
    for (const PageField& pf : d.fields) {
        auto it = byName.find(pf.field);
        if (it == byName.end())
            throw std::logic_error("page " + d.name.toStdString() + " lays out no field " + pf.field.toStdString());
        fields_.push_back(it->second);
    }

    panel_ = new QFrame(this);
    panel_->setObjectName(d.panel);
    // panel_ is typed QWidget but was just created as a QFrame, so the cast holds.
    auto* frame = static_cast<QFrame*>(panel_);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, QColor(255, 244, 200));
    frame->setPalette(pal);
    cancel_ = new QPushButton(text::CancelChanges(), panel_);
    cancel_->setObjectName(QStringLiteral("Anuleaza"));
    save_ = new QPushButton(text::SaveChanges(), panel_);
    save_->setObjectName(QStringLiteral("Memoreaza"));
    // Each button is made 16 pixels wider than its size hint.
    for (QPushButton* b : {cancel_, save_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(b->sizeHint().width() + 16);
    }
    auto* panelLayout = new QHBoxLayout(panel_);
    panelLayout->setContentsMargins(8, 4, 8, 4);
    panelLayout->addStretch(1);
    panelLayout->addWidget(cancel_);
    panelLayout->addWidget(save_);
    // The panel stays hidden until setPendingChanges(true); hasPendingChanges reads this flag
    // back.
    panel_->hide();
    // The buttons only forward their clicks as signals; cancelling or saving is left to whoever
    // connects them.
    connect(cancel_, &QPushButton::clicked, this, &AssetPageView::cancelRequested);
    connect(save_, &QPushButton::clicked, this, &AssetPageView::saveRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(band);
    // Only the scroll area takes extra height, so the band and the panel keep their natural
    // height.
    layout->addWidget(scroll, 1);
    layout->addWidget(panel_);
}

QLineEdit* AssetPageView::makeField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Digits, a sign and a point get in; whether the value fits its column is checked on saving.
    ui::MakeNumberField(e, ui::NumberFormat{13, 8, true});
    // An edit holds at most 14 characters and is as wide as a ten-character sample plus 14 pixels;
    // longer text scrolls inside it.
    e->setMaxLength(14);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("99999.9999")) + 14);
    // textEdited fires only when the user types, not on setText, so setValues never emits edited;
    // the read-only check keeps a read-only page from reporting edits.
    connect(e, &QLineEdit::textEdited, this, [this] {
        if (!readOnly_)
            emit edited();
    });
    return e;
}

QWidget* AssetPageView::buildBody()
{
    // Pag8 and Pag9 share the axle builder and differ only in its flag. A page value not listed
    // here gets an empty widget, and the constructor then throws if its definition names any
    // field.
    switch (page_) {
    case AssetPage::Pag1:
        return buildLandOutside();
    case AssetPage::Pag4:
        return buildLandInside();
    case AssetPage::Pag5:
        return buildVehicles();
    case AssetPage::Pag6:
        return buildUnregistered();
    case AssetPage::Pag7:
        return buildOtherTaxes();
    case AssetPage::Pag8:
        return buildAxleRows(false);
    case AssetPage::Pag9:
        return buildAxleRows(true);
    case AssetPage::Pag10:
        return buildWater();
    case AssetPage::Pag11:
        return buildArrears();
    }
    return new QWidget;
}

QWidget* AssetPageView::buildLandOutside()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    // Five empty headings, one per zone column; setColumnHeadings fills them later.
    for (int c = 0; c < 5; ++c) {
        QLabel* h = head(QString(), w);
        h->setObjectName(QStringLiteral("ZoneHead%1").arg(c + 1));
        headings_.push_back(h);
        g->addWidget(h, 0, c + 1);
    }
    const QStringList labels = OutsideLandLabels();
    // Rows 1 to 11 each take a label from OutsideLandLabels, which therefore needs eleven entries,
    // plus five fields; the row 7 label gets a second line.
    for (int n = 1; n <= 11; ++n) {
        QString text = labels[n - 1];
        if (n == 7)
            text += QLatin1Char('\n') + L(kForestSecondLine);
        QLabel* l = label(text, w);
        l->setObjectName(QStringLiteral("C1L%1Lab").arg(n));
        g->addWidget(l, n, 0);
        for (int x = 0; x < 5; ++x)
            g->addWidget(makeField(QStringLiteral("EC%1Z%2").arg(n).arg(QChar(u'A' + x)), w), n, x + 1);
    }
    // The empty column 6 and row 12 take the spare space, which keeps the grid at the top left.
    g->setColumnStretch(6, 1);
    g->setRowStretch(12, 1);
    return w;
}

QWidget* AssetPageView::buildLandInside()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* yards = new QGroupBox(L(kYardsTitle), w);
    auto* gy = new QGridLayout(yards);
    auto* uses = new QGroupBox(L(kOtherUsesTitle), w);
    auto* gu = new QGridLayout(uses);
    // Both boxes get a first-column spacer as wide as the yards label, plus six headings, so their
    // field columns line up. headings_ ends up with the six yards headings followed by the six
    // uses headings, twelve in all.
    for (QGridLayout* g : {gy, gu}) {
        // Each heading belongs to the group box whose grid holds it.
        QWidget* owner = g == gy ? static_cast<QWidget*>(yards) : uses;
        g->addItem(new QSpacerItem(fontMetrics().horizontalAdvance(QStringLiteral("Curti cu constructii")), 0), 0, 0);
        for (int c = 0; c < 6; ++c) {
            QLabel* h = head(QString(), owner);
            h->setObjectName(QStringLiteral("%1Head%2").arg(g == gy ? "Yards" : "Uses").arg(c + 1));
            headings_.push_back(h);
            g->addWidget(h, 0, c + 1);
        }
        g->setColumnStretch(7, 1);
    }
    gy->addWidget(label(QStringLiteral("Curti cu constructii"), yards), 1, 0);
    // The single yards row holds the fields ICCA to ICCF.
    for (int c = 0; c < 6; ++c)
        gy->addWidget(makeField(QStringLiteral("ICC%1").arg(QChar(u'A' + c)), yards), 1, c + 1);
    const QStringList labels = InsideLandLabels();
    // Eight rows of other uses, named by row and then column: row 2, column 3 is IA23.
    // InsideLandLabels needs eight entries.
    for (int r = 1; r <= 8; ++r) {
        QLabel* l = label(labels[r - 1], uses);
        l->setObjectName(QStringLiteral("IntraLab%1").arg(r));
        gu->addWidget(l, r, 0);
        for (int c = 1; c <= 6; ++c)
            gu->addWidget(makeField(QStringLiteral("IA%1%2").arg(r).arg(c), uses), r, c);
    }
    v->addWidget(yards);
    v->addWidget(uses);
    v->addStretch(1);
    return w;
}

QWidget* AssetPageView::buildVehicles()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);

    // Cars by cylinder capacity.
    auto* cars = new QGroupBox(L(kCarsTitle), w);
    auto* gc = new QGridLayout(cars);
    gc->setVerticalSpacing(3);
    gc->addWidget(head(L(kBucati), cars), 0, 1);
    const QStringList bands = VehicleBandTexts();
    QStringList bandFields;
    // The i-th band text pairs with the i-th name built here: AUTO23 down to AUTO18, then AUTO1 to
    // AUTO9. So the first band is AUTO23 and the seventh is AUTO1.
    for (int k = 23; k >= 18; --k)
        bandFields << QStringLiteral("AUTO%1").arg(k);
    for (int k = 1; k <= 9; ++k)
        bandFields << QStringLiteral("AUTO%1").arg(k);
    for (int i = 0; i < bands.size(); ++i) {
        QLabel* l = label(bands[i], cars);
        QFont mono = l->font();
        mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
        mono.setStyleHint(QFont::Monospace);
        l->setFont(mono); // the bands keep their leading spaces aligned
        gc->addWidget(l, i + 1, 0);
        gc->addWidget(makeField(bandFields[i], cars), i + 1, 1);
    }
    auto* left = new QVBoxLayout;
    left->addWidget(cars);
    left->addStretch(1);

    // Numbered rows of one or two fields under their headings.
    auto numbered = [&](QGroupBox* box, const QStringList& heads, const QStringList& prefixes, int count,
                        QGridLayout* g, int firstRow) {
        for (int c = 0; c < heads.size(); ++c)
            g->addWidget(head(heads[c], box), firstRow, c + 1);
        for (int k = 1; k <= count; ++k) {
            g->addWidget(label(QStringLiteral("%1.").arg(k), box, false, Qt::AlignRight), firstRow + k, 0);
            for (int c = 0; c < prefixes.size(); ++c)
                g->addWidget(makeField(prefixes[c] + QString::number(k), box), firstRow + k, c + 1);
        }
        g->setColumnStretch(int(prefixes.size()) + 1, 1);
    };

    // Other vehicles up to 12 t and the cars over 3000 cmc.
    auto* other = new QGroupBox(w);
    auto* gt = new QGridLayout(other);
    gt->setVerticalSpacing(3);
    auto* otherTitle = label(L(kOtherUpTo12), other);
    otherTitle->setWordWrap(true);
    gt->addWidget(otherTitle, 0, 0, 1, 2);
    // The wrapped title fills row 0 across two columns, so the heading goes in row 1 and ALTEA1 to
    // ALTEA12 fill rows 2 to 13.
    numbered(other, {L(kCapacitatea)}, {QStringLiteral("ALTEA")}, 12, gt, 1);
    auto* over = new QGroupBox(L(kOver3000), w);
    auto* go = new QGridLayout(over);
    go->setVerticalSpacing(3);
    // With no headings, row 0 stays empty and P30001 to P30004 fill rows 1 to 4.
    numbered(over, {}, {QStringLiteral("P3000")}, 4, go, 0);
    // Both middle boxes share a fixed width measured on the over-3000 title plus 24 pixels, so the
    // other-vehicles title wraps inside that width.
    const int middleWidth = fontMetrics().horizontalAdvance(L(kOver3000)) + 24;
    other->setFixedWidth(middleWidth);
    over->setFixedWidth(middleWidth);
    auto* middle = new QVBoxLayout;
    middle->addWidget(other);
    middle->addWidget(over);
    middle->addStretch(1);

    // Tractors, buses and trailers.
    auto* right = new QVBoxLayout;
    // Each box has a capacity column and a count column over four rows; for tractors the first row
    // holds TRACCAP1 and TRACBUC1.
    auto pairs = [&](const char* title, const char* capPrefix, const char* countPrefix) {
        auto* box = new QGroupBox(L(title), w);
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(3);
        numbered(box, {L(kCapCil), L(kBucati)}, {QString::fromLatin1(capPrefix), QString::fromLatin1(countPrefix)}, 4,
                 g, 0);
        right->addWidget(box);
    };
    pairs(kTractors, "TRACCAP", "TRACBUC");
    pairs(kBuses, "ATBCAP", "ATBCANT");
    auto* trailers = new QGroupBox(L(kTrailers), w);
    auto* gr = new QGridLayout(trailers);
    gr->setVerticalSpacing(3);
    gr->addWidget(head(L(kMasa), trailers), 0, 0);
    gr->addWidget(head(L(kBucati), trailers), 0, 1);
    const QStringList masses = TrailerMassTexts();
    // The four trailer rows use AUTO14 to AUTO17, and TrailerMassTexts gives their four labels.
    for (int k = 1; k <= 4; ++k) {
        gr->addWidget(label(masses[k - 1], trailers), k, 0);
        gr->addWidget(makeField(QStringLiteral("AUTO%1").arg(13 + k), trailers), k, 1);
    }
    right->addWidget(trailers);
    right->addStretch(1);

    h->addLayout(left);
    h->addLayout(middle);
    h->addLayout(right);
    // The trailing stretch keeps the three columns packed at the left.
    h->addStretch(1);
    return w;
}

QWidget* AssetPageView::buildUnregistered()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    // Each box is one row: the column label, then the fields VN<from> to VN<to>. For 6 to 10, VN6
    // sits in column 1, VN10 in column 5, and column 6 stretches.
    auto group = [&](const char* title, const char* column, int from, int to) {
        auto* box = new QGroupBox(L(title), w);
        auto* g = new QGridLayout(box);
        g->addWidget(label(L(column), box), 0, 0);
        for (int k = from; k <= to; ++k)
            g->addWidget(makeField(QStringLiteral("VN%1").arg(k), box), 0, k - from + 1);
        g->setColumnStretch(to - from + 2, 1);
        v->addWidget(box);
    };
    group(kUpTo4800, kCapCilUnreg, 1, 5);
    group(kOver4800, kCapCilUnreg, 6, 10);
    group(kUnknownCapacity, kNumarBucati, 11, 11);
    v->addStretch(1);
    return w;
}

QWidget* AssetPageView::buildOtherTaxes()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(head(L(kCantitate), w), 0, 1);
    const QStringList labels = OtherTaxLabels();
    // Six rows, Alte1 to Alte6, under one quantity heading; OtherTaxLabels needs six entries.
    for (int k = 1; k <= 6; ++k) {
        QLabel* l = label(labels[k - 1], w);
        l->setObjectName(QStringLiteral("AlteLab%1").arg(k));
        g->addWidget(l, k, 0);
        g->addWidget(makeField(QStringLiteral("Alte%1").arg(k), w), k, 1);
    }
    // The label column is at least twelve M-widths wide.
    g->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    g->setColumnStretch(2, 1);
    g->setRowStretch(7, 1);
    return w;
}

QWidget* AssetPageView::buildAxleRows(bool combinations)
{
    // The rows and their texts come from the admin page definition, so its row count sets how many
    // field pairs are made.
    const core::AdminPageDef& admin =
        core::AdminPageOf(combinations ? core::AdminPage::RoadTrains : core::AdminPage::HeavyVehicles);
    const QString prefix = combinations ? QStringLiteral("GC") : QStringLiteral("G");
    const int rows = int(admin.rowLabels.size());
    // Long lists go in two blocks side by side.
    const int blocks = rows > 16 ? 2 : 1;
    // Rows per block are rounded up: 21 rows give two blocks of 11, and the second block holds
    // rows 12 to 21. Zero rows give one empty block.
    const int perBlock = (rows + blocks - 1) / blocks;
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    for (int b = 0; b < blocks; ++b) {
        auto* g = new QGridLayout;
        g->setVerticalSpacing(3);
        auto* corner = label(admin.cornerHead, w, true);
        corner->setWordWrap(true);
        g->addWidget(corner, 0, 0);
        for (int c = 0; c < 2; ++c) {
            // QStringList::value gives an empty heading when the definition has fewer than two
            // column heads.
            auto* hd = head(admin.columnHeads.value(c), w);
            hd->setWordWrap(true);
            g->addWidget(hd, 0, c + 1);
        }
        // Each block restarts at grid row 1; std::min stops the last block at the final row.
        for (int r = b * perBlock; r < std::min(rows, (b + 1) * perBlock); ++r) {
            const int row = r - b * perBlock + 1;
            g->addWidget(label(admin.rowLabels[r], w), row, 0);
            // Field names are the prefix, the one-based row and A or B, so the third road-train
            // row gives GC3A and GC3B.
            g->addWidget(makeField(QStringLiteral("%1%2A").arg(prefix).arg(r + 1), w), row, 1);
            g->addWidget(makeField(QStringLiteral("%1%2B").arg(prefix).arg(r + 1), w), row, 2);
        }
        // Stretching the row after a full block keeps a shorter last block aligned to the top.
        g->setRowStretch(perBlock + 1, 1);
        h->addLayout(g);
        if (b + 1 < blocks)
            h->addSpacing(24);
    }
    h->addStretch(1);
    return w;
}

QWidget* AssetPageView::buildWater()
{
    const core::AdminPageDef& admin = core::AdminPageOf(core::AdminPage::WaterVehicles);
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setVerticalSpacing(3);
    g->addWidget(head(L(kBucati), w), 0, 1);
    int row = 1;
    // Thirteen inputs are read from the water-vehicles definition, which must hold at least that
    // many.
    for (int n = 1; n <= 13; ++n) {
        const core::AdminInput& in = admin.inputs[size_t(n - 1)];
        // A heading takes a row of its own, spanning three columns, before its input, so the grid
        // row runs ahead of n.
        if (!in.heading.isEmpty())
            g->addWidget(label(in.heading, w, true), row++, 0, 1, 3);
        QLabel* l = label(in.label, w);
        l->setWordWrap(true);
        g->addWidget(l, row, 0);
        g->addWidget(makeField(QStringLiteral("APA%1").arg(n), w), row, 1);
        // Only the tenth input shows the tdw unit, in column 2.
        if (n == 10)
            g->addWidget(label(L(kTdw), w), row, 2);
        ++row;
    }
    g->setColumnStretch(0, 1);
    g->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("tdw")) + 8);
    g->setRowStretch(row, 1);
    auto* outer = new QWidget;
    auto* h = new QHBoxLayout(outer);
    // The form is capped at 52 M-widths and wrapped with a stretch so it stays at the left.
    w->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 52);
    h->addWidget(w);
    h->addStretch(1);
    return outer;
}

QWidget* AssetPageView::buildArrears()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setVerticalSpacing(4);
    auto* sub = label(L(kArrearsSubtitle), w, true);
    // The subtitle sits in row 0 across four columns and the headings in row 1.
    g->addWidget(sub, 0, 0, 1, 4);
    g->addWidget(head(L(kRestanta), w), 1, 1);
    g->addWidget(head(L(kMajorari), w), 1, 2);
    g->addWidget(head(L(kPlus), w), 1, 3);
    const QStringList labels = ArrearsLabels();
    // Rows 2 to 5 hold arrears, penalties and balance; for k = 1 the fields are NumericEdit12,
    // Pen12 and Sold1.
    for (int k = 1; k <= 4; ++k) {
        g->addWidget(label(labels[k - 1], w), k + 1, 0);
        g->addWidget(makeField(QStringLiteral("NumericEdit%1").arg(11 + k), w), k + 1, 1);
        g->addWidget(makeField(QStringLiteral("Pen%1").arg(11 + k), w), k + 1, 2);
        g->addWidget(makeField(QStringLiteral("Sold%1").arg(k), w), k + 1, 3);
    }
    // Row 6 is a 10-pixel gap before the tax-arrears heading in row 7.
    g->addItem(new QSpacerItem(0, 10), 6, 0);
    g->addWidget(label(L(kRestanteTaxe), w, true), 7, 0);
    // Seven rows, 8 to 14, with one field each. k = 17 takes labels[4] and row 8, and k = 23 takes
    // labels[10] and row 14, so ArrearsLabels needs eleven entries.
    for (int k = 17; k <= 23; ++k) {
        g->addWidget(label(labels[k - 17 + 4], w), k - 17 + 8, 0);
        g->addWidget(makeField(QStringLiteral("NumericEdit%1").arg(k), w), k - 17 + 8, 1);
    }
    g->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    g->setColumnStretch(4, 1);
    g->setRowStretch(16, 1);
    return w;
}

QStringList AssetPageView::values() const
{
    QStringList out;
    for (QLineEdit* e : fields_)
        out.push_back(e->text());
    return out;
}

void AssetPageView::setValues(const QStringList& values)
{
    // Missing values show as 0 and surplus ones are ignored. setText does not fire textEdited, so
    // no edited signal results.
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(values.value(int(i), QStringLiteral("0")));
}

void AssetPageView::setReadOnly(bool readOnly)
{
    // The flag also silences the edited signal wired up in makeField.
    readOnly_ = readOnly;
    for (QLineEdit* e : fields_)
        e->setReadOnly(readOnly);
}

QLineEdit* AssetPageView::field(const QString& name) const
{
    // fields_ is in definition order, so the definition's index is also the index here; an unknown
    // name gives -1 and then nullptr.
    const int i = def().fieldIndex(name);
    return i >= 0 ? fields_[size_t(i)] : nullptr;
}

void AssetPageView::setColumnHeadings(const QStringList& headings)
{
    // The intra-muros page shows its six headings above both blocks.
    for (size_t i = 0; i < headings_.size(); ++i)
        headings_[i]->setText(headings.value(int(i % size_t(std::max<qsizetype>(1, headings.size())))));
}

QStringList AssetPageView::columnHeadings() const
{
    QStringList out;
    for (QLabel* l : headings_)
        out.push_back(l->text());
    return out;
}

// isHidden reflects only an explicit hide or show, so the answer stays correct while the page
// itself is off screen.
bool AssetPageView::hasPendingChanges() const { return !panel_->isHidden(); }

void AssetPageView::setPendingChanges(bool pending) { panel_->setVisible(pending); }

} // namespace lirma::reg
