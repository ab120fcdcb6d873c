#pragma once

#include <QLabel>

// A picture that acts as a button: the table's chips, betting spot, actions and icons. It is
// clicked only while enabled.
class ImageButton : public QLabel
{
    Q_OBJECT

public:
    explicit ImageButton(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A switched-off picture does not offer itself with the pointing hand, and a moving one
    // stands still.
    void changeEvent(QEvent* event) override;
    // Switched off, a moving picture is drawn greyed like a still one (QLabel draws a movie's
    // frames unchanged).
    void paintEvent(QPaintEvent* event) override;
};
