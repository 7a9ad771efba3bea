#pragma once

// Helpers shared by the fuzz entry points.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace fuzz {

// A private directory for files a reader must find on disk, made once per
// process (so parallel fuzzers do not share it); ends with '/'.
inline const std::string& directory() {
    static const std::string path = [] {
        char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return path;
}

inline std::string writeFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = directory() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
