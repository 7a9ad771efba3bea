#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/glsl/GlslType.h"
#include "system/glsl/Tokenizer.h"
#include "system/glsl/Translation.h"

namespace xlat {

// One name of a global uniform, attribute or varying declaration.
struct Declarator {
    std::string name;         // as declared
    std::string glName;       // as written in the translated text
    std::string arraySuffix;  // "[...]" as written (identifiers renamed), or empty
    size_t arrayFirst = 0;    // tokens of the suffix, when there is one
    size_t arrayLast = 0;
};

// A global uniform, attribute or varying declaration, which may declare
// several names of one type.
struct Declaration {
    enum class Kind { Uniform, Attribute, Varying };
    Kind kind = Kind::Uniform;
    std::string precisionQualifier;         // "lowp", "mediump", "highp" or empty
    Precision precision = Precision::High;  // the qualifier, or the default in effect
    const GlslType* type = nullptr;
    std::vector<Declarator> declarators;
    size_t firstToken = 0;  // the storage qualifier
    size_t lastToken = 0;   // the ';'
};

// The token-level part of the translation, applied to preprocessed GLSL ES
// 1.0 text (no macros, conditionals or comments left):
// - `attribute` becomes `in`; `varying` becomes `out` (vertex) or `in`
//   (fragment); `gl_FragColor`/`gl_FragData` become the fragment outputs
//   `xl_FragColor`/`xl_FragData`;
// - the ES texture functions become their GLSL 330 names (`texture2D` ->
//   `texture`, ...);
// - identifiers that GLSL 330 reserves or defines but ES 1.0 leaves free
//   (`texture`, `round`, `uint`, ...) get an `xl_` prefix;
// - uniforms are renamed with a stage prefix ("xlv_" or "xlf_") so that the
//   two stages of a program never share a uniform;
// - `main` becomes the stage's entry function;
// - #extension lines are dropped (everything they enabled is core in 330).
// Uniform declarations (and vertex attribute declarations) are parsed and
// left for the caller to write out again, since where and how they are
// declared depends on reflection.
class SourceRewriter {
public:
    SourceRewriter(Stage stage, std::string_view preprocessed);

    // False when the text uses something the translation does not support
    // (uniform structures, initialised uniforms); error() says what.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::vector<Declaration>& declarations() const { return declarations_; }
    bool usesFragData() const { return usesFragData_; }

    // The rewritten text. Every uniform declaration, and every attribute
    // declaration of a vertex shader, is replaced by what `write` returns for
    // it, followed by as many line breaks as it spanned, so line numbers
    // still match the source.
    std::string text(const std::function<std::string(const Declaration&)>& write) const;

    static std::string entryName(Stage stage);
    static std::string uniformPrefix(Stage stage);

private:
    void parseDeclarations();
    size_t parseDeclaration(size_t first, Declaration::Kind kind);
    void mapTokens();
    std::string mapIdentifier(const std::string& name, bool afterDot, bool inStruct) const;
    bool isWritten(const Declaration& declaration) const;

    Stage stage_;
    std::vector<Token> tokens_;
    std::vector<std::string> mapped_;  // output text of each token
    std::vector<Declaration> declarations_;
    std::vector<std::string> uniformNames_;
    bool usesFragData_ = false;
    std::string error_;
};

}  // namespace xlat
