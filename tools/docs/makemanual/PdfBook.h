#pragma once

// An A4 PDF book: paints paginated text documents into one PDF file, page after page, with
// a running header and the page number in the footer.

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <functional>

class QIODevice;
class QTextDocument;

class PdfBook
{
public:
    // Writes to `output` (open for writing); `title` goes into the PDF's properties and the
    // left side of every page header. `font` is the family of the headers and footers.
    PdfBook(QIODevice* output, const QString& title, const QFont& font);
    PdfBook(const PdfBook&) = delete;
    PdfBook& operator=(const PdfBook&) = delete;

    // Lays `doc` out for this book's pages: the writer as layout device, the page size of
    // the text area, no extra margin. Call before filling the document.
    void Prepare(QTextDocument& doc);

    // A page without header and footer, with `doc` placed `top` millimetres down.
    void AddTitlePage(QTextDocument& doc, qreal top);

    // One numbered page per page of `doc`; `chapterOf(page)` gives the header's right side
    // for each of its pages (from 0).
    void AddPages(QTextDocument& doc, const std::function<QString(int)>& chapterOf);

    // The printed number the next page will get (the title page is page 1).
    int NextPageNumber() const { return pages_ + 1; }

    // Ends the file; false when the painter failed.
    bool Finish();

private:
    void StartPage();
    void DrawHeader(const QString& chapter);
    void DrawFooter();
    qreal Mm(qreal millimetres) const;

    QPdfWriter writer_;
    QPainter painter_;
    QString title_;
    QFont font_;
    QRectF body_; // the text area of a page, in the painter's coordinates
    int pages_ = 0;
};
