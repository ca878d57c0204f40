/*
 * Fills an RTF template by byte-level text replacement on its lines. NewDestination picks the
 * output file. BeginDocument loads the template and writes its header: everything before the first
 * "\pard" line, plus that line's text before "\pard". For each record the caller adds key/value
 * pairs and calls WriteBody, which appends a filled copy of the body; PageBreak separates records
 * and EndDocument closes the outer group. ReplaceFromMarker instead rewrites the whole file in one
 * pass. Any failure clears ready_ and the pairs, so nothing more can be appended until
 * BeginDocument succeeds again.
 */
#include "documents/rtf_replace.h"

#include "platform/codepage/cp1250.h"
#include "platform/office/lock_file.h"
#include "platform/interaction/interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace lirma::documents {

namespace {

const QByteArray kPard = "\\pard";
const QByteArray kLineEnd = "\r\n";
// An empty value prints as this row of dots instead of vanishing from the line.
const QByteArray kEmptyValue = "..........";

QByteArray toCp1250(const QString& text)
{
    // Keys and values are converted to the single-byte code page so they can be compared byte by
    // byte with the template's lines.
    const std::string bytes = codepage::cp1250FromUtf8(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

QByteArray asciiUpper(QByteArray text)
{
    for (char& c : text)
        c = upper(c);
    return text;
}

// Position of `needle` in `hay` from `from` on, ASCII letters compared without regard to case; -1 if none.
qsizetype indexOfCi(const QByteArray& hay, const QByteArray& needle, qsizetype from)
{
    // When the needle is longer than the haystack, last is negative, the loop never runs, and the
    // result is -1.
    const qsizetype last = hay.size() - needle.size();
    for (qsizetype i = from; i <= last; ++i) {
        qsizetype k = 0;
        while (k < needle.size() && upper(hay[i + k]) == upper(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

// Spaces and control characters off both ends.
QByteArray trimmed(const QByteArray& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Any byte at or below 32 counts as blank; the unsigned cast keeps bytes above 127 from
    // counting as blank.
    while (begin < end && quint8(line[begin]) <= ' ')
        ++begin;
    while (end > begin && quint8(line[end - 1]) <= ' ')
        --end;
    return line.mid(begin, end - begin);
}

// Escaped braces such as \{ are counted too. The result is positive when the line opens more
// groups than it closes: "{\b x}{" gives 1.
int braceBalance(const QByteArray& line) { return int(line.count('{') - line.count('}')); }

// Lines of a text ending in CR LF, LF or CR; a final line end does not start another line.
std::vector<QByteArray> splitLines(const QByteArray& bytes)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    // "a\r\nb\rc\n" gives a, b and c. "a\n\n" gives "a" and an empty line, because only the last
    // line end is dropped.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.mid(start));
    return lines;
}

int pardLine(const std::vector<QByteArray>& lines)
{
    // The first line holding "\pard" (compared with case) is where the body begins; -1 when there
    // is none.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].contains(kPard))
            return int(i);
    return -1;
}

bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile file(path);
    if (!file.open(mode))
        return false;
    // A short write returns false but leaves the bytes that were already written in the file.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

QByteArray TRTFReplace::EscapeValue(const QString& value)
{
    // Braces become parentheses so a value can never open or close an RTF group, and backslashes
    // are doubled. Bytes 0xAA and 0xDE are written as \' hex escapes. For example, "a{b}\c"
    // becomes "a(b)\\c".
    const QByteArray raw = toCp1250(value);
    QByteArray out;
    out.reserve(raw.size());
    for (const char c : raw) {
        switch (quint8(c)) {
        case '{':
            out += '(';
            break;
        case '}':
            out += ')';
            break;
        case '\\':
            out += "\\\\";
            break;
        case 0xAA:
            out += "\\'aa";
            break;
        case 0xDE:
            out += "\\'de";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool TRTFReplace::NewDestination(const QString& prefix)
{
    // Tries prefix0.rtf through prefix99.rtf. It takes the first name that does not exist, or else
    // an existing regular file that is not in use and can be deleted. After all 100 names fail it
    // returns false and dest_ keeps its earlier value.
    for (int n = 0; n < 100; ++n) {
        const QString path = prefix + QString::number(n) + QStringLiteral(".rtf");
        const QFileInfo info(path);
        // A dangling symlink reports that it does not exist; the isSymLink test keeps such a link
        // from being taken as a free name.
        if (!info.exists() && !info.isSymLink()) {
            dest_ = path;
            return true;
        }
        if (info.isFile() && !office::IsInUse(path) && QFile::remove(path)) {
            dest_ = path;
            return true;
        }
    }
    return false;
}

bool TRTFReplace::loadTemplate()
{
    // Clearing these first means a failed load leaves no earlier template behind. loadedPath_
    // tells WriteBody and ReplaceFromMarker whether sursa_ has changed since the lines were read.
    loadedPath_.clear();
    lines_.clear();
    QFile file(sursa_);
    if (sursa_.isEmpty() || !QFileInfo(sursa_).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    lines_ = splitLines(file.readAll());
    loadedPath_ = sursa_;
    return true;
}

bool TRTFReplace::BeginDocument()
{
    ready_ = false;
    // ready_ becomes true only after the header is written, so every failure here leaves the later
    // calls failing.
    if (dest_.isEmpty() || office::IsInUse(dest_) || !loadTemplate())
        return false;
    const int pard = pardLine(lines_);
    if (pard < 0) {
        // Empty, or not a template this engine can fill: no half-made document stays behind.
        QFile::remove(dest_);
        return false;
    }
    QByteArray out;
    for (int i = 0; i < pard; ++i)
        out += lines_[size_t(i)] + kLineEnd;
    const QByteArray& line = lines_[size_t(pard)];
    // For "{\f0 x}\pard\plain #NUME" this writes "{\f0 x}"; the text from "\pard" on is left for
    // WriteBody.
    const QByteArray head = trimmed(line.left(line.indexOf(kPard)));
    if (!head.isEmpty())
        out += head + kLineEnd;
    if (!writeFile(dest_, out, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Any pairs added before BeginDocument are dropped here.
    ClearPairs();
    ready_ = true;
    return true;
}

void TRTFReplace::AddPair(const QString& key, const QString& value)
{
    // The same key added several times forms a run, and WriteBody then repeats the line holding it
    // once per value.
    keys_.push_back(toCp1250(key));
    values_.push_back(EscapeValue(value));
}

void TRTFReplace::ClearPairs()
{
    keys_.clear();
    values_.clear();
    cursor_ = -1;
}

bool TRTFReplace::fail()
{
    // Every failure drops readiness and the pairs, so the document must be begun again.
    ready_ = false;
    ClearPairs();
    return false;
}

bool TRTFReplace::append(const QByteArray& bytes)
{
    if (!writeFile(dest_, bytes, QIODevice::WriteOnly | QIODevice::Append))
        return fail();
    return true;
}

QByteArray TRTFReplace::fillLine(QByteArray line)
{
    // Keys are tried in the order they were added; every occurrence of a found key on the line
    // gets the same value. Example: keys #A, #A, #A with values x, y, z on line "#A". The first
    // call prints x, sets cursor_ to 1 and skips n past the run. The next call prints y and sets
    // cursor_ to 2. The third call prints z; its run has length 1, so cursor_ returns to -1.
    const int count = int(keys_.size());
    bool anyKey = false;
    for (int n = 0; n < count; ++n) {
        const QByteArray& key = keys_[size_t(n)];
        if (key.isEmpty())
            continue;
        qsizetype pos = indexOfCi(line, key, 0);
        if (pos < 0)
            continue;
        anyKey = true;
        // Inside a run of equal keys the cursor says which value this copy of the line shows.
        const int p = (cursor_ >= 0 && keys_[size_t(cursor_)] == key) ? cursor_ : n;
        while (pos >= 0) {
            const QByteArray matched = line.mid(pos, key.size());
            // A placeholder spelled in capitals (longer than 4) prints the value in capitals.
            QByteArray value = (matched.size() > 4 && matched == asciiUpper(matched)) ? asciiUpper(values_[size_t(p)])
                                                                                      : values_[size_t(p)];
            if (value.isEmpty())
                value = kEmptyValue;
            line.replace(pos, key.size(), value);
            // The search resumes after the inserted value, so text brought in by a value is never
            // scanned again for this key.
            pos = indexOfCi(line, key, pos + value.size());
        }
        int run = 1;
        while (p + run < count && keys_[size_t(p + run)] == keys_[size_t(p)])
            ++run;
        if (run > 1) {
            cursor_ = p + 1;
            n = std::max(n, p + run - 1); // never back: filling always ends
        } else if (cursor_ >= 0 && keys_[size_t(cursor_)] == keys_[size_t(p)]) {
            cursor_ = -1;
        }
    }
    // A line with no key ends any run in progress.
    if (!anyKey)
        cursor_ = -1;
    return line;
}

void TRTFReplace::emitLine(const QByteArray& line, QByteArray& out)
{
    out += fillLine(line) + kLineEnd;
    // A run of k equal keys writes the line k times; two runs on one line could go on for ever,
    // so no line is written more often than there are pairs.
    const int most = std::max(1, int(keys_.size()));
    for (int copies = 1; cursor_ >= 0 && copies < most; ++copies)
        out += fillLine(line) + kLineEnd;
    // Resetting the cursor makes the next template line start again from the first value of each
    // key.
    cursor_ = -1;
}

bool TRTFReplace::WriteBody()
{
    if (!ready_ || (loadedPath_ != sursa_ && !loadTemplate()))
        return fail();
    const int pard = pardLine(lines_);
    if (pard < 0)
        return fail();
    const int last = int(lines_.size()) - 1;
    int i = pard;
    QByteArray line = lines_[size_t(i)].mid(lines_[size_t(i)].indexOf(kPard));
    // The depth starts at 1 for the document's outer group, which the header opened. The walk
    // stops at the line where that group closes, or at the last line.
    int depth = 1 + braceBalance(line);
    QByteArray out;
    while (i < last && depth != 0) {
        // Empty lines are skipped rather than written as bare line ends.
        if (!line.isEmpty())
            emitLine(line, out);
        line = lines_[size_t(++i)];
        depth += braceBalance(line);
    }
    // The closing line loses the brace that ends the document group.
    line = trimmed(line);
    line.chop(1);
    if (!line.isEmpty())
        out += fillLine(line) + kLineEnd;
    cursor_ = -1;
    // Each call appends one more copy of the body; the pairs are then cleared so the next record
    // starts with none.
    const bool ok = append(out);
    ClearPairs();
    return ok;
}

bool TRTFReplace::PageBreak()
{
    if (!ready_)
        return fail();
    const bool ok = append(" \\par \\page " + kLineEnd);
    ClearPairs();
    return ok;
}

bool TRTFReplace::EndDocument()
{
    if (!ready_)
        return fail();
    // This closes the outer group that the header left open.
    const bool ok = append("}" + kLineEnd);
    ClearPairs();
    return ok;
}

QByteArray TRTFReplace::replaceAll(const QByteArray& source) const
{
    // Unlike fillLine, keys match whatever their case, no value is raised to capitals, and an
    // empty value stays empty. With keys #A, #B and values "#B", "y", the line "#A #B" becomes "#B
    // y".
    QByteArray line = source;
    // Searched over a shadow in capitals in which text brought by a value is blanked out, so that
    // no key, the same or a later one, ever matches inside a value or across its edges.
    QByteArray shadow = asciiUpper(source);
    for (size_t n = 0; n < keys_.size(); ++n) {
        const QByteArray key = asciiUpper(keys_[n]);
        if (key.isEmpty())
            continue;
        const QByteArray& value = values_[n];
        qsizetype pos = shadow.indexOf(key, 0);
        while (pos >= 0) {
            line.replace(pos, key.size(), value);
            shadow.replace(pos, key.size(), QByteArray(value.size(), '\0'));
            pos = shadow.indexOf(key, pos + value.size());
        }
    }
    return line;
}

bool TRTFReplace::ReplaceFromMarker(const QString& marker)
{
    if (!ready_ || (loadedPath_ != sursa_ && !loadTemplate()))
        return fail();
    const QByteArray mark = toCp1250(marker);
    QByteArray out;
    size_t i = 0;
    // Lines before the first one holding the marker (compared with case) are copied unchanged. The
    // file is truncated, so everything written since BeginDocument is replaced.
    while (i < lines_.size() && !lines_[i].contains(mark))
        out += lines_[i++] + kLineEnd;
    for (; i < lines_.size(); ++i)
        out += replaceAll(lines_[i]) + kLineEnd;
    const bool ok = writeFile(dest_, out, QIODevice::WriteOnly | QIODevice::Truncate);
    ClearPairs();
    return ok ? true : fail();
}

bool TRTFReplace::SaveAsPdf(const office::ConversionOptions& options)
{
    if (dest_.isEmpty() || !QFileInfo(dest_).isFile())
        return false;
    const office::ConversionResult result = office::ConvertToPdf({dest_}, options);
    if (!result.ok())
        return false;
    // After a conversion the RTF is deleted and dest_ points at the first PDF, so OpenDocument
    // then opens the PDF.
    QFile::remove(dest_);
    dest_ = result.pdfs.first();
    return true;
}

void TRTFReplace::SaveAsPdfAsync(QObject* context, std::function<void(bool)> done,
                                 const office::ConversionOptions& options)
{
    if (dest_.isEmpty() || !QFileInfo(dest_).isFile()) {
        // done is called from the event loop even when the call fails at once, so the caller
        // always gets the answer later and never inside this call.
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    auto* conversion = new office::PdfConversion(context);
    const QString rtf = dest_;
    QObject::connect(conversion, &office::PdfConversion::finished, context,
                     [this, conversion, rtf, done](const office::ConversionResult& result) {
                         conversion->deleteLater();
                         const bool ok = result.ok();
                         if (ok) {
                             QFile::remove(rtf);
                             if (dest_ == rtf)
                                 dest_ = result.pdfs.first();
                         }
                         done(ok);
                     });
    conversion->start({rtf}, options);
}

bool TRTFReplace::OpenDocument()
{
    const QFileInfo info(dest_);
    // Only an absolute path to an existing file is handed on to be opened.
    if (dest_.isEmpty() || !info.isAbsolute() || !info.isFile())
        return false;
    return ui::interaction().openDocument(dest_);
}

} // namespace lirma::documents
