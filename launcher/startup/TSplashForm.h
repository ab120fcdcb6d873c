#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The main program's small start-up window: a status text and a progress bar along the
// bottom of its one panel, shown while the launcher is brought up to date.
class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSplashForm(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    QProgressBar* ProgressBar() const { return progressBar_; }

private:
    QLabel* status_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
};
