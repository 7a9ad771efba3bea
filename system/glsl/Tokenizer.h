#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xlat {

// A lossless split of GLSL text: concatenating the tokens' text gives the
// input back, so a rewrite can replace single tokens and keep the rest
// (spacing, line breaks, directives) exactly as written.
struct Token {
    enum class Kind {
        Space,       // blanks and line breaks
        Comment,     // "//" to the end of the line, or "/* */"
        Directive,   // a whole preprocessor line, continuations included
        Identifier,  // keywords too
        Number,
        Punct,  // one character
    };
    Kind kind;
    std::string text;

    bool is(Kind k, std::string_view t) const { return kind == k && text == t; }
    bool isPunct(char c) const { return kind == Kind::Punct && text.size() == 1 && text[0] == c; }
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }
};

std::vector<Token> tokenize(std::string_view text);

}  // namespace xlat
