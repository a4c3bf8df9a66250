// A temporary directory for tests that need files on disk, made with mkdtemp
// and removed with everything in it when the test ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pw::test {

class ScratchDir {
public:
    ScratchDir()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "pw-test-XXXXXX").string();
        if (ec) pattern = "/tmp/pw-test-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) _path = std::string(buffer.data()) + "/";
    }
    ~ScratchDir()
    {
        if (_path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool isValid() const { return !_path.empty(); }
    // Ends in '/'.
    const std::string& path() const { return _path; }

    // Writes a file below the directory, making its parents; returns its full path.
    std::string write(const std::string& relative, std::string_view content) const
    {
        std::string full = _path + relative;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        if (std::FILE* f = std::fopen(full.c_str(), "wb")) {
            if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return full;
    }
    std::string write(const std::string& relative, const std::vector<unsigned char>& bytes) const
    {
        return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    static std::string read(const std::string& full)
    {
        std::string content;
        if (std::FILE* f = std::fopen(full.c_str(), "rb")) {
            char chunk[4096];
            std::size_t n = 0;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n);
            std::fclose(f);
        }
        return content;
    }

    // The names of the entries directly inside a directory below this one.
    std::vector<std::string> list(const std::string& relative = "") const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(_path + relative, ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string _path;
};

// Sets an environment variable for the life of the object, then puts back
// what was there before (or unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name)) {
            _hadValue = true;
            _oldValue = old;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_hadValue) ::setenv(_name.c_str(), _oldValue.c_str(), 1);
        else ::unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    bool _hadValue = false;
    std::string _oldValue;
};

} // namespace pw::test
