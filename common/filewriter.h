#pragma once

#include <initializer_list>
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

// A file that appears whole or not at all: the lines go to a work file beside it (path +
// ".part"), which Commit() renames over the file. Destroyed without a commit (an error, a
// cancel), the work file is deleted and the file is as it was.
class StagedFileWriter
{
public:
    explicit StagedFileWriter(std::string_view path);
    ~StagedFileWriter();
    StagedFileWriter(const StagedFileWriter&) = delete;
    StagedFileWriter& operator=(const StagedFileWriter&) = delete;

    void WriteLine(std::string_view line) { writer_.WriteLine(line); }
    // Flushes, closes and renames the work file over the file. Errors raise FileError and
    // leave no work file behind.
    void Commit();

    const std::string& Path() const { return path_; }
    const std::string& WorkPath() const { return writer_.Path(); }

private:
    std::string path_;
    FileWriter writer_;
    bool done_ = false;
};

// Renames a file over another (same file system), replacing it at once: false on failure.
bool MoveFileOver(std::string_view from, std::string_view to);

// A FileWriter holds a lock on its file while it is open. Deletes every file of the folder
// whose name ends with one of the endings and that no writer holds, that is, work files left
// by a program that was killed; files another running program is writing stay.
void DeleteAbandonedWorkFiles(std::string_view folder,
                              std::initializer_list<std::string_view> endings);
