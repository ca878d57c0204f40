/*
 * Rewrites the cell references inside formula text when rows or columns move, when a formula is
 * copied elsewhere, or when a sheet is renamed. walk is the shared scanner: it copies the text
 * through, skips quoted strings and bracketed parts, and finds references with an optional sheet
 * qualifier. A callback edits each reference, and writeReference prints it back. ShiftLine and
 * ShiftSpan hold the insert and delete arithmetic that ShiftFormula, ShiftRange and ShiftRangeList
 * reuse.
 */
#include "platform/workbook/formula_refs.h"

#include <algorithm>

#include <QString>

#include <functional>
#include <sstream>

namespace lirma::workbook {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Characters that continue a name, a number or a reference (bytes of UTF-8 letters included).
bool isWordChar(char c)
{
    // '$' is included so a scan can run through absolute markers. Bytes at or above 0x80 let UTF-8
    // names continue a word.
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || c == '$' || c == '?' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One end of a reference: a cell ("$B$5"), a whole column ("B") or a whole row ("5").
struct Part {
    bool absColumn = false;
    bool absRow = false;
    int column = 0; // 0: a whole row
    int row = 0;    // 0: a whole column
};

struct Reference {
    std::string prefix; // sheet qualifier as written, "!" included; "" when none
    std::string sheet;  // unquoted sheet name; "" when unqualified
    Part a;
    Part b;
    bool range = false;
};

// Parses one end at `pos`; returns the end position or npos.
size_t parsePart(std::string_view f, size_t pos, Part& part)
{
    size_t i = pos;
    part = Part{};
    if (i < f.size() && f[i] == '$') {
        part.absColumn = true;
        ++i;
    }
    size_t letters = i;
    while (i < f.size() && isLetter(f[i]))
        ++i;
    if (i > letters) {
        // More than three letters, or a column past XFD, fail here. A short word such as 'SUM'
        // passes as a column and is refused later, because a lone column is not a single cell.
        part.column = ColumnNumber(f.substr(letters, i - letters));
        if (part.column == 0)
            return std::string_view::npos;
        size_t rowStart = i;
        bool absRow = false;
        if (i < f.size() && f[i] == '$') {
            absRow = true;
            ++i;
        }
        size_t digits = i;
        long row = 0;
        while (i < f.size() && isDigit(f[i])) {
            row = row * 10 + (f[i] - '0');
            if (row > MaxRow)
                return std::string_view::npos;
            ++i;
        }
        // With no digits after the letters, this is a whole column such as 'B' in 'B:D'. The
        // returned end lies before any '$' just read, and a '$' followed by no row is refused.
        if (i == digits) { // a whole column: letters only
            if (absRow)
                return std::string_view::npos;
            return rowStart;
        }
        if (row < 1)
            return std::string_view::npos;
        part.absRow = absRow;
        part.row = int(row);
        return i;
    }
    // A whole row: "$5" or "5"; the "$" read above belongs to the row then.
    part.absRow = part.absColumn;
    part.absColumn = false;
    size_t digits = i;
    long row = 0;
    while (i < f.size() && isDigit(f[i])) {
        row = row * 10 + (f[i] - '0');
        if (row > MaxRow)
            return std::string_view::npos;
        ++i;
    }
    if (i == digits || row < 1)
        return std::string_view::npos;
    part.row = int(row);
    return i;
}

bool endsReference(std::string_view f, size_t pos)
{
    if (pos >= f.size())
        return true;
    char c = f[pos];
    // A reference must not run into more word characters, a '(', a '!' or a '['. So 'A1B' and
    // 'LOG10(' are not taken as references.
    return !(isWordChar(c) || c == '(' || c == '!' || c == '[');
}

// Parses a reference (without its sheet qualifier) at `pos`; returns its end or npos.
size_t parseReference(std::string_view f, size_t pos, Reference& ref)
{
    Part a;
    size_t end = parsePart(f, pos, a);
    if (end == std::string_view::npos)
        return end;
    if (end < f.size() && f[end] == ':') {
        Part b;
        size_t end2 = parsePart(f, end + 1, b);
        // Both ends must be the same kind: cell with cell, column with column, row with row.
        // 'A1:B' fails this and falls back to the single-cell test, where ':' ends 'A1'.
        bool sameKind =
            end2 != std::string_view::npos && (a.column == 0) == (b.column == 0) && (a.row == 0) == (b.row == 0);
        if (sameKind && endsReference(f, end2)) {
            ref.a = a;
            ref.b = b;
            ref.range = true;
            return end2;
        }
    }
    // A single reference must name one cell.
    if (a.column == 0 || a.row == 0 || !endsReference(f, end))
        return std::string_view::npos;
    ref.a = a;
    ref.b = a;
    ref.range = false;
    return end;
}

void writePart(std::string& out, const Part& p)
{
    if (p.column != 0) {
        if (p.absColumn)
            out += '$';
        out += ColumnLetters(p.column);
    }
    if (p.row != 0) {
        if (p.absRow)
            out += '$';
        out += std::to_string(p.row);
    }
}

std::string writeReference(const Reference& ref)
{
    // The prefix is written as it was read, so a qualifier keeps its original quoting unless a
    // callback replaced it.
    std::string out = ref.prefix;
    writePart(out, ref.a);
    if (ref.range) {
        out += ':';
        writePart(out, ref.b);
    }
    return out;
}

// Walks a formula and hands every reference to `change`, which edits it and returns false when the
// reference no longer exists. Text in quotes and in brackets is left alone.
using RefChange = std::function<bool(Reference&)>;

std::string walk(std::string_view f, const RefChange& change, bool* changed)
{
    std::string out;
    out.reserve(f.size() + 8);
    bool any = false;
    size_t i = 0;
    // A rejected reference becomes '#REF!' after its sheet prefix. An accepted one counts as a
    // change only when its printed text differs; 'b5' reprinted as 'B5' also counts.
    auto emitRef = [&](size_t start, size_t end, Reference& ref) {
        Reference before = ref;
        if (!change(ref)) {
            out += ref.prefix;
            out += "#REF!";
            any = true;
        } else {
            std::string text = writeReference(ref);
            if (text != f.substr(start, end - start))
                any = true;
            out += text;
        }
        (void)before;
    };
    while (i < f.size()) {
        char c = f[i];
        // A doubled quote is an escaped quote, not the end of the string. An unclosed string runs
        // to the end of the formula.
        if (c == '"') {
            size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '"') {
                    if (j + 1 < f.size() && f[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
        } else if (c == '[') {
            // Brackets nest, and the whole bracketed part is copied unchanged. An unmatched '['
            // takes the rest of the formula with it.
            int depth = 0;
            size_t j = i;
            for (; j < f.size(); ++j) {
                if (f[j] == '[')
                    ++depth;
                else if (f[j] == ']' && --depth == 0)
                    break;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
        } else if (c == '\'') {
            // A quoted sheet name: doubled apostrophes are unescaped into `name`. A reference is
            // looked for only when the closing quote is followed by '!'.
            std::string name;
            size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        name += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            if (j + 1 < f.size() && f[j] == '\'' && f[j + 1] == '!') {
                Reference ref;
                ref.prefix = std::string(f.substr(i, j + 2 - i));
                ref.sheet = name;
                size_t end = parseReference(f, j + 2, ref);
                if (end != std::string_view::npos) {
                    emitRef(i, end, ref);
                    i = end;
                    continue;
                }
                // A qualifier with no valid reference after it is copied, and scanning resumes
                // after the '!'.
                out.append(f.substr(i, j + 2 - i));
                i = j + 2;
            } else {
                j = std::min(j + 1, f.size());
                out.append(f.substr(i, j - i));
                i = j;
            }
        } else if (isWordChar(c)) {
            size_t j = i;
            while (j < f.size() && isWordChar(f[j]) && f[j] != '$')
                ++j;
            Reference ref;
            size_t end = std::string_view::npos;
            // A word followed directly by '!' is an unquoted sheet qualifier, unless it starts
            // with a digit. The word scan stops at '$', so for 'A$1' the reference is parsed from
            // the start of the word.
            if (j > i && j < f.size() && f[j] == '!' && !isDigit(c)) {
                ref.prefix = std::string(f.substr(i, j + 1 - i));
                ref.sheet = std::string(f.substr(i, j - i));
                end = parseReference(f, j + 1, ref);
                if (end == std::string_view::npos) {
                    out.append(f.substr(i, j + 1 - i));
                    i = j + 1;
                    continue;
                }
            } else {
                end = parseReference(f, i, ref);
            }
            if (end != std::string_view::npos) {
                emitRef(i, end, ref);
                i = end;
                continue;
            }
            // When no reference starts here, the whole word ('$' included) is copied. So the
            // middle of 'AB1C' is never retried as a reference.
            size_t k = i;
            while (k < f.size() && isWordChar(f[k]))
                ++k;
            out.append(f.substr(i, k - i));
            i = k;
        } else {
            out += c;
            ++i;
        }
    }
    if (changed)
        *changed = any;
    return out;
}

bool lineInSheet(int value, Axis axis) { return value >= 1 && value <= (axis == Axis::Rows ? MaxRow : MaxColumn); }

int limitOf(Axis axis) { return axis == Axis::Rows ? MaxRow : MaxColumn; }

} // namespace

bool ShiftLine(int& line, const Edit& edit)
{
    // On insert, lines at or after `at` move down by count, clamped at the sheet's last line; no
    // line is lost.
    if (edit.insert) {
        if (line >= edit.at)
            line = std::min(line + edit.count, limitOf(edit.axis));
        return true;
    }
    int last = edit.at + edit.count - 1;
    if (line >= edit.at && line <= last)
        return false;
    if (line > last)
        line -= edit.count;
    return true;
}

bool ShiftSpan(int& first, int& last, const Edit& edit, bool grow)
{
    // The ends may arrive in either order. They are swapped in place, so the caller's pair comes
    // back ordered even when nothing else changes.
    if (first > last)
        std::swap(first, last);
    if (edit.insert) {
        // When copies of a block are inserted, a span that starts at or before the block's first
        // line and ends exactly on its last line also stretches over the copies, provided grow is
        // set.
        bool takeCopies = grow && edit.copiesBelowBlock() && first <= edit.blockFirst && last == edit.blockLast;
        int limit = limitOf(edit.axis);
        if (first >= edit.at)
            first = std::min(first + edit.count, limit);
        if (last >= edit.at || takeCopies)
            last = std::min(last + edit.count, limit);
        return true;
    }
    int p = edit.at;
    int q = edit.at + edit.count - 1;
    int nf = first < p ? first : (first > q ? first - edit.count : p);
    int nl = last < p ? last : (last > q ? last - edit.count : p - 1);
    if (nf > nl)
        return false;
    first = nf;
    last = nl;
    return true;
}

std::optional<Range> ShiftRange(const Range& range, const Edit& edit, bool grow)
{
    Range r = range;
    bool ok = edit.axis == Axis::Rows ? ShiftSpan(r.firstRow, r.lastRow, edit, grow)
                                      : ShiftSpan(r.firstColumn, r.lastColumn, edit, grow);
    if (!ok)
        return std::nullopt;
    return r;
}

bool SameSheetName(std::string_view a, std::string_view b)
{
    // An exact byte match avoids the UTF-8 conversion. Otherwise the names are compared as Unicode
    // text, ignoring case.
    if (a.size() == b.size() && a == b)
        return true;
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

namespace {

// Whether every run of digits in the formula is below `limit`. Row numbers are digit runs, so a formula
// for which this holds refers to no row at or after `limit` (other numbers only make the answer no).
bool digitsBelow(std::string_view formula, int limit)
{
    // -1 means the scan is not inside a digit run, and the run stops as soon as it reaches the
    // limit. With limit 10, 'A9+B7' passes and 'A12' fails at '12'.
    int64_t run = -1;
    for (char c : formula) {
        if (c >= '0' && c <= '9') {
            run = (run < 0 ? 0 : run) * 10 + (c - '0');
            if (run >= limit)
                return false;
        } else {
            run = -1;
        }
    }
    return true;
}

} // namespace

std::string ShiftFormula(std::string_view formula, const Edit& edit, const FormulaPlace& place, bool* changed)
{
    // Rows inserted or deleted from `at` (copies: from the copied block's first row) leave a formula
    // alone when it names no row from there on: skip the parse, which a sheet of thousands of pages
    // would otherwise make for each of its formulas at every inserted row.
    const int from = edit.blockLast > 0 ? std::min(edit.at, edit.blockFirst) : edit.at;
    if (edit.axis == Axis::Rows && from > 0 && digitsBelow(formula, from)) {
        if (changed)
            *changed = false;
        return std::string(formula);
    }
    return walk(
        formula,
        [&](Reference& ref) {
            // Unqualified references belong to the formula's own sheet, so they move only when
            // that sheet was edited.
            bool onSheet = ref.sheet.empty() ? place.onEditedSheet : SameSheetName(ref.sheet, place.editedSheet);
            if (!onSheet)
                return true;
            if (edit.axis == Axis::Rows) {
                if (ref.a.row == 0) // whole columns
                    return true;
                if (ref.range)
                    return ShiftSpan(ref.a.row, ref.b.row, edit, place.grow);
                bool ok = ShiftLine(ref.a.row, edit);
                ref.b = ref.a;
                return ok;
            }
            if (ref.a.column == 0) // whole rows
                return true;
            if (ref.range)
                return ShiftSpan(ref.a.column, ref.b.column, edit, place.grow);
            bool ok = ShiftLine(ref.a.column, edit);
            ref.b = ref.a;
            return ok;
        },
        changed);
}

std::string OffsetFormula(std::string_view formula, int dr, int dc)
{
    // Moves the relative parts by dr rows and dc columns, while '$'-marked parts stay put. A part
    // pushed off the sheet makes the reference '#REF!'. For example, 'A$1+B2' with dr 1 and dc 1
    // gives 'B$1+C3'.
    if (dr == 0 && dc == 0)
        return std::string(formula);
    auto move = [&](Part& p) {
        if (p.row != 0 && !p.absRow) {
            p.row += dr;
            if (!lineInSheet(p.row, Axis::Rows))
                return false;
        }
        if (p.column != 0 && !p.absColumn) {
            p.column += dc;
            if (!lineInSheet(p.column, Axis::Columns))
                return false;
        }
        return true;
    };
    return walk(
        formula,
        [&](Reference& ref) {
            if (!move(ref.a))
                return false;
            if (ref.range)
                return move(ref.b);
            ref.b = ref.a;
            return true;
        },
        nullptr);
}

std::string QuoteSheetName(std::string_view name)
{
    // A name is plain only if it is non-empty, starts with a non-digit, and holds only letters,
    // digits, '_', '.' or non-ASCII bytes. Any other name is wrapped in apostrophes with inner
    // ones doubled, so it's becomes 'it''s'.
    bool plain = !name.empty() && !isDigit(name[0]);
    for (char c : name) {
        if (!(isLetter(c) || isDigit(c) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80))
            plain = false;
    }
    // A name that reads like a cell ("AB12") must be quoted too.
    if (plain && ParseCellName(name))
        plain = false;
    if (plain)
        return std::string(name);
    std::string out = "'";
    for (char c : name) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string RenameSheetInFormula(std::string_view formula, std::string_view from, std::string_view to)
{
    return walk(
        formula,
        [&](Reference& ref) {
            // Only qualified references are renamed, and the prefix is rebuilt with whatever
            // quoting the new name needs.
            if (!ref.sheet.empty() && SameSheetName(ref.sheet, from)) {
                ref.sheet = std::string(to);
                ref.prefix = QuoteSheetName(to) + "!";
            }
            return true;
        },
        nullptr);
}

// Shifts each space-separated range of a list. Ranges that vanish are dropped, items that do not
// parse are kept as written, and runs of spaces become one. An empty result means nothing is left.
std::string ShiftRangeList(std::string_view list, const Edit& edit, bool grow)
{
    std::string out;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ')
            ++i;
        size_t j = list.find(' ', i);
        if (j == std::string_view::npos)
            j = list.size();
        if (j > i) {
            std::string_view item = list.substr(i, j - i);
            if (auto r = ParseRange(item)) {
                if (auto moved = ShiftRange(*r, edit, grow)) {
                    if (!out.empty())
                        out += ' ';
                    out += RangeName(*moved);
                }
            } else {
                if (!out.empty())
                    out += ' ';
                out += item;
            }
        }
        i = j;
    }
    return out;
}

} // namespace lirma::workbook
