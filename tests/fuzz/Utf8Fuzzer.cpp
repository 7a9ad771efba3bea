// Feeds arbitrary bytes to the UTF-8 readers: the engine's conversion to
// UTF-32 (labels) and the property lists' validity check. Text that is
// accepted must convert back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/StringUtils.h"
#include "system/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool valid = fnd::isValidUTF8(text);
    std::u32string wide;
    if (engine::StringUtils::UTF8ToUTF32(text, wide) && valid) {
        std::string back;
        if (!engine::StringUtils::UTF32ToUTF8(wide, back) || back != text) std::abort();
    }
    return 0;
}
