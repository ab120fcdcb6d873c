// The round action buttons of the table (deal, rebet, bet clear, surrender, hit, stand,
// double, split), 64 x 64 on the table felt. The program writes the labels beside them.

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace makeimages {

// The action names as they appear in the file names: deal, rebet, betclear, surrender, hit,
// stand, double, split.
QStringList ActionNames();

QImage ActionPicture(const QString& action);

} // namespace makeimages
