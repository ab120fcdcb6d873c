#pragma once

#include "counting/display/ToolWindow.h"

class QLabel;

// The counting window "カウンティング": the cards seen out of the shoe in the top bar Panel4,
// then the Hi-Lo, KO and Hi-Opt I counts in the black panels Panel1..Panel3, each as a big
// rounded figure (grey, or red above zero) with its true count below; Hi-Opt I also with its
// ace count. The engine counts the cards; this window only shows the counts.
class TCountingForm : public ToolWindow
{
public:
    explicit TCountingForm(QWidget* owner);
    TCountingForm(const TCountingForm&) = delete;
    TCountingForm& operator=(const TCountingForm&) = delete;

    static constexpr int FormWidth = 287;
    static constexpr int FormHeight = 455;

    // Draws the engine state's counts now (the window update after a card is counted).
    void ShowCounts();
    // The texts of a new window: "±0" in the panels, "0" in the four small figures.
    void ResetTexts();

private:
    QLabel* AddPanel(const char* name, const char* heading, int top, const char* trueName,
                     const char* aceName);

    QLabel* Panel4_ = nullptr;
    QLabel* Panel1_ = nullptr;
    QLabel* Panel2_ = nullptr;
    QLabel* Panel3_ = nullptr;
    QLabel* HiLoTrueCntLabel_ = nullptr;
    QLabel* KOTrueCntLabel_ = nullptr;
    QLabel* HiOptTrueCntLabel_ = nullptr;
    QLabel* HiOptAceCnt_ = nullptr;
};
