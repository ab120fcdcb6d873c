#pragma once

#include "counting/display/ToolWindow.h"

class QLabel;
struct Game;

// The counting window "カウンティング": the cards seen out of the shoe in the top bar Panel4,
// then the Hi-Lo, KO and Hi-Opt I counts in the black panels Panel1..Panel3, each as a big
// rounded figure (grey, or red above zero) with its true count below; Hi-Opt I also with its
// ace count. The engine counts the cards; this window only shows the counts of the game it
// was opened for.
class TCountingForm : public ToolWindow
{
public:
    TCountingForm(QWidget* owner, const Game& game);
    TCountingForm(const TCountingForm&) = delete;
    TCountingForm& operator=(const TCountingForm&) = delete;

    static constexpr int FormWidth = 287;
    static constexpr int FormHeight = 455;

    // Draws the game's counts now (the window update after a card is counted).
    void ShowCounts();
    // The texts of a new window: "±0" in the panels, "0" in the four small figures.
    void ResetTexts();
    // The game whose counts it shows.
    const Game& ShownGame() const { return *game_; }

private:
    QLabel* AddPanel(const char* name, const char* heading, int top, const char* trueName,
                     const char* aceName);

    const Game* game_;
    QLabel* Panel4_ = nullptr;
    QLabel* Panel1_ = nullptr;
    QLabel* Panel2_ = nullptr;
    QLabel* Panel3_ = nullptr;
    QLabel* HiLoTrueCntLabel_ = nullptr;
    QLabel* KOTrueCntLabel_ = nullptr;
    QLabel* HiOptTrueCntLabel_ = nullptr;
    QLabel* HiOptAceCnt_ = nullptr;
};
