// Feeds arbitrary bytes to the bitmap-font reader as a .fnt file, which it
// reads as text or, after a "BMF" header, as the binary form.

#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/text/BMFontConfiguration.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BMFontConfiguration::create(fuzz::writeFile("font.fnt", data, size));
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
