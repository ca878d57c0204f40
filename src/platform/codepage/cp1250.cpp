/*
 * Converts between Windows-1250 bytes and UTF-8 text. Decoding passes bytes below 0x80 through and
 * looks each higher byte up in kHigh, writing its code point as UTF-8. Encoding parses the UTF-8
 * sequences itself and looks each code point up in a reverse map built once from kHigh, writing
 * '?' for anything it cannot map. cp1250Holds and firstUnheld use the same map, so they agree with
 * what cp1250FromUtf8 keeps.
 */
#include "cp1250.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace lirma::codepage {
namespace {

// Code points of bytes 0x80..0xFF. Bytes the code page leaves undefined map to the C1
// control of the same value, so that every byte survives a round trip.
constexpr std::array<uint16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Built on the first call as a function-local static. Inverting kHigh gives each of its code
// points back its byte. The four extra entries add code points that are not in kHigh, so encoding
// accepts them but decoding never produces them.
const std::unordered_map<uint32_t, char>& reverseTable()
{
    static const auto table = [] {
        std::unordered_map<uint32_t, char> m;
        for (int i = 0; i < 128; ++i)
            m[kHigh[i]] = char(0x80 + i);
        m[0x0218] = char(0xAA); // Ș -> Ş
        m[0x0219] = char(0xBA); // ș -> ş
        m[0x021A] = char(0xDE); // Ț -> Ţ
        m[0x021B] = char(0xFE); // ț -> ţ
        return m;
    }();
    return table;
}

// Writes one code point as one, two or three UTF-8 bytes. Its only caller passes kHigh values, all
// below 0x10000, so no four-byte form is needed. Example: 0x0161 gives 0xC0|(0x161>>6) = 0xC5,
// then 0x80|(0x161&0x3F) = 0xA1.
void appendCodePoint(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

void appendUtf8FromCp1250(std::string& out, const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x80)
            out += char(c);
        else
            appendCodePoint(out, kHigh[c - 0x80]);
    }
}

std::string utf8FromCp1250(std::string_view cp1250)
{
    std::string out;
    // Reserving the input size is exact for ASCII input; each high byte grows to two or three
    // bytes.
    out.reserve(cp1250.size());
    appendUtf8FromCp1250(out, cp1250.data(), cp1250.size());
    return out;
}

std::string cp1250FromUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto& rev = reverseTable();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // The lead byte fixes the sequence length and its payload bits: 110xxxxx takes one
        // continuation byte, 1110xxxx two, 11110xxx three. A stray continuation byte or 0xF8..0xFF
        // falls through to '?'.
        uint32_t cp = 0;
        int extra = 0;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // Too few bytes remain for the continuation bytes, so one '?' stands for the rest of the
        // input. Example: a final lone 0xC5 at i = size-1 with extra 1 gives i+1 >= size.
        if (i + extra >= s.size()) {
            out += '?';
            break;
        } // truncated sequence
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += extra + 1;
        auto it = rev.find(cp);
        // Four-byte code points and every other code point outside the reverse map become '?'.
        out += it != rev.end() ? it->second : '?';
    }
    return out;
}

// True for ASCII and for every key of the reverse map, including the C1 values kHigh keeps for
// undefined bytes and the four extra entries.
bool cp1250Holds(char32_t codePoint) { return codePoint < 0x80 || reverseTable().count(uint32_t(codePoint)) > 0; }

// Parses UTF-8 exactly as cp1250FromUtf8 does, but returns at the first problem instead of writing
// '?'. A broken or truncated sequence reports U+FFFD.
std::optional<char32_t> firstUnheld(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp = 0;
        int extra = 0;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else
            return char32_t(0xFFFD);
        if (i + extra >= s.size())
            return char32_t(0xFFFD); // truncated sequence
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return char32_t(0xFFFD);
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!cp1250Holds(cp))
            return char32_t(cp);
        i += extra + 1;
    }
    return std::nullopt;
}

} // namespace lirma::codepage
