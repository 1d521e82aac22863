#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"
#include "engine/utf8.h"

namespace {

// CJK characters and emoji one em wide, ASCII half an em, variation selectors and joiners
// nothing: close enough to real fonts that the break rules show.
class HalfWidthLatin : public ui::FontMetrics {
  public:
    ui::TextExtent measure(std::string_view line, int size, int) const override {
        float width = 0.0f;
        for (char32_t c : utf8::decode(line)) {
            // A heart with its selector is two code points but must count as one em, or two hearts
            // would not fit the two ems that EmojiKeepsItsSelector allows.
            if (c == 0xFE0F || c == 0x200D) continue;
            width += c < 0x80 ? size * 0.5f : static_cast<float>(size);
        }
        return {width, static_cast<float>(size), size * 0.8f};
    }
};

struct WrapCase {
    const char* name;
    std::string text;
    // Zero means no limit: those cases break at newlines only.
    float max_ems;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrapCase.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, BreaksWhereTheRulesAllow) {
    const WrapCase& c = GetParam();
    HalfWidthLatin metrics;
    EXPECT_EQ(ui::wrap_text(c.text, c.max_ems * 10.0f, 10, 0, metrics), c.lines);
}

// In MixedLineBreaksAtSpaces the text up to the bar takes 4.5 ems, the two spaces 1 and the next
// character 1, which is 6.5 and over the limit of 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(
        WrapCase{"NoLimitKeepsOneLine", "这是一行很长很长的字", 0, {"这是一行很长很长的字"}},
        WrapCase{"BetweenCjkCharacters", "你好世界呀", 2, {"你好", "世界", "呀"}},
        WrapCase{"ClosingPunctuationStaysBehind", "你好，世界！", 2, {"你", "好，", "世", "界！"}},
        WrapCase{"OpeningPunctuationGoesAhead", "看『挖』字", 3, {"看", "『挖』", "字"}},
        WrapCase{"NewlineAlwaysBreaks", "创造模式\n无限方块", 0, {"创造模式", "无限方块"}},
        WrapCase{"EmptyLinesKept", "上\n\n下", 0, {"上", "", "下"}},
        WrapCase{"LatinBreaksAtSpacesOnly", "hello big world", 4, {"hello", "big", "world"}},
        WrapCase{"OverlongWordIsCut", "abcdefghij", 2, {"abcd", "efgh", "ij"}},
        WrapCase{
            "EmojiKeepsItsSelector", "❤️❤️❤️🤍", 2, {"❤️❤️", "❤️🤍"}},
        WrapCase{"LatinNextToCjkMayBreak", "HIM觉醒", 2, {"HIM", "觉醒"}},
        WrapCase{"SpacesAtABreakVanish", "一二  三四", 2, {"一二", "三四"}},
        WrapCase{"MixedLineBreaksAtSpaces", "🥚 0/6  |  创造", 6, {"🥚 0/6  |", "创造"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartsCase {
    const char* name;
    std::vector<std::string> parts;
    float max_ems;
    std::vector<std::string> lines;
};

void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.name;
}

class BreakBetweenParts : public ::testing::TestWithParam<PartsCase> {};

// The third case shows the evening out: filling greedily gives lines of 13 and 6.5 ems, while the
// expected split gives 8.5 and 11, still two lines but with a shorter longest one. With no parts
// the result is one empty line, not an empty list.
TEST_P(BreakBetweenParts, KeepsEveryPartWholeInTheFewestEvenLines) {
    const PartsCase& c = GetParam();
    HalfWidthLatin metrics;
    EXPECT_EQ(ui::break_between_parts(c.parts, " | ", c.max_ems * 10.0f, 10, 0, metrics), c.lines);
}

// " | " is an em and a half wide; "创造" two ems.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakBetweenParts,
    ::testing::Values(
        PartsCase{"OneLineWhenItFits",
                  {"小棠的世界", "🥚 0/6", "创造"},
                  14,
                  {"小棠的世界 | 🥚 0/6 | 创造"}},
        PartsCase{"NeverInsideAPart",
                  {"小棠的世界", "🥚 0/6", "创造"},
                  12,
                  {"小棠的世界", "🥚 0/6 | 创造"}},
        PartsCase{"EvenLinesRatherThanAShortLastOne",
                  {"末地", "小棠的世界", "🥚 0/6", "🦹 0/3", "创造"},
                  13,
                  {"末地 | 小棠的世界", "🥚 0/6 | 🦹 0/3 | 创造"}},
        PartsCase{"APartTooWideStandsAlone", {"一二三四五六", "创造"}, 4, {"一二三四五六", "创造"}},
        PartsCase{"OnePart", {"创造"}, 1, {"创造"}}, PartsCase{"NoParts", {}, 5, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
