/*
 * Builds and runs the confirmation dialog of an operation: the document row (kind, series, number,
 * date), the payer box, a ten-column grid of lines, the total and the buttons. Load copies a
 * ConfirmationInput into the dialog and sorts its lines by DENUM, then GRUPA. ReceiptLinesModel
 * reads those lines through a pointer into input_.lines, so the changes made by ModificariClick
 * and CoduriClick appear after refresh(). OpereazaClick turns the fields into a PaymentRequest and
 * hands it, with the allocation and lines, to the storer. It accepts on Stored, rejects on
 * Changed, and on Refused points at the refused field or line. Confirm is Load followed by the
 * dialog runner, which is exec() unless replaced.
 */
#include "collections/ui/tchitantaf.h"

#include "collections/receipt_print.h"

#include "platform/ui/form_parts.h"
#include "collections/collections_texts.h"
#include "collections/counter_texts.h"
#include "platform/base/text.h"
#include "platform/ui/enter_moves.h"
#include "platform/interaction/interaction.h"
#include "platform/ui/date_field.h"
#include "platform/ui/text_field.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lirma::collections {

namespace {
// The digit count the Nr field is made with by ui::MakeWholeField.
constexpr int kNumberDigits = 10;
} // namespace

// The lines of the dialog, in the order DENUM, GRUPA; read-only.
class ReceiptLinesModel : public QAbstractTableModel {
public:
    explicit ReceiptLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Keeps only the pointer, so the vector must stay alive and in place while the model uses it;
    // TChitantaF passes &input_.lines. The reset lets the view pick up a vector of a different
    // size.
    void setLines(const std::vector<ReceiptLine>* lines)
    {
        beginResetModel();
        lines_ = lines;
        endResetModel();
    }
    // The lines were changed in place (split or codes), so a full reset makes the view read every
    // cell again.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: child indexes have no rows, and there are no rows at all before setLines.
        return parent.isValid() || !lines_ ? 0 : int(lines_->size());
    }
    // Ten columns, matching the ten cases of data() and the ten titles.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 10; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !lines_)
            return {};
        const ReceiptLine& l = (*lines_)[size_t(index.row())];
        const int c = index.column();
        // The three text columns (group, document, code) align left; the seven amount columns
        // align right.
        if (role == Qt::TextAlignmentRole)
            return c < 3 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && c == 9) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role != Qt::DisplayRole)
            return {};
        // Column 0 shows GRUPA, even though the rows are ordered by DENUM first.
        switch (c) {
        case 0:
            return l.GRUPA;
        case 1:
            return l.DOCJUS;
        case 2:
            return l.CODCLAS;
        case 3:
            return QString::number(l.RESTANTA);
        case 4:
            return QString::number(l.MAJOREST);
        case 5:
            return QString::number(l.DEPOZIT);
        case 6:
            return QString::number(l.CURENT);
        case 7:
            return QString::number(l.MAJOR);
        case 8:
            return QString::number(l.REDUCERE);
        case 9:
            return QString::number(l.TOTAL);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Built once, on the first call; "Majorari" titles both the increases on arrears (column
        // 4) and the current ones (column 7).
        static const QStringList titles{countertext::DenumireaCreantei(),
                                        countertext::DocJus(),
                                        countertext::CodClasificare(),
                                        countertext::Ramasita(),
                                        countertext::Majorari(),
                                        countertext::Sold(),
                                        countertext::Curent(),
                                        countertext::Majorari(),
                                        countertext::Reduc(),
                                        countertext::TotalColumn()};
        // A section outside 0..9 gets an empty QVariant.
        return section >= 0 && section < titles.size() ? titles[section] : QVariant();
    }

private:
    // Not owned; stays null until setLines.
    const std::vector<ReceiptLine>* lines_ = nullptr;
};

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a focused button does not become the dialog's default and take Enter.
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    return b;
}

