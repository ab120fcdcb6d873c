#pragma once

#include "common/datetime.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Files and folders. Every path is code page 932 text with "/" between its parts; this module
// is the only one that touches the file system and converts paths to UTF-8 file names there
// (and listed names back to code page 932). Both conversions are the reversible ones of
// common/eucsjis.h: a character without a code travels escaped and names the same file.
//
// Linux stand-ins for the attributes the operations speak of:
// - read-only: a file with no write permission bit at all. Writes through this module refuse
//   such a file even when the process could write it (as root), like the attribute does.
// - hidden: a name that begins with "."; there are no system files.
// - a symbolic link is an entry of its own: deleting or emptying never follows one.

// Result codes of the folder and copy/delete operations.
inline constexpr int kFileOk = 0;
inline constexpr int kFileNotDeleted = -5;   // a file could not be copied or deleted
inline constexpr int kFolderNotCreated = -6; // a folder could not be created
inline constexpr int kFolderNotRemoved = -7; // a folder could not be removed
inline constexpr int kFolderRefused = -10;   // empty path or the root folder

// The input/output error that ReadWholeFile, WriteWholeFile and AppendTextLine raise.
// `error` is the errno value; `path` the code page 932 path; what() names both.
struct FileError : std::runtime_error
{
    FileError(int error, std::string path, std::string_view action);

    int error;
    std::string path;
};

// The whole file; empty when it does not exist. Other errors raise FileError.
std::string ReadWholeFile(std::string_view path);

// At most maxBytes of a regular file (a link to one counts) into bytes: false when the path
// names no regular file (nothing, a folder, a device, a pipe) or it cannot be read. Reading
// stops at maxBytes, so asking for one byte more than a caller accepts tells it that a file
// is too long without reading all of it.
bool ReadRegularFile(std::string_view path, std::size_t maxBytes, std::string& bytes);

// Creates or replaces the file with exactly these bytes. The bytes go to a temporary file in
// the same folder, which is then renamed over the target, so the old content stays whole when
// anything fails. A read-only target is refused. Errors raise FileError.
void WriteWholeFile(std::string_view path, std::string_view bytes);

// Appends the line and "\r\n", creating the file when missing. Errors raise FileError.
void AppendTextLine(std::string_view line, std::string_view path);

// Creates the folder and every missing parent: 0, or -6. An empty path gives 0.
int ForceFolders(std::string_view path);

// Whether the folder exists (links to folders count).
bool FolderExists(std::string_view path);

// Whether a file (not a folder) exists at the path (links to files count).
bool FileExists(std::string_view path);

// Makes sure the folder part of a file path exists, deleting a plain file of that name first:
// 0, or -6.
int EnsureParentFolder(std::string_view filePath);

// Sets or clears the read-only state (all write bits off / the owner's write bit on), keeping
// the other permission bits. False when the file cannot be changed.
bool SetReadOnly(std::string_view path, bool on);

// Deletes a file (or link) with up to 5 attempts, 50 ms apart while messages are processed:
// 0 when deleted or when there is nothing to delete (empty path, missing, a folder), else -5.
int DeleteFileRetry(std::string_view path);

// Without "*": DeleteFileRetry of the path. With "*" (and "?") in the name part: every entry
// of that folder matching the pattern (case-insensitive; hidden entries too, folders left
// alone) is deleted; the result is that of the last deletion, 0 when nothing matched.
int DeleteMatching(std::string_view pathOrPattern);

// Copies a file, replacing the destination (read-only or not, a link itself rather than the
// file it names); the copy keeps the source's permission bits, less set-ID bits, and its
// last-write time. The copy goes to a temporary file beside the destination, renamed over it
// once complete, so a failed copy leaves the destination as it was. Up to 10 attempts, 300
// ms apart while messages are processed. False for a missing source or when every attempt
// failed.
bool CopyFileRetry(std::string_view source, std::string_view destination);

// CopyFileRetry as a result code: 0 or -5.
int CopyFileChecked(std::string_view source, std::string_view destination);

// Deletes everything below the folder and keeps the folder: 0, -5 (a file stayed), -7 (a
// sub-folder stayed) or -10 (empty path or the root folder "/").
int EmptyFolderTree(std::string_view folder);

// EmptyFolderTree, then removes the folder itself. A failure of that last step returns the
// errno value (positive).
int RemoveFolderTree(std::string_view folder);

// Replaces the list with the full paths of the folder's files (not sub-folders, not hidden),
// in the order the file system lists them.
void ListFolderFiles(std::string_view folder, std::vector<std::string>& list);

// Replaces the list with one line per file below the root, at any depth, hidden files left
// out: relative path, last-write time "yyyymmddhhnnss" and size, joined with "," (a path
// holding "," is quoted). The relative path is the full path less the root, so it begins
// with "/" when the root was given without one. Sorted without regard to case.
void ListTree(std::string_view root, std::vector<std::string>& list);

// The file's last-write time in local time; the zero date (1899-12-30) when it is missing.
DateTime GetFileDateTime(std::string_view path);

// Sets the file's last-write time from a local time, keeping its last-access time. False when
// the file cannot be changed.
bool SetFileDateTime(std::string_view path, const DateTime& value);

// Size in bytes of the first file matching the path ("*" and "?" allowed in the name part),
// -1 when none.
std::int64_t FileSizeOf(std::string_view path);

// The folder for temporary files ($TMPDIR, else /tmp), with a trailing "/".
std::string TempFolder();
