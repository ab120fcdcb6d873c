#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace makeimages {

namespace {

QFont MakeFont(const QString& family, qreal pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont JapaneseFont(qreal pixelSize, bool bold)
{
    return MakeFont(QStringLiteral("IPAPGothic"), pixelSize, bold);
}

QFont LatinFont(qreal pixelSize, bool bold, bool condensed)
{
    QFont font = MakeFont(QStringLiteral("DejaVu Sans"), pixelSize, bold);
    if (condensed)
        font.setStretch(QFont::SemiCondensed);
    return font;
}

QFont SerifFont(qreal pixelSize, bool bold, bool italic)
{
    QFont font = MakeFont(QStringLiteral("DejaVu Serif"), pixelSize, bold);
    font.setItalic(italic);
    return font;
}

QString MissingFonts()
{
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("IPAPGothic")))
        return QStringLiteral("Missing font IPAPGothic (install the Debian package "
                              "'fonts-ipafont-gothic')");
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")})
        if (!families.contains(family))
            return QStringLiteral("Missing font %1 (install the Debian package "
                                  "'fonts-dejavu-core')")
                .arg(family);
    return {};
}

} // namespace makeimages
