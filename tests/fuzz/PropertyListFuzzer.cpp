// Feeds arbitrary bytes to the property-list readers (XML and binary, told
// apart by the "bplist00" header), then writes what was read in both forms
// and reads it back: a list that was read must survive the round trip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto object = fnd::propertyListFromData(data, size);
    if (!object || !fnd::isPropertyListObject(*object)) return 0;
    for (const auto& written : {fnd::xmlPropertyListData(*object),
                                fnd::binaryPropertyListData(*object)}) {
        if (!written) std::abort();
        if (!fnd::propertyListFromData(written->data(), written->size())) std::abort();
    }
    return 0;
}
