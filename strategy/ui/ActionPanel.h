#pragma once

#include <QLabel>

class QMouseEvent;

// Pieces shared by the strategy windows and dialogs.

// The font of the program's forms: IPAPGothic (standing in for "ＭＳ Ｐゴシック") at 12 pixels.
void UseStrategyFormFont(QWidget* form);

// A sunken panel showing a text in a font of the given point size, that reports a left click.
class ActionPanel : public QLabel
{
    Q_OBJECT

public:
    explicit ActionPanel(QWidget* parent = nullptr);
    // Shows the text at the point size.
    void Show(const QString& text, int pointSize);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
