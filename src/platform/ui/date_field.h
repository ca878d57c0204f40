// The one date editor of the program: "dd.MM.yyyy" whatever the locale, with a calendar to pick
// from. Digits typed after a single click (or with the day selected) start a new date, taken
// whole as 31122024, 31.12.2024 or 31/12/2024 (also 31-12-2024, and 1.2.2024 once the field is
// left); digits typed over a selected month or year replace that part alone. A date that does
// not exist keeps the previous one, and a date outside the field's range is replaced by the
// nearest allowed day: either way a balloon beside the field says so.
#pragma once

#include <QDateEdit>
#include <QString>

namespace lirma::ui {

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // A date as a clerk types it (see above); an invalid QDate for anything else.
    static QDate parseTyped(const QString& text);

    // Typing in progress: what the field shows until the date is complete or the field is left.
    bool isTyping() const { return typing_; }
    QString typedText() const { return prefix_ + typed_ + suffix_; }
    // Takes what was typed now (as leaving the field does); false when it was refused.
    bool commitTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void startTyping();
    void showTyped();
    bool complete() const;
    void stopTyping();

    bool typing_ = false;
    QString prefix_; // the parts kept when only the month or the year is retyped
    QString typed_;
    QString suffix_;
    int sectionLength_ = 0; // 0: a whole date is typed
};

// The program's date field with the object name given, no earlier than 01.01.1900.
DateField* MakeDateField(QWidget* parent, const char* name);

} // namespace lirma::ui
