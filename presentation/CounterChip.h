#pragma once

#include <QColor>
#include <QImage>

#include <array>

class QLabel;

// Chip stacks: the bet and the winnings on the table drawn as a pile of chips.

// The chip denominations, smallest first; their pictures are "image/chip<value>.bmp" below the
// program folder, and "image/chip0_5.bmp" for the half chip.
inline constexpr std::array<int, 8> ChipDenominations{1, 5, 25, 100, 250, 500, 1000, 5000};
inline constexpr int ChipSize = 50;     // a chip is drawn 50 x 50
inline constexpr int ChipStackStep = 7; // each chip lies 7 pixels above the one below

// How many chips of each denomination (same order as ChipDenominations) make the amount,
// taken greedily from the largest.
std::array<int, 8> ChipCounts(int amount);

// The height of a stack of `chips` whole chips: chips x 7 + 50 (room for a half chip on top).
int ChipStackHeight(int chips);

// The stack picture, `width` wide: filled with `background`, then the chips from the bottom
// up, largest denominations first, centred, each 7 pixels higher, and the half chip on top.
// The pictures are read from the program folder; a missing one leaves its place empty.
QImage ChipStackPicture(int width, int amount, bool halfChip, const QColor& background);

// Shows `amount` (and a half chip on top when `halfChip`) as a stack on the picture: the label
// takes the stack's height with its bottom edge kept, and the picture is filled first with the
// colour of its current bottom-left pixel. An amount of 0 leaves one chip-sized empty picture.
void DrawChipStack(QLabel* image, int amount, bool halfChip);
