#pragma once

#include "counting/display/ToolWindow.h"

#include <array>

class QLabel;
struct Game;

// The see-through window "カードシューター透視": the next twelve cards of the shoe, face up
// with their names, in the group boxes "1".."12" (Image<i> above Label<i>) on black, from the
// shoe of the game it was opened for.
class TCardSeeThroughForm : public ToolWindow
{
public:
    TCardSeeThroughForm(QWidget* owner, const Game& game);
    TCardSeeThroughForm(const TCardSeeThroughForm&) = delete;
    TCardSeeThroughForm& operator=(const TCardSeeThroughForm&) = delete;

    static constexpr int FormWidth = 630;
    static constexpr int FormHeight = 330;

    // Shows the shoe's next twelve cards from its index. A slot past the end of the shoe is
    // cleared; a card whose picture cannot be read shows its name without a picture. Between
    // rounds, when the next deal shuffles a new shoe, the slots are cleared and give way to
    // the note ShuffleNote that says so.
    void RefreshSeeThrough();
    // The game whose shoe it shows.
    const Game& ShownGame() const { return *game_; }

private:
    const Game* game_;
    std::array<QWidget*, 12> slots_{};
    std::array<QLabel*, 12> images_{};
    std::array<QLabel*, 12> labels_{};
    QLabel* shuffleNote_ = nullptr;
};
