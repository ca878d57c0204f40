/*
 * Converts between A1 addresses and 1-based row and column numbers. Column letters are read as
 * bijective base 26. Cell and range parsing build on ColumnNumber and accept optional '$' markers,
 * which are then discarded.
 */
#include "platform/workbook/cell_ref.h"

namespace lirma::workbook {

int ColumnNumber(std::string_view letters)
{
    if (letters.empty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (char ch : letters) {
        char up = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
        if (up < 'A' || up > 'Z')
            return 0;
        // Bijective base 26 with at most three letters: 'AB' gives 1*26 + 2 = 28, and 'XFD' gives
        // 24*676 + 6*26 + 4 = 16384, the largest accepted.
        n = n * 26 + (up - 'A' + 1);
    }
    return n <= MaxColumn ? n : 0;
}

std::string ColumnLetters(int column)
{
    if (column < 1 || column > MaxColumn)
        return {};
    std::string out;
    while (column > 0) {
        // Subtracting 1 before each digit lets 'Z' be followed by 'AA' with no zero digit. For 28:
        // rem 1 gives 'B', then 27/26 = 1 gives 'A', so the result is 'AB'.
        int rem = (column - 1) % 26;
        out.insert(out.begin(), char('A' + rem));
        column = (column - 1) / 26;
    }
    return out;
}

std::string CellName(int row, int column) { return ColumnLetters(column) + std::to_string(row); }

std::optional<CellRef> ParseCellName(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    size_t letters = i;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
        ++i;
    int column = ColumnNumber(text.substr(letters, i - letters));
    if (column == 0)
        return std::nullopt;
    if (i < text.size() && text[i] == '$')
        ++i;
    if (i >= text.size())
        return std::nullopt;
    long row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        row = row * 10 + (text[i] - '0');
        // The check runs on every digit, so a long run of digits is rejected before it can
        // overflow.
        if (row > MaxRow)
            return std::nullopt;
    }
    if (row < 1)
        return std::nullopt;
    return CellRef{int(row), column};
}

std::optional<Range> ParseRange(std::string_view text)
{
    size_t colon = text.find(':');
    // Without a colon, substr(0, npos) is the whole text, so a single cell gives a one-cell range.
    auto first = ParseCellName(text.substr(0, colon));
    if (!first)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return Range{first->row, first->column, first->row, first->column};
    auto last = ParseCellName(text.substr(colon + 1));
    if (!last)
        return std::nullopt;
    // Corners are normalised, so 'C3:A1' reads as A1:C3.
    Range r{std::min(first->row, last->row), std::min(first->column, last->column), std::max(first->row, last->row),
            std::max(first->column, last->column)};
    return r;
}

std::string RangeName(const Range& range)
{
    std::string first = CellName(range.firstRow, range.firstColumn);
    if (range.singleCell())
        return first;
    return first + ":" + CellName(range.lastRow, range.lastColumn);
}

} // namespace lirma::workbook
