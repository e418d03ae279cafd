// Tokenising colour tags, pairing opening and closing tags, and turning the unpaired ones back into text.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {
// Turns text with colour tags into runs of same-coloured characters. Tokenize splits the text into
// literals and tags and pairs each closing tag with the nearest open one. Parse then walks the
// tokens with a stack of colours, on which only paired tags act, while unpaired tags go back into
// the text as typed. Strip is built on Parse, so both agree on which tags count.
std::string Lower(std::string s) {
    // The unsigned parameter matters: std::tolower is undefined for negative values, which UTF-8
    // bytes can be in a signed char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Token {
    enum class Kind { Text, Open, Close } kind;
    std::string text;  // the literal characters (for tags: the whole tag as typed)
    Color color;
    // Set by the second pass of Tokenize; Parse shows a tag's text while this is false.
    bool paired = false;
};

/// Reads a tag starting at text[i] == '<'; returns its length, or 0 when it is not a colour tag.
size_t ReadTag(const std::string& text, size_t i, Token& out) {
    size_t end = text.find('>', i + 1);
    if (end == std::string::npos) return 0;
    std::string inner = text.substr(i + 1, end - i - 1);
    std::string lower = Lower(inner);
    if (lower == "/color") {
        out = {Token::Kind::Close, text.substr(i, end - i + 1), {}};
        return end - i + 1;
    }
    if (lower.rfind("color=", 0) != 0) return 0;
    std::string value = inner.substr(6);
    // Quotes go only as a matching pair, and the length test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto c = RichText::ParseColor(value);
    // An unknown colour makes the whole tag ordinary text.
    if (!c) return 0;
    out = {Token::Kind::Open, text.substr(i, end - i + 1), *c};
    return end - i + 1;
}

std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    std::string literal;
    for (size_t i = 0; i < text.size();) {
        Token tag{Token::Kind::Text, {}, {}};
        size_t n = text[i] == '<' ? ReadTag(text, i, tag) : 0;
        if (n == 0) {
            // Only one character is consumed when no tag matches, so in "<b<color=red>" the second
            // '<' is still tried and found.
            literal += text[i++];
            continue;
        }
        if (!literal.empty()) tokens.push_back({Token::Kind::Text, std::move(literal), {}});
        // A moved-from string has unspecified contents, so it is emptied before reuse.
        literal.clear();
        tokens.push_back(std::move(tag));
        i += n;
    }
    if (!literal.empty()) tokens.push_back({Token::Kind::Text, std::move(literal), {}});
    // Pair closing tags with the nearest open one; what stays unpaired is shown as typed.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) open.push_back(i);
        // In "</color>a<color=red>b" the close finds nothing open and the open is never closed, so
        // both stay unpaired.
        if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].paired = tokens[i].paired = true;
            open.pop_back();
        }
    }
    return tokens;
}
}  // namespace

std::optional<Color> RichText::ParseColor(const std::string& value) {
    if (!value.empty() && value[0] == '#') {
        // Six digits, or eight with alpha, after the '#'; alpha stays 1 in the shorter form.
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k * 2 + 1 < value.size(); ++k) {
            int hi = Hex(value[1 + 2 * k]), lo = Hex(value[2 + 2 * k]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "80" gives 8 * 16 + 0 = 128, or about 0.502.
            ch[k] = float(hi * 16 + lo) / 255.f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    // Names must be lower case here, since the value is lowered before the comparison.
    static const std::pair<const char*, const char*> kNames[] = {
        {"red", "#ff0000"},    {"green", "#008000"},    {"blue", "#0000ff"},      {"white", "#ffffff"},  {"black", "#000000"},
        {"yellow", "#ffff00"}, {"orange", "#ffa500"},   {"grey", "#808080"},      {"gray", "#808080"},   {"cyan", "#00ffff"},
        {"aqua", "#00ffff"},   {"magenta", "#ff00ff"},  {"fuchsia", "#ff00ff"},   {"purple", "#800080"}, {"brown", "#a52a2a"},
        {"lime", "#00ff00"},   {"navy", "#000080"},     {"olive", "#808000"},     {"silver", "#c0c0c0"}, {"teal", "#008080"},
        {"maroon", "#800000"}, {"darkblue", "#0000a0"}, {"lightblue", "#add8e6"},
    };
    std::string lower = Lower(value);
    for (auto& [name, hex] : kNames)
        if (lower == name) return ParseColor(hex);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(const std::string& text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    auto append = [&](const std::string& s) {
        if (s.empty()) return;
        std::optional<Color> c;
        if (!stack.empty()) c = stack.back();
        // Joins neighbours of equal colour, so "a</color>b" comes out as one run although it is
        // three tokens.
        if (!runs.empty() && runs.back().color == c)
            runs.back().text += s;
        else
            runs.push_back({s, c});
    };
    // Pairing guarantees that each pop has a matching earlier push, so the stack cannot run empty
    // there.
    for (const Token& t : Tokenize(text)) {
        if (t.kind == Token::Kind::Text || !t.paired)
            append(t.text);
        else if (t.kind == Token::Kind::Open)
            stack.push_back(t.color);
        else
            stack.pop_back();
    }
    return runs;
}

std::string RichText::Strip(const std::string& text) {
    std::string out;
    // Unpaired tags remain in the result, just as Parse shows them.
    for (auto& r : Parse(text)) out += r.text;
    return out;
}

}  // namespace engine
