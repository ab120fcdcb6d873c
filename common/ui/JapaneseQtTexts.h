#pragma once

class QTranslator;

// Qt's own texts (the buttons of message boxes, the file dialog's labels) in Japanese, from
// the translations installed with Qt, so every window of the program speaks one language.
// The translator installed (owned by the application object), or null when no Japanese
// translation of Qt is installed; Qt's English texts stay then.
QTranslator* InstallJapaneseQtTexts();
