#pragma once

// Support for the tests of the file, process and window helpers: a real temporary folder
// that is removed afterwards, and an environment variable set for one test.

#include "common/eucsjis.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace filetest {

namespace fs = std::filesystem;

// A code page 932 text from a UTF-8 literal.
inline std::string Sj(std::string_view utf8)
{
    return Utf8ToShiftJis(utf8);
}

// The code page 932 path text of a file-system path, in the reversible form the file module
// reads and lists (the same as Sj for a path that code page 932 can write).
inline std::string Cp(const fs::path& path)
{
    return Utf8ToShiftJisReversible(path.string());
}

inline void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder below the system's temporary folder, removed with everything in it
// (write permissions restored first) when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string name = (fs::temp_directory_path() / "corvella-test-XXXXXX").string();
        if (::mkdtemp(name.data()))
            path_ = name;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(path_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable until the object goes.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace filetest
