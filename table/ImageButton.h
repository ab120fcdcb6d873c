#pragma once

#include <QLabel>

// A picture that acts as a button: the table's chips, betting spot, actions and icons.
class ImageButton : public QLabel
{
    Q_OBJECT

public:
    explicit ImageButton(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
