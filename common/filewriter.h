#pragma once

#include <string>
#include <string_view>

// A text file written piece by piece through a large buffer: for files that grow by many
// short lines (a run's play log and graph file), where opening the file for every line
// would dominate the run. Part of the file module: the path is code page 932 text.
// Errors raise FileError (common/fileio.h).
class FileWriter
{
public:
    enum class Mode { Replace, Append };

    // Opens (creating when missing) the file; Replace empties it first.
    FileWriter(std::string_view path, Mode mode);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(std::string_view bytes);
    // The line and "\r\n".
    void WriteLine(std::string_view line);
    // Copies the whole content of another file (code page 932 path) to the end of this one.
    void WriteFileContents(std::string_view path);
    // Writes out what is buffered.
    void Flush();
    // Flushes and closes; further writes are errors. The destructor closes without raising.
    void Close();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string buffer_;
    int fd_ = -1;
};

// Renames a file over another (same file system), replacing it at once: false on failure.
bool MoveFileOver(std::string_view from, std::string_view to);
