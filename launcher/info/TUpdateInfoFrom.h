#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "アップデート情報": the release notes of the installation folder, the way to the community
// board (Button1, set in the gap of the note that names it), and the check whether the
// program may write its own folder (Button2): the update package is installed from the
// maker's server as the update at start-up does, which fails where the folder needs
// administrator rights. Button3 opens the help on running as administrator.
class TUpdateInfoFrom : public QDialog
{
    Q_OBJECT

public:
    explicit TUpdateInfoFrom(QWidget* parent = nullptr);
    TUpdateInfoFrom(const TUpdateInfoFrom&) = delete;
    TUpdateInfoFrom& operator=(const TUpdateInfoFrom&) = delete;

    static constexpr int FormWidth = 820;
    static constexpr int FormHeight = 580;

    // Handlers, named after their controls.
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Whether the check is under way.
    bool Checking() const { return checking_; }

public slots:
    // Every way of closing ends here: not while the check runs, and the web window opened
    // from this one goes with it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadReleaseNotes();
    // Enables or disables every control but the panel that tells of the check.
    void EnableControls(bool enabled);

    QPlainTextEdit* Memo1_ = nullptr;
    QPushButton* Button1_ = nullptr; // the community board
    QPushButton* Button2_ = nullptr; // the check
    QPushButton* Button3_ = nullptr; // the help on running as administrator
    QFrame* Panel2_ = nullptr;       // shown while the check runs

    bool firstShown_ = false;
    bool checking_ = false;
};
