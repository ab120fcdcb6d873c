#pragma once

class QLabel;

// Marks the chosen chip button: its chip is drawn twice, once offset by 4 pixels to the lower
// right, so it looks lifted. The previously marked picture gets its own picture back;
// choosing the marked picture again changes nothing; null only unmarks the previous one.
void SelectChipImage(QLabel* image);

// The picture marked now, or null.
QLabel* SelectedChipImage();
