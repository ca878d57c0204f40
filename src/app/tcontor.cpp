/*
 * Shows a modal, frameless, always-on-top progress window for long operations. It has a bold text
 * line, a bar running from 0 to a settable maximum, and an optional stop button. The button's
 * click only sets a flag, which the running loop must poll through StopRequested. begin resets the
 * bar and the flag, and only when the window is hidden does it disable the active window, centre
 * itself and show. Step advances by one and End hides the window and gives the disabled window
 * back. Each of them hands the event loop a turn, so the window repaints and a stop click is
 * delivered while the caller's loop still holds the thread.
 */
#include "app/tcontor.h"

#include "platform/ui/gradient_panel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace lirma::app {

namespace {
// Runs the pending events once, which is what lets paints and the stop button's click happen in
// the middle of a caller's busy loop.
void giveLoopATurn() { QCoreApplication::processEvents(); }
} // namespace

QString TContor::stopCaption() { return QStringLiteral("Opreste"); }

TContor::TContor(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("TContor");
    setWindowTitle(QStringLiteral("Contor"));
    // Modal while shown: the rest is blocked anyway, and "Opreste" must stay usable even when the
    // operation was started from a modal window.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(331, 80);

    background_ = new lirma::ui::GradientPanel(Qt::white, QColor(0, 100, 0), Qt::Vertical, this);
    background_->setGeometry(rect());

    descr_ = new QLabel(this);
    descr_->setObjectName("Descr");
    descr_->setTextFormat(Qt::PlainText);
    QFont bold = descr_->font();
    bold.setBold(true);
    descr_->setFont(bold);
    descr_->setGeometry(10, 6, 311, 20);

    bar_ = new QProgressBar(this);
    bar_->setObjectName("Bar");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setGeometry(10, 28, 311, 18);

    stop_ = new QPushButton(stopCaption(), this);
    stop_->setObjectName("Opreste");
    stop_->setGeometry(128, 51, 75, 24);
    stop_->setVisible(false);
    // The click does not interrupt anything: the operation must check StopRequested between steps
    // and end itself, and begin clears the flag for the next run.
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

void TContor::setText(const QString& text) { descr_->setText(text); }

QString TContor::text() const { return descr_->text(); }

void TContor::setMaximum(int maximum)
{
    // The clamped position is taken before the maximum changes, so the bar ends with a value
    // inside the new range. Example: at 70, setMaximum(50) leaves maximum 50 and position 50;
    // setMaximum(-5) leaves 0 and 0.
    const int position = std::min(bar_->value(), std::max(0, maximum));
    bar_->setMaximum(std::max(0, maximum));
    bar_->setValue(position);
}

int TContor::maximum() const { return bar_->maximum(); }

// Keeps the position inside 0..maximum: with maximum 100, setPosition(150) gives 100 and
// setPosition(-3) gives 0.
void TContor::setPosition(int position) { bar_->setValue(std::clamp(position, 0, bar_->maximum())); }

int TContor::position() const { return bar_->value(); }

void TContor::begin(bool stoppable)
{
    bar_->setValue(0);
    giveLoopATurn();
    stop_->setVisible(stoppable);
    stopRequested_ = false;
    if (isVisible())
        return; // a nested Begin only resets; the first one's window stays remembered

    // The window that was active is remembered so End can re-enable it; the QPointer becomes null
    // if that window is deleted meanwhile.
    remembered_ = QApplication::activeWindow();
    // The progress window never disables itself, which would leave End nothing to restore.
    if (remembered_ == this)
        remembered_ = nullptr;
    if (remembered_) {
        remembered_->setEnabled(false);
        remembered_->setCursor(Qt::WaitCursor);
    }
    // Centres on the screen of the remembered window, or on the primary screen when there is none.
    QScreen* screen = remembered_ ? remembered_->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    giveLoopATurn();
}

void TContor::Step()
{
    // Once the bar is full, further Step calls change nothing and skip the event-loop turn.
    if (bar_->value() >= bar_->maximum())
        return;
    bar_->setValue(bar_->value() + 1);
    giveLoopATurn();
}

void TContor::End()
{
    // An End without a shown window does nothing, so an extra End after a nested Begin is
    // harmless.
    if (!isVisible())
        return;
    hide();
    giveLoopATurn();
    if (remembered_) {
        remembered_->setEnabled(true);
        remembered_->unsetCursor();
        if (remembered_->isVisible()) {
            remembered_->activateWindow();
            remembered_->setFocus();
        }
    }
    giveLoopATurn();
    // Cleared so the next first begin looks up the active window afresh.
    remembered_ = nullptr;
}

} // namespace lirma::app
