#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// Keeps the main program to one instance under a name. The first instance listens on a
// local socket; a later one finds it there, asks it to raise its main window, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // True when this is the only instance (and it now holds the name).
    bool Claim();
    // The window the first instance raises when a later one asks.
    void SetWindowToRaise(QWidget* window) { window_ = window; }

private:
    void OnNewConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
    QWidget* window_ = nullptr;
};
