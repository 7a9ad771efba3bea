/*
 * Turns preprocessed GLSL ES 1.0 tokens into GLSL 330 text in steps that depend on each other. The
 * constructor splits the source, parses the global declarations to collect uniform names and
 * positions, then maps each token to its output string. text() later joins those strings and asks
 * its callback for the declarations that are written anew. Token indices tie the steps together:
 * mapped_ runs parallel to tokens_, and declarations hold index ranges into both. A parse error
 * stops the work before mapping, so ok() must hold before text() is called.
 */
#include "system/glsl/SourceRewriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace xlat {

namespace {

using Kind = Token::Kind;

// Several ES names share one target because GLSL 330 overloads these functions on the sampler
// type. A target is final: `texture2D` becomes `texture`, while a shader's own `texture` is found
// in the reserved list and becomes `xl_texture`, so the two stay apart.
const std::map<std::string_view, std::string_view>& textureFunctions() {
    static const std::map<std::string_view, std::string_view> functions = {
        {"texture2D", "texture"},
        {"texture2DProj", "textureProj"},
        {"texture2DLod", "textureLod"},
        {"texture2DProjLod", "textureProjLod"},
        {"texture2DLodEXT", "textureLod"},
        {"texture2DProjLodEXT", "textureProjLod"},
        {"texture2DGradEXT", "textureGrad"},
        {"texture2DProjGradEXT", "textureProjGrad"},
        {"textureCube", "texture"},
        {"textureCubeLod", "textureLod"},
        {"textureCubeLodEXT", "textureLod"},
        {"textureCubeGradEXT", "textureGrad"},
        {"texture3D", "texture"},
        {"texture3DProj", "textureProj"},
        {"texture3DLod", "textureLod"},
        {"shadow2DEXT", "texture"},
        {"shadow2DProjEXT", "textureProj"},
    };
    return functions;
}

// Keywords, reserved words and built-in functions of GLSL 330 (and the
// nearest later versions) that are ordinary identifiers in GLSL ES 1.0.
const std::set<std::string_view>& reservedIn330() {
    // clang-format off
    static const std::set<std::string_view> names = {
        // keywords
        "uint", "uvec2", "uvec3", "uvec4", "layout", "centroid", "smooth", "noperspective", "case",
        "mat2x2", "mat2x3", "mat2x4", "mat3x2", "mat3x3", "mat3x4", "mat4x2", "mat4x3", "mat4x4",
        "sampler1DArray", "sampler2DArray", "sampler1DArrayShadow", "sampler2DArrayShadow",
        "samplerCubeShadow", "samplerBuffer", "sampler2DMS", "sampler2DMSArray", "isampler1D",
        "isampler2D", "isampler3D", "isamplerCube", "isampler1DArray", "isampler2DArray",
        "isampler2DRect", "isamplerBuffer", "isampler2DMS", "isampler2DMSArray", "usampler1D",
        "usampler2D", "usampler3D", "usamplerCube", "usampler1DArray", "usampler2DArray",
        "usampler2DRect", "usamplerBuffer", "usampler2DMS", "usampler2DMSArray", "patch", "sample",
        "subroutine", "precise", "buffer", "shared", "coherent", "restrict", "readonly",
        "writeonly",
        // reserved for future use
        "common", "partition", "active", "filter", "resource", "row_major", "image1D", "image2D",
        "image3D", "imageCube", "imageBuffer",
        // built-in functions
        "texture", "textureProj", "textureLod", "textureOffset", "textureProjOffset",
        "textureLodOffset", "textureProjLod", "textureProjLodOffset", "textureGrad",
        "textureGradOffset", "textureProjGrad", "textureProjGradOffset", "texelFetch",
        "texelFetchOffset", "textureSize", "round", "roundEven", "trunc", "modf", "sinh", "cosh",
        "tanh", "asinh", "acosh", "atanh", "isnan", "isinf", "floatBitsToInt", "floatBitsToUint",
        "intBitsToFloat", "uintBitsToFloat", "outerProduct", "transpose", "determinant", "inverse",
        "noise1", "noise2", "noise3", "noise4",
    };
    // clang-format on
    return names;
}

std::optional<Precision> precisionOf(const std::string& qualifier) {
    if (qualifier == "highp") return Precision::High;
    if (qualifier == "mediump") return Precision::Medium;
    if (qualifier == "lowp") return Precision::Low;
    return std::nullopt;
}

// Skips the '#' and the blanks after it, so `#  extension` matches too. The name is compared as a
// prefix, and a lone '#' gives false.
bool isDirective(const Token& token, std::string_view name) {
    if (token.kind != Kind::Directive) return false;
    size_t i = 1;
    while (i < token.text.size() && (token.text[i] == ' ' || token.text[i] == '\t')) ++i;
    return token.text.compare(i, name.size(), name) == 0;
}

// The default precision of each type family, as GLSL ES sets it before any
// precision statement.
struct DefaultPrecisions {
    std::map<std::string, Precision> byType;

