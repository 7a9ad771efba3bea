/*
 * Splits GLSL text into tokens in a single left-to-right scan. Each pass of the loop picks a kind
 * from the next character or two, advances past the token and copies the span, so no character is
 * dropped or added. A flag carried between passes tells whether a '#' can start a directive.
 */
#include "system/glsl/Tokenizer.h"

namespace xlat {

namespace {

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = text.size();
    // A '#' starts a directive only as the first non-blank character of a line.
    bool atLineStart = true;
    while (i < n) {
        const size_t start = i;
        const char c = text[i];
        Token::Kind kind;
        if (isSpace(c)) {
            while (i < n && isSpace(text[i])) {
                if (text[i] == '\n') atLineStart = true;
                ++i;
            }
            tokens.push_back({Token::Kind::Space, std::string(text.substr(start, i - start))});
            // Skips the reset of atLineStart below, so an indented '#' still starts a directive.
            continue;
        }
        if (c == '#' && atLineStart) {
            while (i < n && text[i] != '\n') {
                // Steps over a backslash and its line break together, which keeps a continued
                // directive in one token.
                if (text[i] == '\\' && i + 1 < n && text[i + 1] == '\n') ++i;
                ++i;
            }
            kind = Token::Kind::Directive;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            kind = Token::Kind::Comment;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // An unclosed comment runs to the end of the text.
            i = end == std::string_view::npos ? n : end + 2;
            kind = Token::Kind::Comment;
        } else if (isIdentStart(c)) {
            while (i < n && isIdentChar(text[i])) ++i;
            kind = Token::Kind::Identifier;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1]))) {
            // A sign joins a number just after an exponent letter: `1e-3` is one token. In hex,
            // `e` is a digit, so `0xe-3` gives `0xe`, `-` and `3`.
            const bool hex = c == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X');
            while (i < n) {
                const char d = text[i];
                if (isIdentChar(d) || d == '.') {
                    ++i;
                } else if (!hex && (d == '+' || d == '-') &&
                           (text[i - 1] == 'e' || text[i - 1] == 'E')) {
                    ++i;
                } else {
                    break;
                }
            }
            kind = Token::Kind::Number;
        } else {
            ++i;
            kind = Token::Kind::Punct;
        }
        atLineStart = false;
        tokens.push_back({kind, std::string(text.substr(start, i - start))});
    }
    return tokens;
}

}  // namespace xlat
