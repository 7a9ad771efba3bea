// Feeds arbitrary bytes to the tile-map reader as a map file. A tileset file
// beside it ("ext.tsx") is written from the same bytes, so references to it
// are explored too.

#include <cstddef>
#include <cstdint>

#include "engine/2d/TMXMapInfo.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string map = fuzz::writeFile("map.tmx", data, size);
    fuzz::writeFile("ext.tsx", data, size / 2);
    engine::TMXMapInfo::create(map);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
