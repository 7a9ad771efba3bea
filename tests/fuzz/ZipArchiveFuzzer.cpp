// Feeds arbitrary bytes to the zip-member reader as an archive file, asking
// for its first member by name (and for a name it may not hold).

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeFile("archive.zip", data, size);
    std::string member = "missing";
    if (unzFile archive = unzOpen(path.c_str())) {
        char name[260] = {};
        unz_file_info info{};
        if (unzGoToFirstFile(archive) == UNZ_OK &&
            unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
                UNZ_OK) {
            member = name;
        }
        unzClose(archive);
    }
    ssize_t length = 0;
    std::free(engine::FileUtils::getInstance()->readFileFromZip(path, member, &length));
    return 0;
}
