/*
 * Loads a bitmap-font description and turns it into tables of characters and kerning pairs plus a
 * few font-wide values. The path runs from create to parseFile, which reads the whole file into
 * memory and hands it to the text or the binary reader according to its first three bytes. Both
 * readers fill the same members and return the ids of the characters they met, which create then
 * stores. Malformed content is not reported as an error: what cannot be read leaves the default or
 * the earlier value in place.
 */
#include "engine/text/BMFontConfiguration.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Includes the terminating zero, so at most 511 characters of a line are looked at.
constexpr size_t kLineBufferSize = 512;
constexpr size_t kMaxImageNameLength = 254;

// Number readers that behave like the scanf conversions the format is
// defined by ("%d", "%u", "%hd", "%f"): leading white space is skipped, the
// value wraps to the target width, and nothing is stored when no number
// starts there.
bool scanLong(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return false;
    out = value;
    return true;
}

bool scanInt(const char* text, int32_t& out) {
    // Needs no initial value: scanLong returns true only after storing one, and the failure path
    // returns before it is read.
    long value;
    if (!scanLong(text, value)) return false;
    // Keeps the low 32 bits; where long has 64 bits, "4294967295" becomes -1.
    out = static_cast<int32_t>(value);
    return true;
}

bool scanShort(const char* text, int16_t& out) {
    long value;
    if (!scanLong(text, value)) return false;
    out = static_cast<int16_t>(value);
    // Keeps the low 16 bits: "40000" is stored as 40000 - 65536 = -25536.
    return true;
}

