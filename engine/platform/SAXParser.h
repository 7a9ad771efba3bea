#pragma once

#include <cstddef>
#include <string>

namespace engine {

class SAXParser;

// Receives an XML document as a stream of callbacks. Every callback gets the
// parser as its context. Names, values and text are NUL-terminated and live
// only for the call.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // `attributes` alternates names and values (entities replaced) and ends
    // with a null pointer.
    virtual void startElement(void* context, const char* name, const char** attributes) = 0;
    virtual void endElement(void* context, const char* name) = 0;
    // A run of character data with its entities replaced; `length` counts the
    // bytes after replacement.
    virtual void textHandler(void* context, const char* text, size_t length) = 0;
};

class SAXParser {
public:
    SAXParser() = default;

    // The encoding is not used; documents are read as UTF-8.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }

    // Reads the whole file through the file utilities and parses it. False
    // when the file is missing or empty, or the document is malformed.
    bool parse(const std::string& fileName);
    // Parses `length` bytes of `text` in place (up to the first NUL when
    // length is below 1); the text is modified. False when the document is
    // malformed; the callbacks for what came before the error were made.
    bool parse(char* text, long length);

    SAXDelegator* getDelegator() const { return delegator_; }

private:
    SAXDelegator* delegator_ = nullptr;
};

}  // namespace engine
