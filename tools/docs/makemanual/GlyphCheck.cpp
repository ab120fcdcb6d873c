#include "GlyphCheck.h"

#include <QFont>
#include <QRawFont>
#include <QSet>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// Layout characters that are never drawn as glyphs: controls, line and paragraph
// separators, the object replacement character, and the markers that a text document
// puts around tables and frames (U+FDD0, U+FDD1).
bool IsLayoutCharacter(char32_t c)
{
    return c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFFFC || c == 0xFEFF || c == 0xFDD0 ||
           c == 0xFDD1;
}

} // namespace

QString MissingGlyphs(const QTextDocument& doc, const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    QSet<char32_t> missing;
    for (const char32_t c : doc.toRawText().toUcs4()) {
        if (!IsLayoutCharacter(c) && !raw.supportsCharacter(c))
            missing.insert(c);
    }
    std::vector<char32_t> sorted(missing.cbegin(), missing.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (const char32_t c : sorted)
        names << QStringLiteral("%1 (U+%2)")
                     .arg(QString::fromUcs4(&c, 1), QString::number(static_cast<uint>(c), 16)
                                                        .rightJustified(4, QChar('0'))
                                                        .toUpper());
    return names.join(QChar(' '));
}
