#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A failed read or write of a mixer control: the platform's result code (MixerResult) and the
// name of the control concerned. what() is UTF-8 for the application's error box; Message()
// is the same text in code page 932.
class EMixerError : public std::runtime_error
{
public:
    // `controlName` is code page 932; empty when no control is concerned.
    EMixerError(int code, std::string controlName);

    int Code() const { return code_; }
    const std::string& ControlName() const { return controlName_; }
    const std::string& Message() const { return message_; }

    // The message of a result code, followed by "(" + the control's name + ")" when a control
    // is named; code page 932.
    static std::string MessageFor(int code, std::string_view controlName);

private:
    int code_;
    std::string controlName_;
    std::string message_;
};
