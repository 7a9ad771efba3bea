/*
 * Feeds XML text to the SAX parser and compares the callbacks it makes, in order, with expected
 * lines of text. A recording delegator turns each callback into a string, so a whole parse becomes
 * one list that can be compared at once. Malformed input is run twice, through the parser for its
 * false result and through the underlying scanner for the message of the exception. Further tests
 * cover the length argument and files found through the search paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SAXParser.h"
#include "engine/platform/XmlSaxScanner.h"
#include "tests/engine/platform/FileUtilsFixture.h"

namespace {

// Writes every callback as one line of text.
class Recorder : public engine::SAXDelegator {
public:
    // The attributes arrive as one array of alternating names and values that ends with a null
    // name, hence the step of two. An element without attributes still needs the array with its
    // terminator, since the first entry is read unconditionally.
    void startElement(void* context, const char* name, const char** attributes) override {
        EXPECT_NE(context, nullptr);
        std::string line = std::string("start ") + name;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            line += std::string(" ") + a[0] + "=" + a[1];
        }
        events.push_back(line);
    }
    void endElement(void*, const char* name) override {
        events.push_back(std::string("end ") + name);
    }
    // The text must be terminated at its length as well as counted, so that a delegator may treat
    // it as a C string. In \"<a>x<b/>\" the character after x in the document is <, yet text[1]
    // has to read as zero.
    void textHandler(void*, const char* text, size_t length) override {
        EXPECT_EQ(text[length], '\0');
        events.push_back("text [" + std::string(text, length) + "] " + std::to_string(length));
    }

    // Holds copies of the names and texts, so the list stays valid after the parser has gone.
    std::vector<std::string> events;
};

struct Result {
    bool ok;
    std::vector<std::string> events;
};

// Takes the document by value, so the parser works on a private buffer and the table row stays as
// written for later use.
Result parse(std::string document) {
    Recorder recorder;
    engine::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&recorder);
    // An empty document would pass length 0, which means reading to the terminator rather than
    // parsing nothing.
    const bool ok = parser.parse(document.data(), static_cast<long>(document.size()));
    return {ok, recorder.events};
}

using Events = std::vector<std::string>;

TEST(SAXParserTest, ReportsDocumentsInOrder) {
    const struct {
        const char* name;
        const char* document;
        // Text lines end with the length in bytes, not characters: AA, a two-byte and a four-byte
        // UTF-8 sequence make 8. An unknown entity is kept literally, so five decoded characters
        // plus the seven of \"&other;\" make 12.
        Events events;
    } cases[] = {
        {"attributes with entities",
         "<a x=\"1 &lt; 2\" y='it&apos;s'/>",
         {"start a x=1 < 2 y=it's", "end a"}},
        {"white space only", "<a>  \n\t</a>", {"start a", "end a"}},
        {"text keeps its spaces", "<a> hi </a>", {"start a", "text [ hi ] 4", "end a"}},
        {"mixed content",
         "<a>x<b/>y</a>",
         {"start a", "text [x] 1", "start b", "end b", "text [y] 1", "end a"}},
        {"cdata is not reported", "<a><![CDATA[<not> & text]]></a>", {"start a", "end a"}},
        {"numeric entities",
         "<a>&#x41;&#65;&#xE9;&#x1F600;</a>",
         {"start a", "text [AA\xC3\xA9\xF0\x9F\x98\x80] 8", "end a"}},
        {"all named entities",
         "<a>&amp;&apos;&quot;&lt;&gt;&other;</a>",
         {"start a", "text [&'\"<>&other;] 12", "end a"}},
        {"closing name is not compared",
         "<a><b></c></a>",
         {"start a", "start b", "end b", "end a"}},
        {"prolog, comments and doctype are skipped",
         "<?XML version=\"1.0\"?><!DOCTYPE map [<!ELEMENT map ANY>]><!-- c --><?pi x?>"
         "<map v='1'><!-- inner --></map>",
         {"start map v=1", "end map"}},
        {"byte-order mark", "\xEF\xBB\xBF<a/>", {"start a", "end a"}},
        {"spaces around equals", "<a  k = \"v\"  >t</a >", {"start a k=v", "text [t] 1", "end a"}},
        {"nested",
         "<map><layer name=\"g\"><data>1,2</data></layer></map>",
         {"start map", "start layer name=g", "start data", "text [1,2] 3", "end data", "end layer",
          "end map"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = parse(c.document);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.events, c.events);
    }
}

// The scanner's message for each kind of malformed input, and the callbacks
// that were made before the error.
TEST(SAXParserTest, MalformedDocumentsFail) {
    const struct {
        const char* name;
        // A std::string rather than a char pointer, because one row has a NUL inside its content
        // and gives its length, 9, explicitly; a C string would end at the NUL.
        std::string document;
        const char* message;
        // Callbacks made before the error are not taken back. An element is reported before its
        // closing > or / is checked, so \"<a/x>\" still yields a start, while text cut off by the
        // end of data is not reported.
        Events before;
    } cases[] = {
        {"text before the root", "x<a/>", "expected <", {}},
        {"no element name", "< a/>", "expected element name", {}},
        {"attribute without value", "<a x/>", "expected =", {}},
        {"unquoted value", "<a x=1/>", "expected ' or \"", {}},
        {"unclosed value", "<a x='1/>", "expected ' or \"", {}},
        {"bad end of tag", "<a/x>", "expected >", {"start a"}},
        {"entity without semicolon", "<a>&#65x</a>", "expected ;", {"start a"}},
        {"code point too large",
         "<a>&#x110000;</a>",
         "invalid numeric character entity",
         {"start a"}},
        {"truncated inside an element",
         "<map><layer name='g'>text",
         "unexpected end of data",
         {"start map", "start layer name=g"}},
        {"truncated inside a tag", "<map><lay", "unexpected end of data", {"start map"}},
        {"truncated after the name", "<a", "unexpected end of data", {}},
        {"truncated comment", "<a/><!-- x", "unexpected end of data", {"start a", "end a"}},
        {"truncated doctype", "<!DOCTYPE x [ <a>", "unexpected end of data", {}},
        {"NUL inside content", std::string("<a>x\0</a>", 9), "unexpected end of data", {"start a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = parse(c.document);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.events, c.before);

        // The scanner itself names the error.
        struct Quiet : rapidxml::xml_sax2_handler {
            void startElement(const char*, size_t, const char**, size_t) override {}
            void endElement(const char*, size_t) override {}
            void textHandler(const char*, size_t) override {}
        } quiet;
        // The row is const and the scanner is given writable characters, so it gets its own copy.
        std::string copy = c.document;
        try {
            // The scanner reports errors by throwing, where SAXParser::parse returns false; coming
            // back normally is therefore the failure here.
            rapidxml::parse_sax(copy.data(), copy.size(), quiet);
            ADD_FAILURE() << "no error";
        } catch (const rapidxml::parse_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(SAXParserTest, NeverReadsPastTheGivenLength) {
    // Only the first part of the buffer is the document; what follows would
    // complete it if the scanner looked there.
    std::string buffer = "<a>text</a>";
    Recorder recorder;
    engine::SAXParser parser;
    parser.setDelegator(&recorder);
    // Seven characters are \"<a>text\". The closing tag right behind them must not be seen, so the
    // text never completes and is not reported.
    EXPECT_FALSE(parser.parse(buffer.data(), 7));
    EXPECT_EQ(recorder.events, (Events{"start a"}));

    // A heap block of exactly the document's size, so that the sanitizer
    // sees any read beyond it.
    for (const std::string text : {"<a x='1'", "<a>", "<a>&#x4", "<a>&am", "<a><!--", "<a"}) {
        // A vector of characters has no terminating zero after its last element, unlike
        // std::string, so looking for one would already leave the block.
        std::vector<char> exact(text.begin(), text.end());
        EXPECT_FALSE(parser.parse(exact.data(), static_cast<long>(exact.size()))) << text;
    }
}

TEST(SAXParserTest, LengthBelowOneReadsToTheTerminator) {
    std::string document = "<a>t</a>";
    Recorder recorder;
    engine::SAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse(document.data(), 0));
    EXPECT_EQ(recorder.events, (Events{"start a", "text [t] 1", "end a"}));
}

class SAXParserFileTest : public test::FileUtilsTest {};

TEST_F(SAXParserFileTest, ParsesFilesFoundThroughTheSearchPaths) {
    bundle.write("maps/plain.tmx", "<map w='2'><data>1,2</data></map>");
    bundle.write("maps/bom.tmx", "\xEF\xBB\xBF<map w='2'><data>1,2</data></map>");
    bundle.write("maps/empty.tmx", "");
    bundle.write("maps/cut.tmx", "<map w='2'><data>1,");
    // The files are then named without their directory, so opening them depends on the search
    // path.
    utils->setSearchPaths({"maps"});

    const Events expected{"start map w=2", "start data", "text [1,2] 3", "end data", "end map"};
    for (const char* name : {"plain.tmx", "bom.tmx"}) {
        Recorder recorder;
        engine::SAXParser parser;
        parser.setDelegator(&recorder);
        EXPECT_TRUE(parser.parse(std::string(name))) << name;
        EXPECT_EQ(recorder.events, expected) << name;
    }
    // Covers a file with no content, one cut off inside an element and one that was never written;
    // in each case the result is false.
    for (const char* name : {"empty.tmx", "cut.tmx", "missing.tmx"}) {
        Recorder recorder;
        engine::SAXParser parser;
        parser.setDelegator(&recorder);
        EXPECT_FALSE(parser.parse(std::string(name))) << name;
    }
}

}  // namespace
