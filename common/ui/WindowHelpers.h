#pragma once

#include <QImage>

class QWidget;

// Places `window` centred over `owner` when the owner exists, is visible and is not minimised,
// otherwise centred on the primary screen: left = owner.left + round((owner.width -
// window.width) / 2), halves rounded away from zero, and the same for top. Both are measured
// with their frames. Every dialog is placed with it before it is shown.
void CenterOver(const QWidget* owner, QWidget* window);

// Guards work that must run on a window's first paint only: true (and the flag set) the first
// time, false afterwards.
bool RunOnce(bool& flag);

// The picture turned 90 degrees counter-clockwise, in 24-bit pixels: the pixel at (x, y) goes
// to (y, width - 1 - x). A null picture, or one that cannot be copied, comes back unchanged.
QImage RotateBitmapLeft(QImage bitmap);

// Lets the library's waits (ProcessMessages) run the Qt event loop.
void InstallQtMessagePump();
