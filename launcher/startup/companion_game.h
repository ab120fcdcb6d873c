#pragma once

// Where the companion game "ペロリア" lives: the folder "socialgame/" beside the installation
// folder (in its parent folder), with its program "pelloria". Paths are code page 932 text.

#include <string>
#include <string_view>

// The installation folder's parent folder, with a trailing "/".
std::string InstallationParentFolder(std::string_view installFolder);

// "<parent>socialgame/".
std::string CompanionFolder(std::string_view installFolder);

// "<parent>socialgame/pelloria".
std::string CompanionProgram(std::string_view installFolder);

// Whether the companion game's files can be written: entries can be made in its folder, or,
// while that does not exist yet, the folder can be made in the parent. A trial folder of a
// name of its own is made and removed (permission bits alone say nothing for root or on a
// read-only mount).
bool CompanionFolderWritable(std::string_view installFolder);
