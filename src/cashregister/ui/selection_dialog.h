// What every selection dialog of the lists shares: a heading band, Enter moving from field to field
// (the last one presses the accepting button), Esc and "&Renunt" answering false, a refused check shown
// as a balloon on its field with the dialog left open, and a replaceable modal run so that tests drive
// the dialog without waiting on it.
#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class QVBoxLayout;

namespace lirma::cashregister {

class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    // Replaces the modal run (tests); the runner returns the dialog's result.
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // The session's day and fiscal year, set by the caller before the dialog is asked. The first time,
    // the date fields get the day proposed (today, within the fiscal year); later they keep what the
    // user left in them unless the dialog puts the day in again when it opens.
    void setToday(const QDate& today, int fiscalYear);

    QLabel* heading() const { return heading_; }
    QPushButton* AcceptButton() const { return accept_; }
    QPushButton* Renunt() const { return renunt_; }

protected:
    SelectionDialog(const char* objectName, const QString& caption, const QString& heading,
                    const QString& acceptCaption, QWidget* parent);

    // Lays out the body between the heading and the buttons, and makes Enter follow `fields`.
    void finish(QLayout* body, const std::vector<QWidget*>& fields);
    // The modal run: true when the dialog was accepted.
    bool run();
    // A refused check: the balloon on the field, which takes the focus; the dialog stays open.
    void refuse(const QString& text, QWidget* field);
    // Called by the accepting button; accepts when the checks pass.
    virtual void acceptClicked() = 0;

    // The day set by setToday (the fiscal year's last day before one was set), and the day a date field
    // proposes: that day within the fiscal year.
    QDate today() const { return today_.isValid() ? today_ : proposedDay(); }
    QDate proposedDay() const;
    int fiscalYear() const { return fiscalYear_; }

    // Field makers.
    QDateEdit* makeDate(const char* name);
    QComboBox* makeList(const char* name);
    // A right-aligned number field of up to `digits` digits before an optional fraction.
    QLineEdit* makeNumber(const char* name, int digits, bool fraction);

private:
    QLabel* heading_;
    QPushButton* accept_;
    QPushButton* renunt_;
    DialogRunner runDialog_;
    std::vector<QDateEdit*> dates_;
    QDate today_;
    int fiscalYear_;
};

// Refills a list with the entries and selects the first.
void FillList(QComboBox* box, const QStringList& entries);

} // namespace lirma::cashregister
