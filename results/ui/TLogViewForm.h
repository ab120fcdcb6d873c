#pragma once

#include <QDialog>

#include <string>

class LogTextView;
class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The log viewer "ログビューア": shows a run's log (code page 932) and saves a copy of it.
// The memo Memo1 is a LogTextView, which reads large logs in the background.
class TLogViewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLogViewForm(QWidget* parent = nullptr);
    TLogViewForm(const TLogViewForm&) = delete;
    TLogViewForm& operator=(const TLogViewForm&) = delete;

    static constexpr int FormWidth = 820;
    static constexpr int FormHeight = 600;

    // Puts the file name into the name box and starts loading the file into the memo.
    void OpenFile(const std::string& logFile);
    LogTextView* Memo() const { return memo1_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Files dragged onto the window are accepted and left alone.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    QLineEdit* edit1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    LogTextView* memo1_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* button4_ = nullptr;
    bool centred_ = false;
};

// Shows the log viewer modally, centred over the owner, on a log file (code page 932 path).
// A named file that does not exist raises FileError before the window opens; an empty name
// opens the viewer empty.
void ShowLogViewer(QWidget* owner, const std::string& logFile);