bool scanUnsigned(const char* text, uint32_t& out) {
    char* end = nullptr;
    // strtoul accepts a minus sign and negates within the unsigned type, so "-1" reads as
    // 4294967295 instead of failing.
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

bool scanFloat(const char* text, float& out) {
    char* end = nullptr;
    // strtof expects the decimal point of the current C locale; under a locale with a decimal
    // comma, "1.5" reads as 1.
    const float value = std::strtof(text, &end);
    if (end == text) return false;
    out = value;
    return true;
}

bool startsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Puts the value together byte by byte, low byte first, so the result depends on neither the
// machine's byte order nor the alignment of p: bytes 0x34 0x12 give 0x1234. The caller must have
// checked that both bytes exist.
uint16_t readU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Reinterprets the same 16 bits as signed: bytes 0xFE 0xFF give -2.
int16_t readS16(const unsigned char* p) {
    return static_cast<int16_t>(readU16(p));
}
uint32_t readU32(const unsigned char* p) {
    // The bytes are widened before the shift because p[3] << 24 on a plain int would run into the
    // sign bit for values from 128 up.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    auto* configuration = new BMFontConfiguration();
    configuration->characterSet_ = configuration->parseFile(fntFile);
    if (!configuration->characterSet_) {
        // Drops the reference that came with new; nothing else holds the half-built object.
        configuration->release();
        return nullptr;
    }
    // The result belongs to the autorelease pool, so a caller that keeps it has to retain it.
    configuration->autorelease();
    return configuration;
}

BMFontConfiguration::BMFontConfiguration() = default;
BMFontConfiguration::~BMFontConfiguration() = default;

std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseFile(const std::string& fntFile) {
    const std::string contents = FileUtils::getInstance()->getStringFromFile(fntFile);
    if (contents.empty() || contents[0] == '\0') {
        log("BMFontConfiguration: cannot read %s", fntFile.c_str());
        return nullptr;
    }
    // Content that does not open with these three letters goes to the text reader, including a
    // file shorter than three bytes.
    if (contents.size() >= 3 && contents.compare(0, 3, "BMF") == 0) {
        return parseBinary(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(),
                           fntFile);
    }
    return parseText(contents, fntFile);
}

// Copies one line at a time into a fixed buffer and passes it to the reader for its kind. Lines of
// an unknown kind are skipped, and the result is an empty set, not null, when no character line
// was found.
std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseText(const std::string& text,
                                                                   const std::string& fntFile) {
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    size_t position = 0;
    char line[kLineBufferSize];
    while (position < text.size()) {
        // A last line without its newline is still a line: font tools often
        // leave it off, and dropping it would lose a letter or a kerning pair.
        const size_t newline = std::min(text.find('\n', position), text.size());
        // Lines longer than the buffer are cut; the rest of such a line is
        // not read.
        const size_t length = std::min(newline - position, kLineBufferSize - 1);
        std::memcpy(line, text.data() + position, length);
        // The line readers search with strstr and strchr, which need this terminator. A carriage
        // return before the newline stays in the copy; the number readers simply stop at it.
        line[length] = '\0';
        // After the last line this lies beyond text.size(), which ends the loop.
        position = newline + 1;

        // The prefixes include the first key, so a line whose keys start differently is skipped.
        // "chars c" has to be tested before "char", since "chars count=95" begins with both and
        // would otherwise be taken for a character.
        if (startsWith(line, "info face")) {
            parseInfoLine(line);
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonLine(line);
        } else if (startsWith(line, "page id")) {
            parsePageLine(line, fntFile);
        } else if (startsWith(line, "chars c")) {
            // The character count is not needed.
        } else if (startsWith(line, "char")) {
            parseCharLine(line, *characterSet);
        } else if (startsWith(line, "kerning first")) {
            parseKerningLine(line);
        }
    }
    return characterSet;
}

void BMFontConfiguration::parseInfoLine(const char* line) {
    // The 5 skips "size=" itself. A sign is kept, so "size=-32" stores -32.
    if (const char* size = std::strstr(line, "size=")) scanInt(size + 5, fontSize_);
    if (const char* padding = std::strstr(line, "padding=")) {
        // "%d,%d,%d,%d": top, right, bottom, left, stored as far as they read.
        int32_t* fields[4] = {&padding_.top, &padding_.right, &padding_.bottom, &padding_.left};
        const char* cursor = padding + 8;
        for (int i = 0; i < 4; ++i) {
            char* end = nullptr;
            const long value = std::strtol(cursor, &end, 10);
            if (end == cursor) break;
            *fields[i] = static_cast<int32_t>(value);
            if (i < 3) {
                // A missing comma ends the list: "padding=1,2" sets top to 1 and right to 2 and
                // leaves bottom and left alone.
                if (*end != ',') break;
                cursor = end + 1;
            }
        }
    }
}

void BMFontConfiguration::parseCommonLine(const char* line) {
    if (const char* height = std::strstr(line, "lineHeight=")) scanInt(height + 11, commonHeight_);
}

// Takes the text between the first pair of quotes after "file=", so file="font.png" gives
// font.png. Each page line that names a file replaces the atlas name, so of several the last
// accepted one stays.
void BMFontConfiguration::parsePageLine(const char* line, const std::string& fntFile) {
    const char* file = std::strstr(line, "file=");
    if (!file) return;
    const char* open = std::strchr(file + 5, '"');
    if (!open) return;
    const char* close = std::strchr(open + 1, '"');
    // Without a closing quote the rest of the line is the name.
    const size_t length = close ? static_cast<size_t>(close - open - 1) : std::strlen(open + 1);
    setAtlasName(std::string(open + 1, length), fntFile);
}

// Shared by both readers. A name of 254 characters is accepted; one of 255 is logged and leaves
// atlasName_ as it was.
void BMFontConfiguration::setAtlasName(const std::string& imageFile, const std::string& fntFile) {
    if (imageFile.size() > kMaxImageNameLength) {
        log("BMFontConfiguration: page image name in %s is longer than %zu characters",
            fntFile.c_str(), kMaxImageNameLength);
        return;
    }
    atlasName_ = FileUtils::getInstance()->pathBesideFile(imageFile, fntFile);
}

void BMFontConfiguration::parseCharLine(const char* line, std::set<uint32_t>& characterSet) {
    const char* cursor = std::strstr(line, "id=");
    if (!cursor) return;
    uint32_t id = 0;
    scanUnsigned(cursor + 3, id);
    // Creates the entry on first use. A repeated id lands on the same entry, where keys missing
    // from the later line keep their earlier values. An id that does not read as a number is filed
    // under 0.
    BMFontCharacter& character = characters_[id];
    character.charId = id;
    characterSet.insert(id);

    // Each key is looked for after the one before it; a missing key ends the
    // line with what was read so far.
    struct FloatKey {
        const char* key;
        float* value;
    };
    const FloatKey floats[] = {{"x=", &character.rect.origin.x},
                               {"y=", &character.rect.origin.y},
                               {"width=", &character.rect.size.width},
                               {"height=", &character.rect.size.height}};
    // The cursor only moves forward, so the keys must come in this order. With height written
    // before width, the search for "height=" starts at "width=", finds nothing, and neither height
    // nor the offsets are read.
    for (const auto& [key, value] : floats) {
        cursor = std::strstr(cursor, key);
        if (!cursor) return;
        scanFloat(cursor + std::strlen(key), *value);
    }
    struct ShortKey {
        const char* key;
        int16_t* value;
    };
    const ShortKey shorts[] = {{"xoffset=", &character.xOffset},
                               {"yoffset=", &character.yOffset},
                               {"xadvance=", &character.xAdvance}};
    // Carries on from "height=". A key without a number after it leaves its field alone, and the
    // loop goes on to the next key.
    for (const auto& [key, value] : shorts) {
        cursor = std::strstr(cursor, key);
        if (!cursor) return;
        scanShort(cursor + std::strlen(key), *value);
    }
}

// Needs all three keys, in this order, or the line is ignored. "first=65 second=86 amount=-2"
// stores -2 under (65 << 32) | 86; a repeated pair replaces the earlier amount.
void BMFontConfiguration::parseKerningLine(const char* line) {
    const char* first = std::strstr(line, "first=");
    if (!first) return;
    const char* second = std::strstr(first, "second=");
    if (!second) return;
    const char* amount = std::strstr(second, "amount=");
    if (!amount) return;
    int32_t firstId = 0, secondId = 0, value = 0;
    scanInt(first + 6, firstId);
    scanInt(second + 7, secondId);
    scanInt(amount + 7, value);
    kerning_[kerningKey(static_cast<uint32_t>(firstId), static_cast<uint32_t>(secondId))] = value;
}

// Walks the blocks one after another and reads fields at fixed offsets. A field that does not fit
// in its block is left unchanged, so a short block still yields its leading fields.
std::unique_ptr<std::set<uint32_t>> BMFontConfiguration::parseBinary(const unsigned char* data,
                                                                     size_t size,
                                                                     const std::string& fntFile) {
    auto characterSet = std::make_unique<std::set<uint32_t>>();
    // Skips "BMF" and the byte that follows it, which is not examined.
    size_t position = 4;
    while (position < size) {
        // A block: one type byte, a 32-bit size, then its data. Of a block
        // that runs past the end only what lies inside is used, and it is
        // the last one.
        const unsigned char type = data[position++];
        if (size - position < 4) break;
        const uint32_t declared = readU32(data + position);
        position += 4;
        const unsigned char* block = data + position;
        const size_t available = std::min<size_t>(declared, size - position);
        auto has = [available](size_t offset, size_t bytes) { return offset + bytes <= available; };

        switch (type) {
            case 1:
                if (has(0, 2)) fontSize_ = readS16(block);
                // Padding bytes are unsigned, 0 to 255, and come in the same order as in the text
                // form: top, right, bottom, left.
                if (has(7, 1)) padding_.top = block[7];
                if (has(8, 1)) padding_.right = block[8];
                if (has(9, 1)) padding_.bottom = block[9];
                if (has(10, 1)) padding_.left = block[10];
                break;
            case 2:
                if (has(0, 2)) commonHeight_ = readU16(block);
                break;
            case 3: {
                // The block holds zero-terminated names; the first one is used. Without a
                // terminator, the bytes present in the block are the name.
                const void* end = std::memchr(block, 0, available);
                const size_t length =
                    end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - block)
                        : available;
                if (end || available > 0) {
                    setAtlasName(std::string(reinterpret_cast<const char*>(block), length),
                                 fntFile);
                }
                break;
            }
            case 4:
                // A record takes 20 bytes. The division drops an incomplete one at the end, and
                // has() stops at the end of the file: a declared size of 50 means two records, but
                // with 30 bytes left only the first is read.
                for (size_t record = 0; record < declared / 20 && has(record * 20, 20); ++record) {
                    const unsigned char* r = block + record * 20;
                    const uint32_t id = readU32(r);
                    BMFontCharacter& character = characters_[id];
                    character.charId = id;
                    // Position and size are unsigned, while the offsets and the advance below are
                    // signed, as a glyph may reach back over the one before it.
                    character.rect =
                        Rect(readU16(r + 4), readU16(r + 6), readU16(r + 8), readU16(r + 10));
                    character.xOffset = readS16(r + 12);
                    character.yOffset = readS16(r + 14);
                    character.xAdvance = readS16(r + 16);
                    characterSet->insert(id);
                }
                break;
            case 5:
                // The same two limits as for characters, with records of 10 bytes: two 32-bit ids
                // and a signed 16-bit amount.
                for (size_t record = 0; record < declared / 10 && has(record * 10, 10); ++record) {
                    const unsigned char* r = block + record * 10;
                    kerning_[kerningKey(readU32(r), readU32(r + 4))] = readS16(r + 8);
                }
                break;
            default:
                break;
        }
        // Compared before adding, so position never passes size and the subtraction at the top of
        // the loop cannot wrap. Equality means that no further block follows.
        if (declared >= size - position) break;
        position += declared;
    }
    return characterSet;
}

}  // namespace engine
