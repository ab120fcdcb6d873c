#pragma once

#include <QDialog>

#include <string>

class QProgressBar;

// What the companion update works on. The defaults are the installation the main program runs
// from; tests give folders of their own.
struct CompanionUpdateSetup
{
    std::string installFolder;   // with a trailing "/"; empty: the program's own
    std::string companionFolder; // where the game's files go; empty: CompanionFolder(...)
};

// The window that brings the companion game's files up to date before the game starts: a
// picture, the notes not to break it off, and a progress bar. It runs the update on its first
// paint and closes itself: accepted when the files are current, rejected after the message of
// a failure.
class TSocialUpdateForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSocialUpdateForm(QWidget* parent = nullptr, CompanionUpdateSetup setup = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormPaint();

    CompanionUpdateSetup setup_;
    QProgressBar* progressBar_ = nullptr;
    bool painted_ = false;
    bool running_ = false;
};

// Shows the window modally with the given caption: QDialog::Accepted when the game may start.
int ShowCompanionUpdate(const std::string& caption, const CompanionUpdateSetup& setup = {});
