/*
 * Parses XML from a file or a caller's buffer and reports it to a delegate as events. Both routes
 * end in the in-place parse, where a handler on the stack relays the scanner's callbacks.
 */
#include "engine/platform/SAXParser.h"

#include <cstring>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/XmlSaxScanner.h"

namespace engine {

namespace {

// Hands the scanner's callbacks to the parser's delegate.
class RapidXmlSaxHander : public rapidxml::xml_sax2_handler {
public:
    explicit RapidXmlSaxHander(SAXParser* parser) : parser_(parser) {}

    void startElement(const char* name, size_t, const char** attributes, size_t) override {
        // The delegate is looked up anew for each event; with none set, the event is dropped and
        // parsing goes on.
        if (SAXDelegator* d = parser_->getDelegator()) d->startElement(parser_, name, attributes);
    }
    void endElement(const char* name, size_t) override {
        if (SAXDelegator* d = parser_->getDelegator()) d->endElement(parser_, name);
    }
    void textHandler(const char* text, size_t length) override {
        if (SAXDelegator* d = parser_->getDelegator()) d->textHandler(parser_, text, length);
    }

private:
    SAXParser* parser_;
};

}  // namespace

bool SAXParser::init(const char*) {
    return true;
}

bool SAXParser::parse(const std::string& fileName) {
    Data data = FileUtils::getInstance()->getDataFromFile(fileName);
    if (data.isNull()) return false;
    // A terminator after the document, so the scanner has one even when the
    // file itself has none.
    std::vector<char> text(data.getBytes(), data.getBytes() + data.getSize());
    text.push_back('\0');
    // The size passed leaves out the added terminator.
    return parse(text.data(), static_cast<long>(data.getSize()));
}

bool SAXParser::parse(char* text, long length) {
    if (text == nullptr) return false;
    // A length below 1 needs NUL-terminated text, since strlen measures it.
    const size_t size = length < 1 ? std::strlen(text) : static_cast<size_t>(length);
    if (size == 0) return true;
    RapidXmlSaxHander handler(this);
    // Only the scanner's own error turns into false; anything else thrown, for instance by a
    // delegate, passes through to the caller.
    try {
        rapidxml::parse_sax(text, size, handler);
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    return true;
}

}  // namespace engine
