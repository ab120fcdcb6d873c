#pragma once

// Japanese texts (code page 932) for errors the user meets and can act on: a file that could
// not be read or written, with the reason in words.

#include "common/fileio.h"

#include <string>

// "ファイルを読み書きできませんでした：<path>\r\n<reason>", the reason from the error number
// (a full disk, a refused access, a folder in the file's place, …).
std::string FileErrorText(const FileError& error);

// The reason alone, e.g. "ディスクの空き容量が足りません".
std::string FileErrorReason(int error);
