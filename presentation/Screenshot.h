#pragma once

class QWidget;

// The screenshot button of the main window: takes the picture of the window's client area,
// asks for the file with ChooseFile ("出力先を選択してください。", "*.jpg") and writes the
// picture there as a JPEG of default quality, replacing an existing file. Cancelling writes
// nothing; a failed write shows an error message box.
void SaveScreenshot(QWidget* mainWindow);
