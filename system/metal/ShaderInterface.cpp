/*
 * Reads the "//@" header lines of a translated shader into a ShaderInterface. Each such line is
 * split into a kind, a name and key=value pairs, then checked and stored according to its kind.
 * The first bad line stops the parse with an error that carries its number; rules that span
 * several lines are checked after the last one.
 */
#include "system/metal/ShaderInterface.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "system/metal/DeviceCore.h"

namespace mtl::detail {

// A default-constructed object has no core and no shader, so there is nothing to delete. Otherwise
// the core must outlive this object.
CompiledShader::~CompiledShader() {
    if (core && shader) core->deleteLater(GLObjectKind::Shader, shader);
}

namespace {

// Accepts the text only if all of it is one number that fits an int: "12" passes, while "12px", an
// empty string and an overflowing value fail.
bool toInt(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "key=value" words after the kind and, for most kinds, a name.
struct HeaderLine {
    std::string kind;
    std::string name;
    std::map<std::string, std::string> values;

    // A missing key yields the fallback and still succeeds; only a malformed number fails. Callers
    // make a key mandatory by passing -1 and then rejecting negative values.
    bool number(const char* key, int& value, int fallback) const {
        auto it = values.find(key);
        if (it == values.end()) {
            value = fallback;
            return true;
        }
        return toInt(it->second, value);
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

HeaderLine split(const std::string& line) {
    HeaderLine out;
    // Skips the "//@" prefix. The line must have at least three characters, which the caller's
    // prefix test ensures.
    std::istringstream words(line.substr(3));
    words >> out.kind;
    std::string word;
    while (words >> word) {
        auto eq = word.find('=');
        if (eq == std::string::npos) {
            // The first bare word is the name and later ones are dropped. For a repeated key the
            // last value wins.
            if (out.name.empty()) out.name = word;
        } else {
            out.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return out;
}

}  // namespace

bool parseShaderInterface(const std::string& source, ShaderInterface& out, std::string& error) {
    // Clears results of an earlier parse. After a failure, out may hold the lines read up to then.
    out = ShaderInterface();
    bool haveStage = false;
    bool haveTotal = false;
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "shader header line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The whole source is scanned, so a header line counts wherever it stands, provided "//@"
        // is at the very start of the line.
        if (line.rfind("//@", 0) != 0) continue;
        HeaderLine h = split(line);
        if (h.kind == "xlat") {
            // The stage may also be a bare word: "//@xlat vertex" reads like "//@xlat
            // stage=vertex".
            std::string stage = h.values.count("stage") ? h.values["stage"] : h.name;
            if (stage == "vertex") {
                out.stage = FunctionType::Vertex;
            } else if (stage == "fragment") {
                out.stage = FunctionType::Fragment;
            } else {
                return fail("unknown stage \"" + stage + "\"");
            }
            out.entry = h.text("entry");
            if (out.entry.empty()) {
                out.entry = out.stage == FunctionType::Vertex ? "xlatMtlMain1" : "xlatMtlMain2";
            }
            haveStage = true;
        } else if (h.kind == "input") {
            InputDecl input{h.name, 0};
            if (h.name.empty() || !h.number("loc", input.location, -1) || input.location < 0) {
                return fail("input needs a name and loc=");
            }
            out.inputs.push_back(input);
        } else if (h.kind == "block") {
            BlockDecl block;
            block.name = h.name;
            int binding = -1;
            int size = -1;
            if (block.name.empty() || !h.number("binding", binding, -1) || binding < 0 ||
                !h.number("size", size, -1) || size < 0) {
                return fail("block needs a name, binding= and size=");
            }
            block.binding = GLuint(binding);
            block.size = uint32_t(size);
            // There is one block per stage, so a later block line replaces an earlier one.
            out.block = block;
        } else if (h.kind == "texture") {
            TextureDecl t;
            t.name = h.name;
            if (t.name.empty() || !h.number("binding", t.binding, -1) || t.binding < 0 ||
                !h.number("count", t.count, 1)) {
                return fail("texture needs a name and binding=");
            }
            // A count of 0 or less is raised to 1, the same as when count= is absent.
            t.count = std::max(t.count, 1);
            t.glName = h.text("glname");
            if (t.glName.empty()) t.glName = t.name;
            const std::string kind = h.text("type");
            if (kind.empty() || kind == "2d") {
                t.cube = false;
            } else if (kind == "cube") {
                t.cube = true;
            } else {
                return fail("texture type \"" + kind + "\" is not supported");
            }
            out.textures.push_back(t);
        } else if (h.kind == "total") {
            int total = 0;
            if (!toInt(h.name, total) || total < 0) return fail("total needs a byte count");
            out.total = uint32_t(total);
            // Other kinds, such as "uniform", match no branch and are ignored.
            haveTotal = true;
        }
    }
    if (!haveStage) {
        error = "the source has no \"//@xlat stage=...\" header";
        return false;
    }
    // Without a total line the block's size stands in, so size=48 gives 48 bytes. An explicit
    // total of 0 is kept.
    if (!haveTotal && out.block) out.total = out.block->size;
    if (out.total > 0 && !out.block) {
        error = "the shader takes uniform bytes but declares no \"//@block\"";
        return false;
    }
    return true;
}

}  // namespace mtl::detail
