#pragma once

// The body of the manual: every chapter in one text document, with numbered headings.

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

// A chapter (level 1) or section (level 2) heading of the body, as listed in the contents.
struct Heading
{
    int level = 1;
    QString title; // with its number: "第2章　…" or "2.3　…"
    int page = 0;  // page of the body document (from 0) on which the heading stands
};

// Fills `doc` with the chapters (HTML fragments, one after another), numbers the chapter
// and section headings, starts every chapter on a new page and returns the headings in
// document order. `doc` must already have its layout device, fonts and page size.
std::vector<Heading> BuildBody(QTextDocument& doc, const QStringList& chapters);

// Moves to the next page every heading (<h2>, <h3>) that would end a page, every table whose
// frame would begin at the foot of a page with its first row on the next one, and every
// short table that would cut a row in two at a page end: a heading stands above its text
// and a table that fits on one page is printed whole.
void KeepTogether(QTextDocument& doc);

// Sets the page of every heading from the document's present layout.
void LocateHeadings(const QTextDocument& doc, std::vector<Heading>& headings);

// The number of blocks with text that the layout has not placed (and that would therefore
// be missing from the pages); 0 for a sound layout.
int UnplacedBlocks(const QTextDocument& doc);
