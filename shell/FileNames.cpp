#include "FileNames.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "Utf8.h"

namespace {

// Lone low surrogates standing for the bytes 0x80..0xFF that were not UTF-8.
constexpr char16_t kByteBase = 0xDC00;
// A byte below 0x80 is valid UTF-8 by itself, so the range begins 0x80 above the base.
constexpr char16_t kFirstByte = 0xDC80, kLastByte = 0xDCFF;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at the start of s (0 when there is none) and the
// code point it encodes. Overlong forms, surrogates and values above U+10FFFF are not valid.
std::size_t Utf8Sequence(std::string_view s, char32_t& cp) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out: they could only start overlong forms of code points below 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;  // overlong below
        if (c == 0xED) hi = 0x9F;  // surrogates above
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        // A second byte below 0x90 would give a code point under 0x10000, which fits in three
        // bytes.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF above
    } else {
        return 0;
    }
    // The size is tested first, so b(1) is read only when it exists.
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!Continuation(b(i))) return 0;
        // Each byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return n;
}

}  // namespace

QString FileNameFromBytes(std::string_view bytes) {
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t cp = 0;
        const std::size_t n = Utf8Sequence(bytes, cp);
        if (n == 0) {
            // Only one byte is given up, so decoding starts afresh at the next: E2 82 41 becomes
            // U+DCE2, U+DC82 and "A".
            name += QChar(static_cast<char16_t>(kByteBase + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        if (cp < 0x10000) {
            name += QChar(static_cast<char16_t>(cp));
        } else {
            name += QChar(QChar::highSurrogate(cp));
            name += QChar(QChar::lowSurrogate(cp));
        }
        bytes.remove_prefix(n);
    }
    return name;
}

std::string FileNameBytes(const QString& name) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u >= kFirstByte && u <= kLastByte) {
            bytes += static_cast<char>(u - kByteBase);
        } else if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            fileio::AppendUtf8(bytes, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            fileio::AppendUtf8(bytes, QChar::ReplacementCharacter);  // a stray half of a pair names nothing
        } else {
            fileio::AppendUtf8(bytes, u);
        }
    }
    return bytes;
}

QString FileNameForDisplay(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < shown.size() && QChar::isLowSurrogate(shown[i + 1].unicode()))
            ++i;  // a whole pair, whatever its low half
        else if (u >= kFirstByte && u <= kLastByte)
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString AbsoluteFileName(const QString& name) {
    QString full = name;
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('/'))) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        full = FileNameFromBytes(folder.native()) + QLatin1Char('/') + name;
    }
    // The system takes ".." from wherever the part before it leads, through any link:
    // with link -> other/dir, "link/../x" is other/x, not ./x. So the name up to its last
    // ".." is resolved as the system resolves it; what follows, the file itself among it
    // (which need not exist yet), is kept as written. A name whose ".." leads nowhere
    // names no file, and is only cleaned.
    const QStringList parts = full.split(QLatin1Char('/'));
    const qsizetype up = parts.lastIndexOf(QStringLiteral(".."));
    if (up >= 0) {
        const std::string through = FileNameBytes(parts.mid(0, up + 1).join(QLatin1Char('/')));
        if (char* real = ::realpath(through.c_str(), nullptr)) {
            full = FileNameFromBytes(real) + QLatin1Char('/') + parts.mid(up + 1).join(QLatin1Char('/'));
            std::free(real);
        }
    }
    return QDir::cleanPath(full);
}
