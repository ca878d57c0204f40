// Text fields hold only what the tables can store: Windows-1250 (the comma-below letters count,
// being stored as their cedilla forms). A character outside it, typed or pasted, is refused at
// once with a balloon beside the field, never turned into "?" on the way to the table.
#pragma once

#include <QString>
#include <QValidator>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace lirma::ui {

class TextValidator : public QValidator {
    Q_OBJECT
public:
    // `upperCase`: whatever is typed or pasted becomes upper case first.
    explicit TextValidator(bool upperCase = false, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    bool upperCase() const { return upperCase_; }

    // The first character of `text` the tables cannot hold; nullopt when they hold every one.
    static std::optional<QString> firstUnheld(const QString& text);
    // The balloon's text for that character (with its plain letter when it has one: "n" for "ñ").
    static QString refusal(const QString& character);

private:
    bool upperCase_;
};

// A text field of at most maxLength characters that holds only what the tables can store.
void MakeTextField(QLineEdit* field, int maxLength);
// The same for a multi-line field: what it cannot hold is taken out again at once, and said.
void GuardTextEdit(QPlainTextEdit* field);

} // namespace lirma::ui