    explicit DefaultPrecisions(Stage stage) {
        byType["float"] = Precision::High;  // none in fragment shaders; reported as high
        byType["int"] = stage == Stage::Vertex ? Precision::High : Precision::Medium;
        byType["sampler2D"] = Precision::Low;
        byType["samplerCube"] = Precision::Low;
    }

    // Types with a Float or Int base share the entry of that scalar, because ES has no precision
    // statement for vectors or matrices. Other types are looked up under their own name; one with
    // no entry counts as low.
    Precision of(const GlslType& type) const {
        std::string family;
        switch (type.basic) {
            case BasicType::Float:
                family = "float";
                break;
            case BasicType::Int:
                family = "int";
                break;
            case BasicType::Bool:
                return Precision::High;
            default:
                family = std::string(type.name);
        }
        auto it = byType.find(family);
        return it == byType.end() ? Precision::Low : it->second;
    }
};

}  // namespace

SourceRewriter::SourceRewriter(Stage stage, std::string_view preprocessed)
    : stage_(stage), tokens_(tokenize(preprocessed)) {
    parseDeclarations();
    if (ok()) mapTokens();
}

std::string SourceRewriter::entryName(Stage stage) {
    return stage == Stage::Vertex ? "xlatMtlMain1" : "xlatMtlMain2";
}

std::string SourceRewriter::uniformPrefix(Stage stage) {
    return stage == Stage::Vertex ? "xlv_" : "xlf_";
}

// Looks for storage qualifiers and precision statements where a global statement begins: at the
// start of the text, or after a ';' or '}' outside all braces. Blanks and directives leave that
// state as it is, so a declaration after a #line is still found.
void SourceRewriter::parseDeclarations() {
    DefaultPrecisions defaults(stage_);
    int depth = 0;
    bool statementStart = true;
    for (size_t i = 0; i < tokens_.size() && ok(); ++i) {
        const Token& token = tokens_[i];
        if (token.isBlank() || token.kind == Kind::Directive) continue;
        if (depth == 0 && statementStart && token.kind == Kind::Identifier) {
            const bool vertex = stage_ == Stage::Vertex;
            const size_t count = declarations_.size();
            if (token.text == "uniform" || (vertex && token.text == "attribute")) {
                const auto kind = token.text == "uniform" ? Declaration::Kind::Uniform
                                                          : Declaration::Kind::Attribute;
                // The index moves to the ';', and the `continue` below keeps statementStart true
                // for the token after it.
                i = parseDeclaration(i, kind);
            } else if (token.text == "varying" || token.text == "invariant") {
                // Varyings are rewritten in place; they are parsed only to
                // report a fragment shader's inputs. `invariant x;` alone
                // redeclares a variable and is not a declaration here.
                size_t next = i + 1;
                while (next < tokens_.size() && tokens_[next].isBlank()) ++next;
                if (token.text == "varying" ||
                    (next < tokens_.size() && tokens_[next].text == "varying")) {
                    // The returned index is dropped, so the loop still walks these tokens. With
                    // `invariant varying`, the second word is no longer at a statement start and
                    // is not parsed again.
                    parseDeclaration(i, Declaration::Kind::Varying);
                }
            }
            // A varying that failed to parse adds nothing, so back() would be some earlier
            // declaration or none.
            if (declarations_.size() > count) {
                Declaration& declaration = declarations_.back();
                // Taken at this point in the text, so just the precision statements above count:
                // after `precision mediump float;` a plain `uniform float x;` is Medium, while one
                // declared before it is High.
                if (declaration.precisionQualifier.empty()) {
                    declaration.precision = defaults.of(*declaration.type);
                }
                // A uniform or attribute statement has been read up to its ';'.
                if (declaration.kind != Declaration::Kind::Varying) continue;
            }
            if (token.text == "precision") {
                // precision <qualifier> <type> ;
                std::vector<const Token*> words;
                for (size_t j = i + 1; j < tokens_.size() && !tokens_[j].isPunct(';'); ++j) {
                    if (!tokens_[j].isBlank()) words.push_back(&tokens_[j]);
                }
                if (words.size() == 2) {
                    if (auto precision = precisionOf(words[0]->text)) {
                        defaults.byType[words[1]->text] = *precision;
                    }
                }
            }
        }
        if (token.isPunct('{')) {
            ++depth;
        } else if (token.isPunct('}')) {
            // The clamp keeps a stray '}' from making the depth negative, which would hide the
            // global declarations after it.
            depth = std::max(0, depth - 1);
        }
        statementStart = depth == 0 && (token.isPunct(';') || token.isPunct('}'));
    }
}

