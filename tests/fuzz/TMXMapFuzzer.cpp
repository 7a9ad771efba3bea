// Feeds arbitrary bytes to the tile-map reader as a map file. A tileset file
// beside it ("ext.tsx") is written from the same bytes, so references to it
// are explored too.
//
// Build as described in ImageFuzzer.cpp, then:
//
//   cmake --build build-fuzz --target tmx_map_fuzzer
//   build-fuzz/tests/fuzz/tmx_map_fuzzer -max_len=8192 CORPUS_DIR

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/2d/TMXMapInfo.h"
#include "engine/base/AutoreleasePool.h"

namespace {

const std::string& directory() {
    static const std::string path = [] {
        char pattern[] = "/tmp/tmx-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string map = directory() + "map.tmx";
    writeFile(map, data, size);
    writeFile(directory() + "ext.tsx", data, size / 2);
    engine::TMXMapInfo::create(map);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
