#include "common/ui/QtText.h"

#include "common/eucsjis.h"

QString ToQt(std::string_view cp932)
{
    return QString::fromStdString(ShiftJisToUtf8Reversible(cp932));
}

std::string FromQt(const QString& text)
{
    return Utf8ToShiftJisReversible(text.toStdString());
}

QString FirstCharWithoutCp932Code(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            // Nothing outside the BMP has a code, nor has half of a surrogate pair.
            const bool pair =
                c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            return text.mid(i, pair ? 2 : 1);
        }
        if (c.unicode() < 0x80)
            continue;
        // The plain conversion copies a character without a code unchanged.
        const std::string utf8 = QString(c).toStdString();
        if (Utf8ToShiftJis(utf8) == utf8)
            return QString(c);
    }
    return {};
}

std::string NoCp932CodeMessage(const QString& character)
{
    return FromQt(
        QStringLiteral("「%1」はシフトJISで表せない文字のため使用できません").arg(character));
}
