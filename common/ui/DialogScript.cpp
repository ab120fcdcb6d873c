#include "common/ui/DialogScript.h"

namespace {

DialogScript* activeScript = nullptr;

} // namespace

DialogScript::DialogScript() : previous_(activeScript)
{
    activeScript = this;
}

DialogScript::~DialogScript()
{
    activeScript = previous_;
}

DialogScript* DialogScript::Active()
{
    return activeScript;
}

void DialogScript::QueueMessageBoxAnswer(QMessageBox::StandardButton button)
{
    messageAnswers_.push_back(button);
}

void DialogScript::QueueFileDialogAnswer(bool accepted, std::string_view path)
{
    fileAnswers_.emplace_back(accepted, std::string(path));
}

QMessageBox::StandardButton DialogScript::AnswerMessage(Message shown)
{
    messages_.push_back(std::move(shown));
    if (messageAnswers_.empty()) {
        ++unanswered_;
        return QMessageBox::NoButton;
    }
    const auto answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

std::pair<bool, std::string> DialogScript::AnswerFileDialog(FileDialog shown)
{
    fileDialogs_.push_back(std::move(shown));
    if (fileAnswers_.empty()) {
        ++unanswered_;
        return {false, {}};
    }
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}
