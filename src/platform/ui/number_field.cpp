/*
 * Checks and edits numbers typed as text. check reads an optional minus, the whole digits and,
 * when decimals are allowed, a point and its fraction digits, then grades the text. validate shows
 * a balloon for refused input, with refusal choosing the wording. MakeNumberField attaches a
 * validator to a line edit and sets its length, and AmountDelegate uses the same field as a grid
 * editor.
 */
#include "platform/ui/number_field.h"

#include "platform/ui/input_texts.h"
#include "platform/interaction/interaction.h"

#include <QLineEdit>

namespace lirma::ui {

NumberValidator::NumberValidator(NumberFormat format, QObject* parent) : QValidator(parent), format_(format) {}

QValidator::State NumberValidator::check(const NumberFormat& f, const QString& text)
{
    qsizetype i = 0;
    if (f.negative && text.startsWith(QLatin1Char('-')))
        ++i;
    int whole = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++whole;
        ++i;
    }
    int fraction = -1; // no point
    if (f.decimals > 0 && i < text.size() && text[i] == u'.') {
        fraction = 0;
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++fraction;
            ++i;
        }
    }
    // Any text left unread, or too many digits on either side of the point, is refused. For
    // example, with 3 digits and 2 decimals, "1234" and "1.234" fail here, while "-12.5" goes on.
    if (i != text.size() || whole > f.digits || fraction > f.decimals)
        return Invalid;
    // Empty text is tested only after the refusals, because it reads nothing and so passes them.
    if (text.isEmpty())
        return Acceptable;
    if (whole == 0 && fraction <= 0)
        return Intermediate; // "-", "." or "-."
    if (fraction == 0)
        return Intermediate; // "12."
    return Acceptable;
}

QString NumberValidator::refusal(const NumberFormat& f, const QString& text)
{
    // A well-formed number with too many digits: say how many fit.
    NumberFormat roomy = f;
    // Checking again with room for any number of digits separates a text that fails only by its
    // length (such as "1234" where 3 fit) from a text that is badly formed.
    roomy.digits = 100;
    if (check(roomy, text) != Invalid)
        return inputtext::TooManyDigits(f.digits);
    if (f.decimals > 0)
        return inputtext::NotANumber(text, f.decimals, f.negative);
    return inputtext::NotAnAmount(text, f.negative);
}

std::optional<int64_t> NumberValidator::wholeValue(const QString& text)
{
    const QString t = text.trimmed();
    // A limit of 18 digits keeps the value inside qlonglong, so toLongLong cannot overflow for any
    // text that passes check.
    if (t.isEmpty() || check(NumberFormat{18, 0, true}, t) != Acceptable)
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int64_t(v);
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const State state = check(format_, input);
    if (state == Invalid) {
        // The field this validator serves: a balloon beside it says what is wrong.
        auto* field = qobject_cast<QWidget*>(parent());
        // The validator's parent is the field, because MakeNumberField creates it that way.
        ShowProblem(refusal(format_, input), field);
    }
    return state;
}

void MakeNumberField(QLineEdit* field, NumberFormat format)
{
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setValidator(new NumberValidator(format, field));
    // The length leaves room for the minus and for the point plus the decimals. For example, {10
    // digits, 4 decimals, negative} allows 10 + 1 + 5 = 16 characters.
    field->setMaxLength(format.digits + (format.negative ? 1 : 0) + (format.decimals > 0 ? format.decimals + 1 : 0));
}

AmountDelegate::AmountDelegate(NumberFormat format, QObject* parent) : QStyledItemDelegate(parent), format_(format) {}

QWidget* AmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("AmountEditor"));
    editor->setFrame(false);
    MakeNumberField(editor, format_);
    return editor;
}

void AmountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = static_cast<QLineEdit*>(editor);
    // A cell holding nothing yet opens empty, so that what is typed is the whole amount.
    const QString value = index.data(Qt::EditRole).toString().trimmed();
    e->setText(value == QLatin1String("0") ? QString() : value);
}

void AmountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = static_cast<QLineEdit*>(editor);
    const QString text = e->text().trimmed();
    // Nothing typed, or a number not finished ("-"): the cell keeps what it held.
    if (text.isEmpty() || NumberValidator::check(format_, text) != QValidator::Acceptable)
        return;
    model->setData(index, text, Qt::EditRole);
}

} // namespace lirma::ui
