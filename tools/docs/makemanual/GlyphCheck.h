#pragma once

// A check that the manual's font can draw every character of its text, so that no
// character turns into an empty box in the PDF.

#include <QString>

class QFont;
class QTextDocument;

// Returns the characters of `doc` that `font` has no glyph for, each with its code point
// ("表 (U+8868)"), separated by spaces; empty when the font covers the whole text.
QString MissingGlyphs(const QTextDocument& doc, const QFont& font);
