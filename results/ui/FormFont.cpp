#include "results/ui/FormFont.h"

#include <QFont>
#include <QWidget>

void UseFormFont(QWidget* form)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    form->setFont(font);
}