// Works in two passes: first gathers the indices of the non-blank tokens, then reads qualifiers,
// type and names from that list. Returns the index where gathering stopped: the ';', which success
// requires, or a '{', a directive or the end of the text, each of which ends in failure.
size_t SourceRewriter::parseDeclaration(size_t first, Declaration::Kind kind) {
    // The declaration's significant tokens, up to and including the ';'.
    std::vector<size_t> words;
    size_t last = first;
    for (; last < tokens_.size(); ++last) {
        const Token& token = tokens_[last];
        if (token.isBlank()) continue;
        if (token.isPunct('{') || token.kind == Kind::Directive) break;
        words.push_back(last);
        if (token.isPunct(';')) break;
    }
    auto word = [&](size_t n) -> const Token* {
        return n < words.size() ? &tokens_[words[n]] : nullptr;
    };
    const bool reported = kind != Declaration::Kind::Varying;
    auto fail = [&](const std::string& message) {
        // Varyings are only read for reporting; glslang judges them.
        if (reported) error_ = message;
        return last;
    };
    const char* what = kind == Declaration::Kind::Uniform ? "uniform" : "attribute";

    Declaration declaration;
    declaration.kind = kind;
    declaration.firstToken = first;
    size_t n = 0;
    while (word(n) && (word(n)->text == "invariant" || word(n)->text == "uniform" ||
                       word(n)->text == "attribute" || word(n)->text == "varying")) {
        ++n;
    }
    while (word(n) && precisionOf(word(n)->text)) {
        declaration.precisionQualifier = word(n)->text;
        declaration.precision = *precisionOf(word(n)->text);
        ++n;
    }
    const Token* typeName = word(n++);
    // The '{' test also catches an interface block such as `uniform Block {`, where no `struct`
    // word appears.
    if (!typeName || typeName->text == "struct" ||
        (last < tokens_.size() && tokens_[last].isPunct('{'))) {
        return fail(std::string(what) + " structures are not supported");
    }
    declaration.type = findGlslType(typeName->text);
    if (!declaration.type) {
        return fail("unsupported " + std::string(what) + " type '" + typeName->text + "'");
    }
    while (true) {
        const Token* name = word(n++);
        if (!name || name->kind != Kind::Identifier) {
            return fail(std::string("malformed ") + what + " declaration");
        }
        Declarator declarator;
        declarator.name = name->text;
        if (word(n) && word(n)->isPunct('[')) {
            if (kind == Declaration::Kind::Attribute) {
                return fail("attribute arrays are not supported ('" + declarator.name + "')");
            }
            // Searches raw tokens rather than words, with a count for nested brackets as in
            // `a[b[1]]`. For `uniform vec4 c[2], d;` close lands on the ']' and n then moves to
            // the ','. Reaching `last` means the brackets never closed.
            int brackets = 0;
            const size_t open = words[n];
            size_t close = open;
            for (; close < last; ++close) {
                if (tokens_[close].isPunct('[')) ++brackets;
                if (tokens_[close].isPunct(']') && --brackets == 0) break;
            }
            if (close >= last) return fail(std::string("malformed ") + what + " declaration");
            while (n < words.size() && words[n] <= close) ++n;
            // Indices are kept instead of text because the size may hold names that mapTokens has
            // yet to rename.
            declarator.arrayFirst = open;
            declarator.arrayLast = close;
        }
        if (word(n) && word(n)->isPunct('=')) {
            return fail(std::string("initialised ") + what + "s are not supported ('" +
                        declarator.name + "')");
        }
        declaration.declarators.push_back(std::move(declarator));
        const Token* separator = word(n++);
        if (separator && separator->isPunct(',')) continue;
        if (separator && separator->isPunct(';')) break;
        return fail(std::string("malformed ") + what + " declaration");
    }
    declaration.lastToken = last;
    if (kind == Declaration::Kind::Uniform) {
        for (const Declarator& declarator : declaration.declarators) {
            uniformNames_.push_back(declarator.name);
        }
    }
    declarations_.push_back(std::move(declaration));
    return last;
}

