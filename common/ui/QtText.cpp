#include "common/ui/QtText.h"

#include "common/eucsjis.h"

QString ToQt(std::string_view cp932)
{
    return QString::fromStdString(ShiftJisToUtf8(cp932));
}

std::string FromQt(const QString& text)
{
    return Utf8ToShiftJis(text.toStdString());
}
