#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The launcher's window: the splash picture, a status label and a progress bar. On its
// first display it starts the main program from the installation folder and ends.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    static constexpr int ClientWidth = 802;
    static constexpr int ClientHeight = 402;
    // How long the splash stays before the main program is started.
    static constexpr int StartDelayMs = 1500;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartMainProgram();

    QLabel* splash_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    bool firstShow_ = true;
};
