#pragma once

// The files the main program needs before it can show the table: the folders, chip and card
// pictures, narrations and effect sounds below the program folder.

#include <string>
#include <vector>

// Relative paths (code page 932, "/" between folders) that must exist; folders end with "/".
std::vector<std::string> RequiredStartupFiles();
// Those that are missing below the program folder (BasePath()).
std::vector<std::string> MissingStartupFiles();
// The message shown when something is missing, with the download page to get it again.
std::string MissingFilesMessage(const std::string& downloadPage);
