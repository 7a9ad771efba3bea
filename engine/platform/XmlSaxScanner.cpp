/*
 * Walks XML text with a single read pointer and turns it into handler callbacks. parse_sax builds
 * a Scanner whose document loop hands what follows each '<' to node; node skips declarations and
 * comments or calls element, which reads attributes and then contents, and contents calls node
 * again for children. Nesting is therefore recursion, and an inner element ends before its parent.
 * Decoded text is written over the raw text behind the read position, which works because it is
 * never longer than its source. xml_sax2_handler receives the callbacks and holds name and
 * attributes back until startElement can be called.
 */
#include "engine/platform/XmlSaxScanner.h"

#include <cstdint>
#include <cstring>

namespace rapidxml {

// Keeps only the pointer: the name is not terminated yet, and it is needed again in
// onAttributesEnd after the attributes have arrived.
void xml_sax2_handler::onElementName(char* name, size_t length) {
    elementName_ = name;
    elementNameLength_ = length;
}

// Stores pointers into the scanned text, valid as long as that buffer. The lengths are dropped
// because both strings are NUL-terminated.
void xml_sax2_handler::onAttribute(const char* name, size_t, const char* value, size_t) {
    attributes_.push_back(name);
    attributes_.push_back(value);
}

void xml_sax2_handler::onAttributesEnd() {
    attributes_.push_back(nullptr);
    // The name is terminated only for the call: the byte after it may be the
    // '>' or '/' the scanner still has to read.
    char saved = elementName_[elementNameLength_];
    elementName_[elementNameLength_] = '\0';
    // The count leaves out the closing null and counts names and values separately: two attributes
    // make five entries and a count of 4.
    startElement(elementName_, elementNameLength_, attributes_.data(), attributes_.size() - 1);
    elementName_[elementNameLength_] = saved;
    // Clearing keeps the vector's capacity, so later elements reuse it, and it stops these
    // attributes from showing up on the next element.
    attributes_.clear();
}

void xml_sax2_handler::onElementEnd(const char* name, size_t length) {
    endElement(name, length);
}

void xml_sax2_handler::onText(const char* text, size_t length) {
    textHandler(text, length);
}

namespace {

constexpr unsigned char kNoDigit = 0xFF;

unsigned char digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned char>(c - 'A' + 10);
    return kNoDigit;
}

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isElementNameChar(char c) {
    return c != '\0' && !isWhite(c) && c != '/' && c != '>' && c != '?';
}

bool isAttributeNameChar(char c) {
    return c != '\0' && !isWhite(c) && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' &&
           c != '?';
}

class Scanner {
public:
    Scanner(char* text, size_t length, xml_sax3_handler& handler)
        : p_(text), end_(text + length), handler_(handler) {}

    void document() {
        // Steps over a UTF-8 byte order mark, which would otherwise fail the test for '<' below.
        if (available() >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB &&
            static_cast<unsigned char>(p_[2]) == 0xBF) {
            p_ += 3;
        }
        for (;;) {
            skipWhite();
            if (atEnd()) return;
            // Outside the root only white space and markup are accepted; loose text is an error
            // here.
            if (*p_ != '<') fail("expected <");
            ++p_;
            node();
        }
    }

private:
    // A NUL ends the text even before end_, so the given length is an upper bound.
    bool atEnd() const { return p_ >= end_ || *p_ == '\0'; }
    size_t available() const { return static_cast<size_t>(end_ - p_); }
    // The error keeps a pointer into the scanned text, so where() is usable only while that buffer
    // lives.
    [[noreturn]] void fail(const char* message) const { throw parse_error(message, p_); }
    void needMore() const {
        if (atEnd()) fail("unexpected end of data");
    }

    void skipWhite() {
        while (!atEnd() && isWhite(*p_)) ++p_;
    }

