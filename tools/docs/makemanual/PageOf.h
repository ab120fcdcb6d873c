#pragma once

// Where laid-out text falls on the pages of a paginated text document.

class QTextBlock;
class QTextDocument;
class QTextFrame;

enum WhichLine { FirstLine, LastLine };

// The page (from 0) that holds the first or last line of `block`, from the document's
// present layout; its page size must be set.
int PageOfLine(const QTextDocument& doc, const QTextBlock& block, WhichLine which);

// The page (from 0) on which the top edge of a top-level `frame` (a table, for instance)
// lies.
int PageOfFrameTop(const QTextDocument& doc, QTextFrame* frame);
