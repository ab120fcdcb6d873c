#pragma once

#include <string>
#include <string_view>

// An amount of money as the engine keeps it: a decimal text, normally written "%.2f", on
// which arithmetic runs in single precision. Operations that compute an amount store the
// number and the text follows as "%.2f" when it is read; a text set from outside (the
// rules file's balance "5000", the blackjack win "7.5") is kept exactly as given.
class MoneyText
{
public:
    MoneyText() = default;

    // A computed amount; its text is "%.2f".
    void Set(float value)
    {
        // The old text stays until the text is asked for, which writes it over.
        value_ = value;
        textIsFormatted_ = false;
    }

    // A text kept as it stands; its value is the text read as a decimal number (0 when it
    // is none).
    void SetText(std::string_view text);

    float Value() const { return value_; }
    const std::string& Text() const;

    // Empty text, value 0 (a cleared state record).
    void Clear()
    {
        value_ = 0.0f;
        text_.clear();
        textIsFormatted_ = true;
    }

private:
    float value_ = 0.0f;
    mutable std::string text_;
    mutable bool textIsFormatted_ = true;
};

// "%.2f" of an amount.
std::string FormatMoney(float value);
// "%.2f" with every ".00" dropped and every ".50" shortened to ".5": 15, 7.5 (the way a win
// of one and a half stakes or a half stake returned is shown).
std::string ShortMoneyText(float value);
