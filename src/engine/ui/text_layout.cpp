/*
 * Breaks text into lines by measured width, in two independent ways. wrap_text splits each
 * paragraph into units that must stay together, then a LineFiller packs them greedily and cuts a
 * unit only when it is too wide for a line of its own. break_between_parts instead tries every set
 * of breaks between whole parts and keeps the best layout.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <limits>

#include "engine/utf8.h"

namespace ui {

namespace {

enum class Kind { Space, Word, Glyph, Close, Open };

// Characters that must never start a line.
constexpr std::u32string_view CLOSING = U"，。、！？；：）》」』】〕〉”’…—～·%)]}!?,.;:~";
// Characters that must never end a line.
constexpr std::u32string_view OPENING = U"（《「『【〔〈“‘([{";

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Glued to the character before it: variation selectors, joiners, combining marks, skin tones,
// the keycap mark.
bool is_attached(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

// Letters and digits of alphabetic scripts, which only break at spaces.
bool is_word_char(char32_t c) {
    // 0x2E80 is where the CJK blocks begin; 0x2000 to 0x2BFF holds general punctuation, arrows and
    // symbols, which break like single glyphs.
    return c < 0x2E80 && !is_space(c) && !(c >= 0x2000 && c <= 0x2BFF);
}

// The punctuation lists are searched before is_word_char, which would also accept ASCII marks such
// as '!' and '('.
Kind classify(char32_t c) {
    if (is_space(c)) return Kind::Space;
    if (CLOSING.find(c) != std::u32string_view::npos) return Kind::Close;
    if (OPENING.find(c) != std::u32string_view::npos) return Kind::Open;
    return is_word_char(c) ? Kind::Word : Kind::Glyph;
}

// `kind` tells LineFiller whether the unit is a droppable blank; `last` is the kind of its latest
// unattached character and decides what may be glued on next.
struct Unit {
    std::u32string text;
    Kind kind;
    Kind last;
};

// Splits a paragraph into the pieces a line may break between.
std::vector<Unit> units_of(const std::vector<char32_t>& cps) {
    std::vector<Unit> units;
    bool joined = false;  // the previous code point was a zero-width joiner
    for (char32_t c : cps) {
        Kind k = classify(c);
        // A character joins the previous unit if either side forbids a break. "你好，" gives "你" and
        // "好，", while "(hello)" is a single unit: the bracket holds the h, the letters hold each
        // other and the closing bracket joins them.
        bool glue = !units.empty() && (is_attached(c) || joined || k == Kind::Close ||
                                       units.back().last == Kind::Open ||
                                       (k == Kind::Word && units.back().last == Kind::Word) ||
                                       (k == Kind::Space && units.back().kind == Kind::Space));
        joined = c == 0x200D;
        if (glue) {
            Unit& u = units.back();
            u.text += c;
            // A mark leaves `last` describing its base character, so the mark does not change what
            // may follow.
            if (is_attached(c)) continue;
            u.last = k;
            // Punctuation after a space makes the unit visible text, never a droppable blank.
            if (u.kind == Kind::Space && k != Kind::Space) u.kind = Kind::Glyph;
        } else {
            units.push_back(Unit{std::u32string(1, c), k, k});
        }
    }
    return units;
}

// Packs one paragraph: add() takes the units in order, then finish() is called once, since it
// moves the lines out.
class LineFiller {
  public:
    LineFiller(float max_width, int size, int outline, const FontMetrics& metrics)
        : _max(max_width), _size(size), _outline(outline), _metrics(metrics) {}

    void add(const Unit& unit) {
        // Blanks are dropped at the start of a wrapped line only; a paragraph's own indentation is
        // kept.
        if (unit.kind == Kind::Space && _line.empty() && _wrapped) return;
        if (_fits(_line + unit.text)) {
            _line += unit.text;
            return;
        }
        // Trailing blanks are not measured, so a blank can fail to fit when the line already holds
        // one character wider than the limit.
        if (unit.kind == Kind::Space) {
            _break();
            return;
        }
        // A line of blanks alone is not emitted; if the unit then fits, it replaces them.
        if (!_trimmed(_line).empty()) _break();
        if (_fits(unit.text)) {
            _line = unit.text;
            return;
        }
        _add_by_character(unit.text);
    }

    std::vector<std::string> finish() {
        // An unwrapped paragraph keeps its trailing spaces, and an empty one still yields one
        // empty line.
        std::u32string last = _wrapped ? _trimmed(_line) : _line;
        _lines.push_back(utf8::encode(std::vector<char32_t>(last.begin(), last.end())));
        return std::move(_lines);
    }

  private:
    float _width(const std::u32string& s) const {
        std::string text = utf8::encode(std::vector<char32_t>(s.begin(), s.end()));
        return _metrics.measure(text, _size, _outline).width;
    }
    bool _fits(const std::u32string& s) const {
        return _max <= 0.0f || _width(_trimmed(s)) <= _max;
    }
    static std::u32string _trimmed(const std::u32string& s) {
        std::size_t end = s.size();
        while (end > 0 && is_space(s[end - 1])) --end;
        return s.substr(0, end);
    }
    void _break() {
        std::u32string done = _trimmed(_line);
        _lines.push_back(utf8::encode(std::vector<char32_t>(done.begin(), done.end())));
        _line.clear();
        _wrapped = true;
    }
    // A unit too wide for a line of its own is cut between characters, never inside an emoji.
    void _add_by_character(const std::u32string& text) {
        for (std::size_t i = 0; i < text.size();) {
            // A piece takes in its attached marks and whatever follows a joiner: two emoji linked
            // by U+200D are three code points but one piece.
            std::size_t j = i + 1;
            while (j < text.size() && (is_attached(text[j]) || text[j - 1] == 0x200D)) ++j;
            std::u32string piece = text.substr(i, j - i);
            // An empty line accepts any piece, so a character wider than the limit is placed
            // without an empty line before it.
            if (!_line.empty() && !_fits(_line + piece)) _break();
            _line += piece;
            i = j;
        }
    }

    float _max;
    int _size, _outline;
    const FontMetrics& _metrics;
    std::vector<std::string> _lines;
    std::u32string _line;
    bool _wrapped = false;
};

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, float max_width, int size, int outline,
                                   const FontMetrics& metrics) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // A fresh filler for each paragraph resets the wrapped state. "a\n\nb" gives "a", "" and
        // "b", and a final newline adds an empty line.
        LineFiller filler(max_width, size, outline, metrics);
        for (const Unit& u : units_of(utf8::decode(paragraph))) filler.add(u);
        for (std::string& line : filler.finish()) lines.push_back(std::move(line));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

namespace {

struct PartLine {
    std::string text;
    // A line with one part is exempt from the width limit, so the count must be kept.
    int parts = 0;
};

// The lines `parts` make when bit i of `breaks` starts a new line before part i + 1.
std::vector<PartLine> lines_for(const std::vector<std::string>& parts, std::string_view separator,
                                unsigned breaks) {
    std::vector<PartLine> lines{{parts[0], 1}};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // With parts A, B, C and breaks = 2 (binary 10), bit 0 is clear and joins B to A, bit 1 is
        // set and puts C on a new line.
        if (breaks >> (i - 1) & 1u) {
            lines.push_back({parts[i], 1});
        } else {
            lines.back().text.append(separator).append(parts[i]);
            ++lines.back().parts;
        }
    }
    return lines;
}

int count_breaks(unsigned breaks) {
    int n = 0;
    // Each step clears the lowest set bit: 6, 4, 0 makes two breaks.
    for (; breaks; breaks &= breaks - 1) ++n;
    return n;
}

}  // namespace

std::vector<std::string> break_between_parts(const std::vector<std::string>& parts,
                                             std::string_view separator, float max_width, int size,
                                             int outline, const FontMetrics& metrics) {
    if (parts.empty()) return {std::string()};
    std::vector<PartLine> best;
    int best_breaks = std::numeric_limits<int>::max();
    float best_widest = std::numeric_limits<float>::max();
    // One bit for each gap: 4 parts give 8 layouts. The count doubles with every part, and the
    // shift must stay below the width of unsigned.
    const unsigned ways = 1u << (parts.size() - 1);
    for (unsigned breaks = 0; breaks < ways; ++breaks) {
        int n = count_breaks(breaks);
        if (n > best_breaks) continue;
        std::vector<PartLine> lines = lines_for(parts, separator, breaks);
        float widest = 0.0f;
        bool fits = true;
        for (const PartLine& line : lines) {
            float width = metrics.measure(line.text, size, outline).width;
            widest = std::max(widest, width);
            // Breaking at every gap leaves only single-part lines, which pass at any width, so
            // some layout is always found.
            fits = fits && (width <= max_width || line.parts == 1);
        }
        // With widths 60, 20, 20, a limit of 90 and no separator, one line of 100 fails. Breaking
        // after the first part gives a widest line of 60, which beats 80 for breaking after the
        // second. On a tie the earlier layout stays.
        if (!fits || (n == best_breaks && widest >= best_widest)) continue;
        best = std::move(lines);
        best_breaks = n;
        best_widest = widest;
    }
    std::vector<std::string> out;
    for (PartLine& line : best) out.push_back(std::move(line.text));
    return out;
}

}  // namespace ui
