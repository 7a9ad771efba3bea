#pragma once

#include <cstddef>
#include <exception>
#include <vector>

// An in-place XML scanner that reports a document as callbacks. It writes
// terminating NUL bytes into the text it scans and hands out pointers into
// that text, so nothing is copied. It never reads past the length it is given.
namespace rapidxml {

// Raised by the scanner for malformed input; caught by its callers.
class parse_error : public std::exception {
public:
    parse_error(const char* message, const char* where) : message_(message), where_(where) {}
    const char* what() const noexcept override { return message_; }
    // The position in the text where the error arose.
    const char* where() const { return where_; }

private:
    const char* message_;
    const char* where_;
};

// The callbacks the scanner makes, in document order.
class xml_sax3_handler {
public:
    virtual ~xml_sax3_handler() = default;
    virtual void onElementName(char* name, size_t length) = 0;
    // Name and value are NUL-terminated; the value has its entities replaced.
    virtual void onAttribute(const char* name, size_t nameLength, const char* value,
                             size_t valueLength) = 0;
    virtual void onAttributesEnd() = 0;
    virtual void onElementEnd(const char* name, size_t length) = 0;
    virtual void onText(const char* text, size_t length) = 0;
};

// Gathers an element's attributes and reports the element start once they
// are all known, as one list of alternating names and values ended by null.
class xml_sax2_handler : public xml_sax3_handler {
public:
    xml_sax2_handler() { attributes_.reserve(64); }

    void onElementName(char* name, size_t length) override;
    void onAttribute(const char* name, size_t nameLength, const char* value,
                     size_t valueLength) override;
    void onAttributesEnd() override;
    void onElementEnd(const char* name, size_t length) override;
    void onText(const char* text, size_t length) override;

    virtual void startElement(const char* name, size_t length, const char** attributes,
                              size_t count) = 0;
    virtual void endElement(const char* name, size_t length) = 0;
    virtual void textHandler(const char* text, size_t length) = 0;

private:
    char* elementName_ = nullptr;
    size_t elementNameLength_ = 0;
    std::vector<const char*> attributes_;
};

// Scans `length` bytes of `text` (up to the first NUL when length is 0),
// modifying it in place. Throws parse_error on malformed input; callbacks
// already made stay made.
void parse_sax(char* text, size_t length, xml_sax3_handler& handler);

}  // namespace rapidxml
