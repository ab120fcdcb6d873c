#pragma once

#include <QString>

#include <string>
#include <string_view>

// The one crossing between the library's code page 932 text and the QString of widgets.
QString ToQt(std::string_view cp932);
std::string FromQt(const QString& text);