QLabel* value(QWidget* parent, const char* name)
{
    // A bold label named for lookup by object name, used for read-only values.
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TChitantaF::TChitantaF(QWidget* parent) : QDialog(parent), modificare_(std::make_unique<TFModificare>(this))
{
    setObjectName("TChitantaF");
    setWindowTitle(texts::OperationTitle());
    setModal(true);

    seria_ = value(this, "Seria");
    nr_ = ui::MakeWholeField(this, "Nr", kNumberDigits);
    // Wide enough for eleven zeros, plus 16 pixels of frame.
    nr_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    kind_ = new QComboBox(this);
    kind_->setObjectName("KindBox");
    kind_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Nota contabila")) + 40);
    date_ = ui::MakeDateField(this, "DinData");
    // Load blocks this signal while it refills the box, so KindChanged runs only on a change made
    // by the user.
    connect(kind_, &QComboBox::currentIndexChanged, this, &TChitantaF::KindChanged);

    auto* doc = new QHBoxLayout;
    doc->addWidget(kind_);
    doc->addSpacing(12);
    doc->addWidget(new QLabel(countertext::Seria(), this));
    doc->addWidget(seria_);
    doc->addSpacing(12);
    doc->addWidget(new QLabel(countertext::Nr(), this));
    doc->addWidget(nr_);
    doc->addSpacing(12);
    doc->addWidget(new QLabel(countertext::DinDataDoc(), this));
    doc->addWidget(date_);
    doc->addStretch(1);

    auto* box = new QGroupBox(countertext::PayerBox(), this);
    holder_ = value(box, "Titular");
    village_ = value(box, "Localitatea");
    street_ = value(box, "Strada");
    address_ = value(box, "Adresa");
    rol_ = value(box, "Rol");
    cnp_ = value(box, "Cnp");
    payer_ = new QLineEdit(box);
    payer_->setObjectName("Platitor");
    ui::MakeTextField(payer_, kPayerWidth);
    payer_->setMinimumWidth(fontMetrics().averageCharWidth() * 42);
    auto* g = new QGridLayout(box);
    auto right = [box](const QString& t) {
        auto* l = new QLabel(t, box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    g->addWidget(right(countertext::Titular()), 0, 0);
    g->addWidget(holder_, 0, 1, 1, 3);
    g->addWidget(right(countertext::Localitatea()), 1, 0);
    g->addWidget(village_, 1, 1);
    g->addWidget(right(countertext::NrUnicRol()), 1, 2);
    g->addWidget(rol_, 1, 3);
    g->addWidget(right(countertext::Strada()), 2, 0);
    g->addWidget(street_, 2, 1);
    g->addWidget(right(countertext::Adresa()), 2, 2);
    g->addWidget(address_, 2, 3);
    g->addWidget(right(countertext::CnpCuiDoc()), 3, 0);
    g->addWidget(cnp_, 3, 1);
    g->addWidget(right(countertext::CinePlateste()), 4, 0);
    g->addWidget(payer_, 4, 1, 1, 3);
    // Only the two value columns grow; the caption columns keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    model_ = new ReceiptLinesModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Lines");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const int ch = fontMetrics().averageCharWidth();
    const int amountWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 20;
    // At least 30 average characters, widened to the longest yearly group name plus 16. With a
    // 7-pixel character that is 210, and a group name 250 pixels wide gives 266.
    int nameWidth = ch * 30;
    for (const QString& g : YearlyTaxGroups())
        nameWidth = std::max(nameWidth, fontMetrics().horizontalAdvance(g) + 16);
    grid_->setColumnWidth(0, nameWidth);
    QFont titleFont = grid_->horizontalHeader()->font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    int width = nameWidth;
    // Column 1 needs at least 12 characters and column 2 at least 16; the amounts need room for
    // "-0000000" plus 20. Each column is then widened to its bold title plus 20. With ch = 7,
    // column 1 starts at 84, and a 100-pixel title makes it 120. The sum, plus 24, becomes the
    // grid's minimum width.
    for (int c = 1; c < 10; ++c) {
        const int least = c == 1 ? ch * 12 : c == 2 ? ch * 16 : amountWidth;
        const int w = std::max(
            least,
            titleMetrics.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 20);
        grid_->setColumnWidth(c, w);
        width += w;
    }
    grid_->setMinimumWidth(width + 24);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { ModificariClick(i.row()); });

    total_ = value(this, "Total");
    QFont big = total_->font();
    big.setPointSize(big.pointSize() + 4);
    total_->setFont(big);

    linesWarning_ = new QLabel(this);
    linesWarning_->setObjectName(QStringLiteral("LinesWarning"));
    linesWarning_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    linesWarning_->setWordWrap(true);

    opereaza_ = button(countertext::Opereaza(), "Opereaza", this);
    modificari_ = button(countertext::DetaliiModificari(), "Modificari", this);
    coduri_ = button(countertext::CoduriClasificare(), "Coduri", this);
    renunt_ = button(countertext::Renunt(), "Renunt", this);
    connect(opereaza_, &QPushButton::clicked, this, &TChitantaF::OpereazaClick);
    connect(modificari_, &QPushButton::clicked, this, [this] {
        const QModelIndex i = grid_->currentIndex();
        // No current cell means the first row; an empty grid passes -1, which ModificationRefusal
        // receives before any indexing.
        ModificariClick(i.isValid() ? i.row() : (model_->rowCount() > 0 ? 0 : -1));
    });
    connect(coduri_, &QPushButton::clicked, this, &TChitantaF::CoduriClick);
    connect(renunt_, &QPushButton::clicked, this, &QDialog::reject);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(linesWarning_, 1);
    totalRow->addWidget(new QLabel(countertext::Total(), this));
    totalRow->addWidget(total_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(modificari_);
    buttons->addWidget(coduri_);
    buttons->addStretch(1);
    buttons->addWidget(renunt_);
    buttons->addWidget(opereaza_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(doc);
    layout->addWidget(box);
    layout->addWidget(grid_, 1);
    layout->addLayout(totalRow);
    layout->addLayout(buttons);

    new ui::EnterMovesOn({kind_, nr_, date_, payer_}, payer_, opereaza_, this);
    // Runs the dialog modally; setDialogRunner replaces this, for example in tests.
    runDialog_ = [](QDialog& d) { return d.exec(); };
}

TChitantaF::~TChitantaF() = default;

void TChitantaF::setCodeSources(std::function<bool()> openCodes, std::function<QHash<QString, QString>()> codes)
{
    openCodes_ = std::move(openCodes);
    codes_ = std::move(codes);
    // The codes button is enabled only when a code opener was given.
    coduri_->setEnabled(bool(openCodes_));
}

void TChitantaF::setUser(const QString& user, const QString& badge)
{
    user_ = user;
    badge_ = badge;
}

void TChitantaF::Load(ConfirmationInput input)
{
    input_ = std::move(input);
    // A new input drops the answer to any earlier "&OPEREAZA".
    result_.reset();
    // The grid and the numbering follow DENUM, GRUPA.
    std::stable_sort(input_.lines.begin(), input_.lines.end(), [](const ReceiptLine& a, const ReceiptLine& b) {
        if (a.DENUM != b.DENUM)
            return a.DENUM < b.DENUM;
        return a.GRUPA < b.GRUPA;
    });
    // The pointer stays valid until the next Load reassigns input_, and that Load calls setLines
    // again.
    model_->setLines(&input_.lines);

    const Taxpayer& t = input_.taxpayer;
    total_->setText(QString::number(input_.allocation.value));
    linesWarning_->setText(TooManyLinesWarning(PrintedLineCount(input_.lines)));
    holder_->setText(t.numep);
    village_->setText(t.satul);
    rol_->setText(t.rol);
    cnp_->setText(t.cnp);
    street_->setText(t.strada);
    address_->setText(t.adresa);
    payer_->setText(input_.payer);
    date_->setDate(input_.date);

    // The blocker keeps clear() and addItem() from calling KindChanged; the number and its
    // read-only state are set explicitly below instead.
    const QSignalBlocker block(kind_);
    kind_->clear();
    for (DocumentKind k : OfferedDocumentKinds(input_.allocation.kind))
        kind_->addItem(DocumentKindName(k), int(k));
    kind_->setCurrentIndex(0);
    // For a receipt, the series and the counter's number are shown and the number is locked. For
    // any other kind, the series shows "-" and the number is left empty to be typed. The payer is
    // locked only for a compensation note.
    const bool receipt = input_.allocation.kind == OperationKind::Receipt;
    seria_->setText(receipt ? input_.series : QStringLiteral("-"));
    nr_->setText(receipt ? QString::number(input_.receiptNumber) : QString());
    nr_->setReadOnly(receipt);
    payer_->setReadOnly(input_.allocation.kind == OperationKind::CompensationNote);
    if (model_->rowCount() > 0)
        grid_->selectRow(0);
}

bool TChitantaF::Confirm(ConfirmationInput input)
{
    Load(std::move(input));
    payer_->setFocus();
    // accept() is called only on the Stored outcome, so true means the operation was stored.
    return runDialog_(*this) == QDialog::Accepted;
}

void TChitantaF::KindChanged()
{
    // Choosing a receipt puts the counter's number back and locks it. Choosing another kind only
    // unlocks the field, so a receipt numbered 125 switched to another kind leaves 125 there,
    // editable.
    const bool receipt = kind_->currentData().toInt() == int(DocumentKind::Receipt);
    if (receipt)
        nr_->setText(QString::number(input_.receiptNumber));
    nr_->setReadOnly(receipt);
}

PaymentRequest TChitantaF::request() const
{
    PaymentRequest r;
    r.documentDate = date_->date();
    r.document = DocumentKind(kind_->currentData().toInt());
    // A receipt's number comes from the counter, so 0 is sent; other documents send the typed
    // whole number.
    r.typedNumber = r.document == DocumentKind::Receipt ? 0 : ui::WholeOf(nr_->text());
    r.payer = payer_->text();
    r.user = user_;
    r.badge = badge_;
    return r;
}

void TChitantaF::OpereazaClick()
{
    // Without a storer the button does nothing.
    if (!store_)
        return;
    const PaymentRequest r = request();
    payer_->setText(base::CleanSpaces(r.payer));
    ui::Progress& progress = ui::interaction().progress();
    // Only receipts show the progress window, under the duplicate-check text; it is ended on both
    // the throwing path and the normal path.
    const bool checking = r.document == DocumentKind::Receipt;
    if (checking) {
        progress.setText(countertext::CheckingDuplicates());
        progress.Begin();
    }
    result_.reset();
    PaymentResult res;
    try {
        res = store_(r, input_.allocation, input_.lines);
    } catch (const std::exception& e) {
        if (checking)
            progress.End();
        ui::ShowMessage(texts::StoreTitle(), countertext::StoreFailed(QString::fromLocal8Bit(e.what())), ui::BtnOk,
                        ui::KindEroare);
        return;
    }
    if (checking)
        progress.End();
    result_ = res;
    switch (res.outcome) {
    case PaymentOutcome::Stored:
        accept();
        return;
    case PaymentOutcome::Changed:
        ui::ShowMessage(res.title, res.message, ui::BtnOk, ui::KindEroare);
        reject();
        return;
    case PaymentOutcome::Refused:
        break;
    }
    // A refusal focuses the field or line it names and shows the problem beside it. For a line,
    // the first row whose GRUPA equals refusedGroup is selected. If no row matches, or no entry is
    // named, a message box is shown instead.
    switch (res.refusedEntry) {
    case RefusedEntry::Number:
        nr_->setFocus();
        ui::ShowProblem(res.message, nr_);
        return;
    case RefusedEntry::Payer:
        payer_->setFocus();
        ui::ShowProblem(res.message, payer_);
        return;
    case RefusedEntry::Date:
        date_->setFocus();
        ui::ShowProblem(res.message, date_);
        return;
    case RefusedEntry::Line:
        for (size_t i = 0; i < input_.lines.size(); ++i)
            if (input_.lines[i].GRUPA == res.refusedGroup) {
                grid_->selectRow(int(i));
                grid_->setFocus();
                ui::ShowProblem(res.message, grid_);
                return;
            }
        break;
    case RefusedEntry::None:
        break;
    }
    ui::ShowMessage(res.title, res.message, ui::BtnOk, ui::KindEroare);
}

void TChitantaF::ModificariClick(int row)
{
    // The refusal check comes before the indexing below; it is the only guard against a row of -1.
    if (const auto refusal = ModificationRefusal(input_.lines, row, input_.allocation)) {
        ui::ShowMessage(countertext::ModificationTitle(), *refusal, ui::BtnOk, ui::KindAtentie);
        return;
    }
    const ReceiptLine& line = input_.lines[size_t(row)];
    LineParts parts = PartsOf(line);
    // Cancelling the split window leaves the lines and the allocation untouched.
    if (!modificare_->Edit(line.GRUPA, line.TOTAL, parts))
        return;
    // Changes both the line and the allocation's groups, then redraws and keeps the same row
    // selected.
    ApplyModification(input_.lines, row, parts, input_.allocation);
    model_->refresh();
    grid_->selectRow(row);
}

void TChitantaF::CoduriClick()
{
    if (!openCodes_)
        return;
    // The opener's true/false answer is ignored; the codes are read again every time.
    openCodes_();
    if (!codes_)
        return;
    const QHash<QString, QString> codes = codes_();
    // A group missing from the map gets an empty code, because QHash::value returns a default
    // QString.
    for (ReceiptLine& l : input_.lines)
        l.CODCLAS = codes.value(l.GRUPA);
    model_->refresh();
}

} // namespace lirma::collections
