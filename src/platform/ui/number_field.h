// The one editor of numbers in the program: amounts in whole lei (digits, a minus sign where a
// negative amount is allowed) and quantities with a decimal point. Whatever else is typed or
// pasted is refused at once with a balloon beside the field; nothing is ever read as 0.
#pragma once

#include <QStyledItemDelegate>
#include <QValidator>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace lirma::ui {

struct NumberFormat {
    int digits = 10;       // digits before the point
    int decimals = 0;      // 0: whole numbers (amounts in lei)
    bool negative = false; // a leading "-" is allowed
};

class NumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumberValidator(NumberFormat format, QObject* parent = nullptr);

    // Acceptable: a complete number ("" counts as no value); Intermediate: "-" alone, or
    // a point with nothing after it; Invalid otherwise, told in a balloon beside the field
    // the validator belongs to.
    State validate(QString& input, int& pos) const override;
    const NumberFormat& format() const { return format_; }

    // The state without any balloon.
    static State check(const NumberFormat& format, const QString& text);
    // The refusal of `text` for the balloon.
    static QString refusal(const NumberFormat& format, const QString& text);
    // A whole amount as typed; nullopt for "" or anything that is not one.
    static std::optional<int64_t> wholeValue(const QString& text);

private:
    NumberFormat format_;
};

// Makes `field` the program's number editor: right-aligned, its validator, its length.
void MakeNumberField(QLineEdit* field, NumberFormat format);
// An amount in whole lei of at most `digits` digits.
inline void MakeAmountField(QLineEdit* field, int digits, bool negative = false)
{
    MakeNumberField(field, NumberFormat{digits, 0, negative});
}

// The same editor for an amount column of a grid. The model receives the text typed; an empty
// editor leaves the cell as it was.
class AmountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AmountDelegate(NumberFormat format, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    NumberFormat format_;
};

} // namespace lirma::ui
