#pragma once

#include <QString>

#include <string>
#include <string_view>

// The one crossing between the library's code page 932 text and the QString of widgets. Both
// directions use the reversible conversion (common/eucsjis.h): ordinary text converts as the
// code page does, and a name or path from the system (a listed file, a file dialog's choice)
// that holds characters without a code is shown as it is and read back as the same text.
QString ToQt(std::string_view cp932);
std::string FromQt(const QString& text);

// For names typed in a window that the program stores in its code page 932 files (strategy,
// bet system and graph names): the first character of `text` that code page 932 has no code
// for (an emoji or other character outside the BMP stays whole), or an empty string when
// every character has one.
QString FirstCharWithoutCp932Code(const QString& text);

// The message refusing such a character, as code page 932 text for MessageBoxCentered:
// 「é」はシフトJISで表せない文字のため使用できません
std::string NoCp932CodeMessage(const QString& character);
