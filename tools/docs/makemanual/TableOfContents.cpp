#include "TableOfContents.h"

QString TableOfContentsHtml(const std::vector<Heading>& headings, int firstBodyPage)
{
    QString rows;
    for (const Heading& heading : headings) {
        const QString page = QString::number(firstBodyPage + heading.page);
        const QString title = heading.title.toHtmlEscaped();
        if (heading.level == 1)
            rows += QStringLiteral("<tr><td class=\"toc-chapter\">%1</td>"
                                   "<td class=\"toc-chapter\" align=\"right\">%2</td></tr>")
                        .arg(title, page);
        else
            rows += QStringLiteral("<tr><td class=\"toc-section\">%1</td>"
                                   "<td class=\"toc-page\" align=\"right\">%2</td></tr>")
                        .arg(title, page);
    }
    return QStringLiteral("<html><body><h1 class=\"toc\">目次</h1>"
                          "<table class=\"toc\" width=\"100%\" cellspacing=\"0\">%1</table>"
                          "</body></html>")
        .arg(rows);
}