    // Whether the text at the current position starts with `prefix`.
    bool startsWith(const char* prefix, bool anyCase = false) const {
        const size_t n = std::strlen(prefix);
        if (available() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = p_[i];
            // Only the text is lowered, so a prefix used with anyCase must itself be in lower
            // case.
            if (anyCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    }

    // Moves past the next occurrence of `terminator`.
    void skipPast(const char* terminator) {
        // The terminator is tested before the end, so one that closes the text exactly is still
        // found; running out first is an error.
        while (!startsWith(terminator)) {
            needMore();
            ++p_;
        }
        p_ += std::strlen(terminator);
    }

    // Entered just after a '<' and returns just past the construct. The order of tests matters:
    // the bare "?" and "!" cases would swallow the longer forms if they came first.
    void node() {
        if (startsWith("?xml", true) && available() > 4 && isWhite(p_[4])) {
            p_ += 4;
            skipPast("?>");
        } else if (startsWith("?")) {
            ++p_;
            skipPast("?>");
        } else if (startsWith("!--")) {
            p_ += 3;
            skipPast("-->");
        } else if (startsWith("![CDATA[")) {
            // CDATA is stepped over like a comment, so its content never reaches onText.
            p_ += 8;
            skipPast("]]>");
        } else if (startsWith("!DOCTYPE") && available() > 8 && isWhite(p_[8])) {
            p_ += 9;
            doctype();
        } else if (startsWith("!")) {
            ++p_;
            skipPast(">");
        } else {
            element();
        }
    }

    // A '>' inside the square brackets belongs to an inner declaration. In "<!DOCTYPE a [<!ELEMENT
    // a ANY>]>" the first '>' is met at depth 1 and passed over, the last at depth 0 ends it.
    void doctype() {
        int depth = 0;
        for (;;) {
            needMore();
            const char c = *p_++;
            if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                return;
            }
        }
    }

    void element() {
        char* name = p_;
        while (!atEnd() && isElementNameChar(*p_)) ++p_;
        if (p_ == name) {
            // Tells text that stops after '<' from text with a wrong character there.
            needMore();
            fail("expected element name");
        }
        const size_t nameLength = static_cast<size_t>(p_ - name);
        handler_.onElementName(name, nameLength);

        skipWhite();
        while (!atEnd() && isAttributeNameChar(*p_)) attribute();
        // The start is reported with the name terminated in place, which needs
        // the byte after the name to lie inside the text.
        needMore();
        handler_.onAttributesEnd();

        // The '/' form has no contents, yet its end is reported below just like that of an element
        // with a closing tag.
        if (*p_ == '/') {
            ++p_;
            needMore();
            if (*p_ != '>') fail("expected >");
            ++p_;
        } else if (*p_ == '>') {
            ++p_;
            contents();
        } else {
            fail("expected >");
        }
        // The byte after the name has been read by now, so it can be overwritten for good; it
        // could not before onAttributesEnd, which restores it.
        name[nameLength] = '\0';
        handler_.onElementEnd(name, nameLength);
    }

    void attribute() {
        char* name = p_;
        while (!atEnd() && isAttributeNameChar(*p_)) ++p_;
        char* nameEnd = p_;
        skipWhite();
        needMore();
        // Checked before the terminator goes in, because without a space before it the '=' is the
        // very byte that nameEnd points at.
        if (*p_ != '=') fail("expected =");
        *nameEnd = '\0';
        ++p_;
        skipWhite();
        needMore();
        const char quote = *p_;
        if (quote != '\'' && quote != '"') fail("expected ' or \"");
        ++p_;
        char* value = p_;
        // `out` writes while p_ reads. The raw value 1&amp;2 takes 7 bytes and is packed into the
        // 3 bytes 1&2 at the same start.
        char* out = p_;
        while (!atEnd() && *p_ != quote) {
            if (*p_ == '&') {
                entity(out);
            } else {
                *out++ = *p_++;
            }
        }
        if (atEnd()) fail("expected ' or \"");
        // Past the quote first: when no entity shrank the value, the terminator lands on the quote
        // itself.
        ++p_;
        *out = '\0';
        handler_.onAttribute(name, static_cast<size_t>(nameEnd - name), value,
                             static_cast<size_t>(out - value));
        skipWhite();
    }

    void contents() {
        for (;;) {
            // Remembered so that white space before real text can be given back: "  hi" is
            // reported with its spaces, while white space that only separates tags is not
            // reported.
            char* start = p_;
            skipWhite();
            needMore();
            if (*p_ != '<') {
                p_ = start;
                char* out = start;
                while (!atEnd() && *p_ != '<') {
                    if (*p_ == '&') {
                        entity(out);
                    } else {
                        *out++ = *p_++;
                    }
                }
                needMore();
                // The '<' may be overwritten by the terminator below when no
                // entity shrank the text, so step past it first.
                ++p_;
                *out = '\0';
                handler_.onText(start, static_cast<size_t>(out - start));
            } else {
                ++p_;
            }
            // Just after a '<'.
            if (!atEnd() && *p_ == '/') {
                // The closing name is stepped over and not compared; element reports the end with
                // the name from its opening tag.
                ++p_;
                while (!atEnd() && isElementNameChar(*p_)) ++p_;
                skipWhite();
                needMore();
                if (*p_ != '>') fail("expected >");
                ++p_;
                return;
            }
            // A child splits the text around it, so "a<b/>c" inside an element gives two onText
            // calls.
            node();
        }
    }

    // Replaces the entity at the current position (an '&') by its text at
    // `out`; an '&' that starts no known entity is copied as it is.
    void entity(char*& out) {
        static const struct {
            const char* name;
            char replacement;
        } named[] = {
            {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
        // Replaced text is not scanned again, as it lies behind p_: "&amp;lt;" becomes "&lt;" and
        // stays so.
        for (const auto& e : named) {
            if (startsWith(e.name)) {
                *out++ = e.replacement;
                p_ += std::strlen(e.name);
                return;
            }
        }
        if (startsWith("&#")) {
            const bool hex = available() > 2 && p_[2] == 'x';
            char* digits = p_ + (hex ? 3 : 2);
            const uint32_t base = hex ? 16 : 10;
            uint32_t code = 0;
            char* q = digits;
            while (q < end_ && digitValue(*q) != kNoDigit) {
                // Saturate far above the largest code point.
                code = code > 0x10FFFF ? code : code * base + digitValue(*q);
                ++q;
            }
            // Without a digit, as in "&#;", nothing is consumed here and the '&' is copied below
            // as plain text.
            if (q != digits) {
                // Moved ahead first, so that the encoded bytes land behind the read position and
                // an error points past the digits.
                p_ = q;
                if (code > 0x10FFFF) fail("invalid numeric character entity");
                encode(code, out);
                if (atEnd() || *p_ != ';') fail("expected ;");
                ++p_;
                return;
            }
        }
        *out++ = *p_++;
    }

    // Writes the code as one to four UTF-8 bytes, the lead byte first: 0xE9 gives 0xC3 0xA9, and
    // 0x20AC gives 0xE2 0x82 0xAC.
    static void encode(uint32_t code, char*& out) {
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The next byte to read. Writes go to positions at or before it, so unread text stays intact.
    char* p_;
    char* const end_;
    xml_sax3_handler& handler_;
};

}  // namespace

void parse_sax(char* text, size_t length, xml_sax3_handler& handler) {
    if (text == nullptr) return;
    // A zero length needs NUL-terminated text; with any other length the terminator is not
    // required.
    if (length == 0) length = std::strlen(text);
    Scanner(text, length, handler).document();
}

}  // namespace rapidxml
