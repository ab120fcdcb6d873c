#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The seam through which tests drive every message box and file dialog of the program
// (MessageBoxCentered, ChooseFile, ChooseFileInto). While a DialogScript object lives, those
// functions show nothing: each takes the next queued answer of its kind and records what it
// would have shown. A dialog that finds no answer queued is answered with NoButton or
// "cancelled" and counted in Unanswered(), so a test never hangs on a modal dialog.
// Without a script the real dialogs are shown.
class DialogScript
{
public:
    // What a message box showed.
    struct Message
    {
        QString title;
        QString text;
        QMessageBox::Icon kind = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    // What a file dialog showed.
    struct FileDialog
    {
        QString title;
        QStringList nameFilters; // in Qt's syntax, the first one selected
        QString directory;       // empty: the dialog's default
        QString initialFile;
        QString defaultSuffix;
        bool existingFileOnly = false;
        bool saveDialog = false; // a save dialog (its button saves; the caller asks to overwrite)
    };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void QueueMessageBoxAnswer(QMessageBox::StandardButton button);
    // `path` is code page 932 text, as the program receives it.
    void QueueFileDialogAnswer(bool accepted, std::string_view path);

    const std::vector<Message>& Messages() const { return messages_; }
    const std::vector<FileDialog>& FileDialogs() const { return fileDialogs_; }
    int Unanswered() const { return unanswered_; }

    // The script in force, or null. Used by the dialog functions.
    static DialogScript* Active();
    QMessageBox::StandardButton AnswerMessage(Message shown);
    std::pair<bool, std::string> AnswerFileDialog(FileDialog shown);

private:
    DialogScript* previous_;
    std::deque<QMessageBox::StandardButton> messageAnswers_;
    std::deque<std::pair<bool, std::string>> fileAnswers_;
    std::vector<Message> messages_;
    std::vector<FileDialog> fileDialogs_;
    int unanswered_ = 0;
};
