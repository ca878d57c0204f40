/*
 * Keeps text fields to the characters that the cp1250 code page holds. Line edits get a
 * TextValidator that refuses the whole input when any character is outside it. Plain-text edits
 * take no validator, so GuardTextEdit strips such characters after each change. Both show the same
 * balloon text.
 */
#include "platform/ui/text_field.h"

#include "platform/codepage/cp1250.h"
#include "platform/ui/input_texts.h"
#include "platform/interaction/interaction.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace lirma::ui {

TextValidator::TextValidator(bool upperCase, QObject* parent) : QValidator(parent), upperCase_(upperCase) {}

std::optional<QString> TextValidator::firstUnheld(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints)
        if (!codepage::cp1250Holds(char32_t(cp)))
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    return std::nullopt;
}

QString TextValidator::refusal(const QString& character)
{
    // The letter without its mark, when the tables hold that one.
    QString plain;
    const QString decomposed = character.normalized(QString::NormalizationForm_D);
    // Canonical decomposition splits a marked letter into its base letter and combining marks. A
    // replacement is suggested only when decomposition changed the character and its first part is
    // held.
    if (!decomposed.isEmpty() && decomposed != character && !firstUnheld(decomposed.left(1)))
        plain = decomposed.left(1);
    return inputtext::CharacterNotHeld(character, plain);
}

QValidator::State TextValidator::validate(QString& input, int&) const
{
    // Upper-casing happens before the check, so the characters checked are the ones the field will
    // hold.
    if (upperCase_)
        input = input.toUpper();
    if (const auto unheld = firstUnheld(input)) {
        ShowProblem(refusal(*unheld), qobject_cast<QWidget*>(parent()));
        return Invalid;
    }
    return Acceptable;
}

void MakeTextField(QLineEdit* field, int maxLength)
{
    field->setMaxLength(maxLength);
    field->setValidator(new TextValidator(false, field));
}

void GuardTextEdit(QPlainTextEdit* field)
{
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        const QString text = field->toPlainText();
        const auto unheld = TextValidator::firstUnheld(text);
        if (!unheld)
            return;
        QString kept;
        for (uint cp : text.toUcs4())
            if (codepage::cp1250Holds(char32_t(cp)))
                kept += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        // The cursor moves back by all the UTF-16 units removed, for example from 8 to 6 when 2
        // go; the clamp keeps it inside the new text.
        int position = field->textCursor().position() - int(text.size() - kept.size());
        // setPlainText emits textChanged again, but that second run finds nothing unheld and
        // returns at once.
        field->setPlainText(kept);
        QTextCursor c = field->textCursor();
        c.setPosition(std::clamp(position, 0, int(kept.size())));
        field->setTextCursor(c);
        ShowProblem(TextValidator::refusal(*unheld), field);
    });
}

} // namespace lirma::ui
