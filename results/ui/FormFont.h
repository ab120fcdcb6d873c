#pragma once

class QWidget;

// The font of the program's forms: IPAPGothic (standing in for "ＭＳ Ｐゴシック") at 12 pixels.
void UseFormFont(QWidget* form);
