/*
 * Asks for one taxpayer in two steps: a village list taken from Gospodar, then an editable holder
 * list refilled from that village. prepare stores the database, clears the earlier choice, and
 * fills the villages with signals blocked before refilling the holders once. acceptClicked looks
 * up the typed holder and keeps the dialog open until one is found.
 */
#include "cashregister/ui/talegerolf.h"

#include "cashregister/selection_texts.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace lirma::cashregister {

TAlegeROLF::TAlegeROLF(QWidget* parent)
    : SelectionDialog("TAlegeROLF", QString(), seltext::AlegeROLFHeading(), seltext::AmAles(), parent)
{
    village_ = makeList("Localitatea");
    holder_ = makeList("Titular");
    holder_->setMinimumWidth(340);
    // Typing part of a name finds the holder in a long village.
    holder_->setEditable(true);
    holder_->setInsertPolicy(QComboBox::NoInsert);
    holder_->completer()->setFilterMode(Qt::MatchContains);
    holder_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    auto* form = new QFormLayout;
    form->addRow(seltext::Village(), village_);
    form->addRow(seltext::HolderRol(), holder_);
    finish(form, {village_, holder_});
    // Every change of village empties the holder text and refills the holders, so a name typed for
    // another village is dropped.
    connect(village_, &QComboBox::currentIndexChanged, this, [this] { refillHolders(); });
}

void TAlegeROLF::refillHolders()
{
    holder_->clear();
    if (db_ && !village_->currentText().isEmpty())
        holder_->addItems(TaxpayerEntries(*db_, village_->currentText()));
    holder_->setCurrentIndex(-1);
    holder_->setEditText(QString());
}

void TAlegeROLF::prepare(storage::Database& db, const QString& caption)
{
    db_ = &db;
    chosen_.reset();
    setWindowTitle(caption);
    // Blocked so that filling the villages does not trigger a refill on each change; refillHolders
    // is called directly after.
    const QSignalBlocker block(village_);
    FillList(village_, FillDistinct(db, QStringLiteral("Gospodar"), QStringLiteral("SATUL")));
    refillHolders();
    adjustSize();
    village_->setFocus();
}

bool TAlegeROLF::Ask(storage::Database& db, const QString& caption)
{
    prepare(db, caption);
    return run();
}

void TAlegeROLF::acceptClicked()
{
    const QString village = village_->currentText();
    // Trimmed, so a holder made only of spaces counts as empty.
    const QString holder = holder_->currentText().trimmed();
    if (village.isEmpty())
        return refuse(seltext::NoVillage(), village_);
    if (holder.isEmpty())
        return refuse(seltext::NoHolder(), holder_);
    // Left empty when the lookup fails, so chosen() holds nothing after a refusal.
    chosen_ = db_ ? FindTaxpayer(*db_, village, holder) : std::nullopt;
    if (!chosen_)
        return refuse(seltext::HolderNotFound(), holder_);
    accept();
}

TAlegeROLF& AlegeROLFDialog()
{
    // Never destroyed: the application may be gone at exit.
    static auto* dialog = new TAlegeROLF();
    return *dialog;
}

} // namespace lirma::cashregister
