// Shared by the fuzz targets whose reader takes a file and not bytes: each
// fuzzing process gets a scratch folder of its own (parallel jobs must never
// write each other's inputs), removed when the process ends normally.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/ValueHelper.h"

namespace pw::fuzz {

// Ends with '/'.
inline const std::string& scratchDir()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::string& dir = *new std::string([] {
        char pattern[] = "/tmp/pw-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return std::string(made) + "/";
    }());
    return dir;
}

inline void writeFile(const std::string& path, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::abort();
    }
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The bytes as the game writes them: the input stays readable JSON to the
// fuzzer, and the reader sees a well-scrambled file.
inline std::string scrambled(std::string_view bytes)
{
    std::string text(bytes);
    ValueHelper::encode(text);
    return text;
}

} // namespace pw::fuzz