// The first match wins, so order matters: a uniform called `round` becomes `xlf_round` in a
// fragment shader, not `xl_round`. Matching is by name without regard to scope, so a local that
// shadows a uniform gets the prefix too and still shadows it. After a '.', just the reserved-word
// rule applies, which leaves `s.color` alone even if `color` is a uniform.
std::string SourceRewriter::mapIdentifier(const std::string& name, bool afterDot,
                                          bool inStruct) const {
    const bool vertex = stage_ == Stage::Vertex;
    if (!afterDot) {
        // Structure members keep their names, so member accesses after a '.'
        // still find them.
        if (!inStruct &&
            std::find(uniformNames_.begin(), uniformNames_.end(), name) != uniformNames_.end()) {
            return uniformPrefix(stage_) + name;
        }
        if (name == "main") return entryName(stage_);
        if (name == "attribute" && vertex) return "in";
        if (name == "varying") return vertex ? "out" : "in";
        if (!vertex && name == "gl_FragColor") return "xl_FragColor";
        if (!vertex && name == "gl_FragData") return "xl_FragData";
        if (!vertex && name == "gl_FragDepthEXT") return "gl_FragDepth";
        auto texture = textureFunctions().find(name);
        if (texture != textureFunctions().end()) return std::string(texture->second);
    }
    // Renamed everywhere, member accesses included, so that a structure
    // member with such a name stays consistent with its uses.
    if (reservedIn330().count(name)) return "xl_" + name;
    return name;
}

// Fills mapped_ in one pass over the tokens, tracking braces and the last significant token to
// give mapIdentifier its context, then completes the declarators, whose array sizes need the
// finished strings.
void SourceRewriter::mapTokens() {
    mapped_.resize(tokens_.size());
    int depth = 0;
    int structDepth = -1;  // brace depth of the structure body being read
    bool structPending = false;
    const Token* previous = nullptr;
    for (size_t i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        std::string& out = mapped_[i];
        out = token.text;
        if (token.isBlank()) continue;
        if (token.kind == Kind::Directive) {
            // The line break after a directive is part of a Space token, so a dropped line remains
            // as an empty one.
            if (isDirective(token, "extension") || isDirective(token, "version")) out.clear();
            continue;
        }
        if (token.kind == Kind::Identifier) {
            const bool afterDot = previous && previous->isPunct('.');
            out = mapIdentifier(token.text, afterDot, structDepth >= 0);
            if (!afterDot && token.text == "gl_FragData" && stage_ == Stage::Fragment) {
                usesFragData_ = true;
            }
            if (token.text == "struct") structPending = true;
        } else if (token.isPunct('{')) {
            // For `struct S { vec4 c; };` at global level this stores 0 and depth goes to 1; the
            // '}' brings depth back to 0, which equals structDepth and ends the body. Storing the
            // depth makes this work for structures inside functions as well.
            if (structPending) structDepth = depth;
            structPending = false;
            ++depth;
        } else if (token.isPunct('}')) {
            depth = std::max(0, depth - 1);
            if (depth == structDepth) structDepth = -1;
        }
        previous = &token;
    }
    // Array sizes of declarations are written from the mapped tokens.
    for (Declaration& declaration : declarations_) {
        for (Declarator& declarator : declaration.declarators) {
            // The same mapping as for uses in the text, so the written declaration and its uses
            // agree.
            declarator.glName = mapIdentifier(declarator.name, false, false);
            // Zero can stand for no suffix because token 0 is at best a storage qualifier, never a
            // ']'.
            if (declarator.arrayLast == 0) continue;
            for (size_t t = declarator.arrayFirst; t <= declarator.arrayLast; ++t) {
                declarator.arraySuffix += mapped_[t];
            }
        }
    }
}

bool SourceRewriter::isWritten(const Declaration& declaration) const {
    return declaration.kind == Declaration::Kind::Uniform ||
           (declaration.kind == Declaration::Kind::Attribute && stage_ == Stage::Vertex);
}

// Copies mapped tokens with one index that only moves forward, which relies on declarations_ being
// in source order. Varyings are skipped and so go out with the copied tokens.
std::string SourceRewriter::text(
    const std::function<std::string(const Declaration&)>& write) const {
    std::string out;
    size_t next = 0;
    for (const Declaration& declaration : declarations_) {
        if (!isWritten(declaration)) continue;
        for (; next < declaration.firstToken; ++next) out += mapped_[next];
        out += write(declaration);
        for (; next <= declaration.lastToken; ++next) {
            // Counts breaks in the original tokens: a declaration spread over three lines gives
            // two line breaks here. Line numbers hold as long as `write` returns no line break
            // itself.
            out.append(std::count(tokens_[next].text.begin(), tokens_[next].text.end(), '\n'),
                       '\n');
        }
    }
    for (; next < tokens_.size(); ++next) out += mapped_[next];
    return out;
}

}  // namespace xlat
