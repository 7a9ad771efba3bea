// Feeds arbitrary bytes to the SAX reader that the tile maps and other XML
// files go through, with a delegate that touches every name and value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/SAXParser.h"

namespace {

class Touch : public engine::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** attributes) override {
        sum_ += std::strlen(name);
        for (const char** a = attributes; a != nullptr && *a != nullptr; ++a) {
            sum_ += std::strlen(*a);
        }
    }
    void endElement(void*, const char* name) override { sum_ += std::strlen(name); }
    void textHandler(void*, const char* text, size_t length) override {
        for (size_t i = 0; i < length; ++i) sum_ += static_cast<unsigned char>(text[i]);
    }

private:
    size_t sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // An exact copy, so reading past the input is caught.
    std::vector<char> text(data, data + size);
    Touch delegate;
    engine::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&delegate);
    parser.parse(text.data(), static_cast<long>(text.size()));
    return 0;
}
