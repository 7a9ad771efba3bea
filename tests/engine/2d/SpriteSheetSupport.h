#pragma once

#include <string>
#include <utility>
#include <vector>

#include "RendererTestSupport.h"
#include "tests/support/TempDir.h"

namespace sprite_test {

// One frame of a sheet: its name and the XML of its dictionary's entries.
using FrameXml = std::pair<std::string, std::string>;

// The text of a sheet property list. `metadata` is the XML of the metadata
// dictionary's entries; empty leaves the dictionary out.
inline std::string sheetXml(const std::vector<FrameXml>& frames, const std::string& metadata) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const auto& [name, entries] : frames) {
        xml += "<key>" + name + "</key><dict>" + entries + "</dict>";
    }
    xml += "</dict>";
    if (!metadata.empty()) xml += "<key>metadata</key><dict>" + metadata + "</dict>";
    return xml + "</dict></plist>\n";
}

inline std::string key(const std::string& k, const std::string& value) {
    return "<key>" + k + "</key><string>" + value + "</string>";
}

// A size x size RGBA texture whose texels name their own place: red is
// x × 8, green is y × 8 (rows top first), blue 0, alpha 255.
inline render_test::Bytes coordinatePng(int size) {
    render_test::Bytes rows;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            rows.insert(rows.end(), {uint8_t(x * 8), uint8_t(y * 8), 0, 255});
        }
    }
    return render_test::makePng(uint32_t(size), uint32_t(size), 6 /* RGBA */, 8, rows);
}

inline std::string bytesToString(const render_test::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace sprite_test
