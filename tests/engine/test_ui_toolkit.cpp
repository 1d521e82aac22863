// Sections:
//   Layout                rows, grids, panels and labels
//   Drawing               colours down the tree, shadows, rings, pictures
//   Input                 presses, fingers, the topmost widget
//   Scrolling             taps against drags, limits, the bar
//   Text fields           the keyboard, the length, composing
//   Scale and containers  the interface's scale, centring, a scroll area's threshold

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/painter.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/utf8.h"

using glm::vec2;

namespace {

// Every code point one em wide, as the headless backend measures.
class OneEm : public ui::FontMetrics {
  public:
    ui::TextExtent measure(std::string_view line, int size, int outline) const override {
        auto n = static_cast<float>(utf8::length(line));
        // The outline is added on both sides, so two characters at size 42 with an outline of 6
        // measure 96 by 54.
        return {n * size + 2 * outline, static_cast<float>(size + 2 * outline), size * 0.8f};
    }
};

// A root of 800 × 600 with a way to press, drag and lift fingers.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() { root.set_size(vec2(800, 600)); }

    // The callbacks hold a reference to the log but their own copy of the tag, so the log must
    // live as long as the button can be touched. Only a minimum size is set here; the button gets
    // its real size from the next layout. Inside a box container the position is the container's
    // to decide.
    ui::Button* button_at(ui::Widget& parent, vec2 pos, vec2 size, std::vector<std::string>& log,
                          const std::string& tag) {
        auto* b = parent.add<ui::Button>(metrics, tag);
        b->position = pos;
        b->custom_min_size = size;
        b->on_down = [&log, tag] { log.push_back(tag + " down"); };
        b->on_up = [&log, tag] { log.push_back(tag + " up"); };
        b->on_pressed = [&log, tag] { log.push_back(tag + " pressed"); };
        return b;
    }
    // Lays out before touching, so widgets just added, moved or hidden are hit where they now
    // stand. The drag and release helpers do not, so a change made in the middle of a gesture
    // needs its own layout. The result tells whether the interface took the press.
    bool press(int finger, vec2 p) {
        root.layout();
        return root.touch_press({finger, p, now});
    }
    bool drag(int finger, vec2 p) { return root.touch_move({finger, p, now}); }
    void release(int finger, vec2 p) { root.touch_release({finger, p, now}); }
    // Returns the fixture's single list, so a second call replaces what the first one handed out.
    // Take what is needed from it before drawing again.
    const ui::DrawList& drawn() {
        root.layout();
        root.draw(list);
        return list;
    }

    // Declared before the root so that it is destroyed after it: the widgets in the tree were
    // given this object to measure with.
    OneEm metrics;
    ui::Root root;
    ui::DrawList list;
    // Never advanced, so all touches sent through the helpers carry the same time.
    double now = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Layout

using UiLayout = UiFixture;

TEST_F(UiLayout, RowPacksAlignsAndExpands) {
    auto* row = root.base().add<ui::BoxContainer>(false, 10.0f);
    row->size = vec2(300, 50);
    auto* a = row->add<ui::Widget>();
    a->custom_min_size = vec2(40, 20);
    auto* b = row->add<ui::Widget>();
    b->custom_min_size = vec2(60, 30);
    row->align = ui::Align::End;
    root.layout();
    EXPECT_EQ(a->position, vec2(190, 15));  // 300 − (40 + 10 + 60), centred across
    EXPECT_EQ(b->position, vec2(240, 10));
    // The expanding child takes what the others leave, 300 − 40 − 10 = 250, so nothing remains for
    // the End alignment to shift and the row starts at 0 again. Filling across replaces the
    // centring with the full height of 50.
    b->expand = true;
    row->cross_fill = true;
    root.layout();
    EXPECT_EQ(a->position, vec2(0, 0));
    EXPECT_EQ(b->position, vec2(50, 0));
    EXPECT_EQ(b->size, vec2(250, 50));
    // The minimum is still that of the children, 40 + 10 + 60 by the tallest 30, although one of
    // them has just been stretched to 250.
    EXPECT_EQ(row->min_size(), vec2(110, 30));
}

TEST_F(UiLayout, HiddenChildrenTakeNoRoomAndWrappingRowsStartNewLines) {
    auto* row = root.base().add<ui::BoxContainer>(false, 10.0f);
    std::vector<ui::Widget*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(row->add<ui::Widget>());
        items.back()->custom_min_size = vec2(50, 20);
    }
    items[1]->visible = false;
    // The hidden item gives up its gap as well as its width, leaving four items and three gaps.
    EXPECT_EQ(row->min_size(), vec2(4 * 50 + 3 * 10, 20));
    row->wrap = true;
    // Two items and a gap need 110 and fit; a third would need 170. The visible items 0 and 2
    // therefore share the first line, and the second line starts at 20 + 5 = 25.
    row->wrap_width = 120;
    row->line_separation = 5;
    root.layout();
    EXPECT_EQ(row->min_size(), vec2(110, 20 * 2 + 5));
    EXPECT_EQ(items[2]->position, vec2(60, 0));
    EXPECT_EQ(items[3]->position, vec2(0, 25));
    EXPECT_EQ(items[4]->position, vec2(60, 25));
}

// Columns repeat every 102 + 8 = 110 and rows every 86 + 8 = 94. The seventh cell is alone in the
// third row, but that row still counts with its full height in the minimum.
TEST_F(UiLayout, GridFillsRowsOfColumns) {
    auto* grid = root.base().add<ui::GridContainer>(3, 8.0f);
    std::vector<ui::Widget*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(grid->add<ui::Widget>());
        cells.back()->custom_min_size = vec2(102, 86);
    }
    root.layout();
    EXPECT_EQ(cells[2]->position, vec2(220, 0));
    EXPECT_EQ(cells[3]->position, vec2(0, 94));
    EXPECT_EQ(cells[6]->position, vec2(0, 188));
    EXPECT_EQ(grid->min_size(), vec2(3 * 102 + 16, 3 * 86 + 16));
}

TEST_F(UiLayout, PanelKeepsChildrenInsideItsMargins) {
    ui::BoxStyle style;
    // The first number is the margin on the left and right, the second on the top and bottom. The
    // label is 30 by 15, so the panel needs 54 by 29.
    style.set_margin(12, 7);
    auto* panel = root.base().add<ui::Panel>(style);
    auto* label = panel->add<ui::Label>(metrics, "你好", ui::FontStyle{15});
    root.layout();
    EXPECT_EQ(panel->min_size(), vec2(30 + 24, 15 + 14));
    EXPECT_EQ(label->position, vec2(12, 7));
}

TEST_F(UiLayout, LabelWrapsAtItsMaximumWidthAndAligns) {
    auto* label = root.base().add<ui::Label>(metrics, "一二三四五", ui::FontStyle{10});
    label->max_width = 30;
    label->h_align = ui::Align::Center;
    label->size = vec2(100, 40);
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"一二三", "四五"}));
    EXPECT_EQ(label->min_size(), vec2(30, 20));
    // Each line is centred by its own width: (100 − 30) / 2 = 35 and (100 − 20) / 2 = 40. The
    // block of two lines is 20 high in a box of 40, hence the 10 above it.
    auto texts = drawn().all<ui::TextCmd>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->pos, vec2(35, 10));
    EXPECT_EQ(texts[1]->pos, vec2(40, 20));
}

TEST_F(UiLayout, BalancedLabelSharesTheTextEvenly) {
    auto* label = root.base().add<ui::Label>(metrics, "一二三四五六七八九十", ui::FontStyle{10});
    label->max_width = 90;
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"一二三四五六七八九", "十"}));
    // Balancing keeps the number of lines and evens their lengths, five and five in place of nine
    // and one. The label then asks only for its widest line, 50, and no longer for nearly the
    // whole 90.
    label->balanced = true;
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"一二三四五", "六七八九十"}));
    EXPECT_EQ(label->min_size(), vec2(50, 20));
}

TEST_F(UiLayout, LabelDrawsItsShadowFirstAndOffset) {
    ui::FontStyle font{42, Color(1, 1, 1, 1), 6, Color::hex(0x1b4d18)};
    auto* title = root.base().add<ui::Label>(metrics, "小棠", font);
    title->shadow_color = Color::hex(0x2f7a2a);
    title->shadow_offset = vec2(0, 4);
    // One line of text gives two commands, the shadow and then the title, because later commands
    // paint over earlier ones.
    auto texts = drawn().all<ui::TextCmd>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->font.color, Color::hex(0x2f7a2a));
    EXPECT_EQ(texts[0]->pos - texts[1]->pos, vec2(0, 4));
    EXPECT_EQ(texts[1]->font.outline, 6);
    EXPECT_EQ(texts[1]->font.outline_color, Color::hex(0x1b4d18));
}

// ---------------------------------------------------------------------------------------------
// Drawing

using UiDrawing = UiFixture;

TEST_F(UiDrawing, ModulateMultipliesDownTheTreeAndHiddenDrawsNothing) {
    auto* outer = root.base().add<ui::Widget>();
    outer->position = vec2(10, 20);
    outer->modulate = Color(1, 1, 1, 0.5f);
    auto* rect = outer->add<ui::ColorRect>(Color(1, 0, 0, 0.8f));
    rect->position = vec2(5, 5);
    rect->size = vec2(10, 10);
    rect->modulate = Color(0.5f, 1, 1, 1);
    // Positions add up and colours multiply: the box lands at (10 + 5, 20 + 5), its red is 1 × 0.5
    // and its alpha 0.8 × 0.5 = 0.4.
    auto boxes = drawn().all<ui::BoxCmd>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->rect, ui::Rect(15, 25, 10, 10));
    EXPECT_FLOAT_EQ(boxes[0]->fill.r, 0.5f);
    EXPECT_FLOAT_EQ(boxes[0]->fill.a, 0.4f);
    // Only the parent is hidden, yet the child's box must go with it. The empty list also shows
    // that drawing starts afresh and does not append to the earlier commands.
    outer->visible = false;
    EXPECT_TRUE(drawn().commands.empty());
}

TEST_F(UiDrawing, StyledBoxCastsItsShadowUnderItself) {
    ui::BoxStyle style;
    style.fill = Color(0.2f, 0.4f, 0.6f, 1);
    style.set_border(2, Color(1, 1, 1, 1));
    // Has to come after set_border, which sets all four sides and would overwrite it.
    style.border_width.w = 5;  // a lip
    style.radius = 16;
    style.shadow = Color(0, 0, 0, 0.22f);
    style.shadow_size = 6;
    style.shadow_offset = vec2(0, 3);
    auto* panel = root.base().add<ui::Panel>(style);
    panel->position = vec2(100, 100);
    panel->size = vec2(80, 40);
    auto boxes = drawn().all<ui::BoxCmd>();
    ASSERT_EQ(boxes.size(), 2u);
    // The shadow's rectangle is the panel's own, moved by the offset but not enlarged; its size of
    // 6 travels separately as the softness.
    EXPECT_EQ(boxes[0]->rect, ui::Rect(100, 103, 80, 40));
    EXPECT_EQ(boxes[0]->softness, 6.0f);
    EXPECT_EQ(boxes[1]->border_width, glm::vec4(2, 2, 2, 5));
    EXPECT_EQ(boxes[1]->radius, 16.0f);
}

TEST_F(UiDrawing, RingsAreTrianglesDiscsAreRoundBoxes) {
    ui::DrawList list;
    ui::Painter painter(list);
    // Everything drawn after this is relative to (100, 100), which is why the ring and the disc
    // are given a centre of (0, 0) but are found around that point.
    painter.enter(vec2(100, 100), Color(1, 1, 1, 1));
    painter.ring(vec2(0, 0), 64, 2.2f, Color(1, 1, 1, 0.35f), 40);
    painter.disc(vec2(0, 0), 27.52f, Color::hex(0xd7ecff));
    auto rings = list.all<ui::TrianglesCmd>();
    ASSERT_EQ(rings.size(), 1u);
    // Each of the 40 segments is a quad made of two triangles, six points in all.
    EXPECT_EQ(rings[0]->points.size(), 40u * 6);
    for (vec2 p : rings[0]->points) EXPECT_NEAR(glm::length(p - vec2(100, 100)), 64.0f, 1.2f);
    auto discs = list.all<ui::BoxCmd>();
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_FLOAT_EQ(discs[0]->radius, 27.52f);
    EXPECT_EQ(discs[0]->rect.center(), vec2(100, 100));
}

TEST_F(UiDrawing, PicturesKeepTheirAspectAndTint) {
    auto tex = std::make_shared<Texture>(Image(32, 16));
    auto* pic = root.base().add<ui::PictureRect>(tex);
    pic->size = vec2(64, 64);
    pic->tint = Color(0.5f, 0.5f, 0.5f, 0.8f);
    pic->rotation = 0.04f;
    auto images = drawn().all<ui::ImageCmd>();
    ASSERT_EQ(images.size(), 1u);
    // The image is twice as wide as it is high, so in a square of 64 it becomes 64 by 32 with (64
    // − 32) / 2 = 16 left above. The rectangle is the unrotated one; the angle is passed on beside
    // it.
    EXPECT_EQ(images[0]->rect, ui::Rect(0, 16, 64, 32));
    EXPECT_FLOAT_EQ(images[0]->tint.a, 0.8f);
    EXPECT_FLOAT_EQ(images[0]->rotation, 0.04f);
}

// ---------------------------------------------------------------------------------------------
// Input

using UiInput = UiFixture;

TEST_F(UiInput, PressedFiresOnReleaseInsideOnly) {
    std::vector<std::string> log;
    button_at(root.base(), vec2(0, 0), vec2(100, 100), log, "a");
    EXPECT_TRUE(press(0, vec2(50, 50)));
    EXPECT_EQ(log, (std::vector<std::string>{"a down"}));
    // The finger leaves the button before lifting, so the button reports the release but no press.
    // The second tap moves too, but ends inside and counts.
    drag(0, vec2(300, 50));
    release(0, vec2(300, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "a up"}));
    press(0, vec2(50, 50));
    release(0, vec2(60, 60));
    EXPECT_EQ(log.back(), "a pressed");
    EXPECT_FALSE(press(1, vec2(500, 500)));  // nothing there: goes on to the game
}

TEST_F(UiInput, EachButtonIsHeldByItsOwnFinger) {
    std::vector<std::string> log;
    auto* a = button_at(root.base(), vec2(0, 0), vec2(100, 100), log, "a");
    auto* b = button_at(root.base(), vec2(200, 0), vec2(100, 100), log, "b");
    press(0, vec2(50, 50));
    press(1, vec2(250, 50));
    // A finger belongs to the button it went down on until it lifts. Lifting it over the other
    // button therefore gives that one nothing, and its own button only an "up", since the finger
    // is outside it.
    drag(0, vec2(250, 60));  // finger 0 slides onto b: still a's
    EXPECT_TRUE(a->is_held());
    EXPECT_TRUE(b->is_held());
    release(1, vec2(250, 50));
    EXPECT_TRUE(a->is_held());
    release(0, vec2(250, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "b up", "b pressed", "a up"}));
}

TEST_F(UiInput, TopmostVisibleWidgetTakesThePress) {
    std::vector<std::string> log;
    button_at(root.base(), vec2(0, 0), vec2(100, 100), log, "under");
    auto* cover = root.base().add<ui::ColorRect>();
    cover->size = vec2(100, 100);
    press(0, vec2(10, 10));  // ignores touches: the button below gets it
    release(0, vec2(10, 10));
    // Same place and size as the first button but added later, so it lies on top and the press
    // stops there.
    auto* over = button_at(root.base(), vec2(0, 0), vec2(100, 100), log, "over");
    press(0, vec2(10, 10));
    release(0, vec2(10, 10));
    // Hiding is enough to let the press through to the button below; the widget stays in the tree.
    over->visible = false;
    press(0, vec2(10, 10));
    release(0, vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"under down", "under up", "under pressed", "over down",
                                             "over up", "over pressed", "under down", "under up",
                                             "under pressed"}));
}

TEST_F(UiInput, AButtonMayRebuildItsOwnParentWhilePressed) {
    auto* row = root.base().add<ui::BoxContainer>();
    std::vector<std::string> log;
    auto* b = button_at(*row, vec2(0, 0), vec2(50, 50), log, "old");
    // Clearing the row removes the very button whose callback is running, and the callback goes on
    // to use its captures afterwards. The button and this closure must therefore survive until the
    // call returns, while the row must already be free for its new child. Nothing may use b after
    // the release.
    b->on_pressed = [&] {
        row->clear_children();
        button_at(*row, vec2(0, 0), vec2(50, 50), log, "new");
    };
    press(0, vec2(10, 10));
    release(0, vec2(10, 10));
    ASSERT_EQ(row->children().size(), 1u);
    press(0, vec2(10, 10));
    EXPECT_EQ(log.back(), "new down");
}

TEST_F(UiInput, PressedStyleWhileHeldInsideHoverWhenHovered) {
    std::vector<std::string> log;
    auto* b = button_at(root.base(), vec2(0, 0), vec2(100, 100), log, "a");
    b->normal.fill = Color(1, 0, 0, 1);
    b->hover.fill = Color(0, 1, 0, 1);
    b->pressed.fill = Color(0, 0, 1, 1);
    // The hover below goes straight to the root without the press helper, so the button needs this
    // layout to have its size.
    root.layout();
    root.hover_at(vec2(10, 10));
    EXPECT_EQ(b->current_style().fill, b->hover.fill);
    press(0, vec2(10, 10));
    EXPECT_EQ(b->current_style().fill, b->pressed.fill);
    drag(0, vec2(400, 10));
    // Still held, but the finger is outside, so the pressed look is gone. Which of the other two
    // looks replaces it is left open here.
    EXPECT_NE(b->current_style().fill, b->pressed.fill);
    // The pointer is moved away before the release so that the last check finds neither hold nor
    // hover.
    root.hover_at(vec2(400, 400));
    release(0, vec2(400, 10));
    EXPECT_EQ(b->current_style().fill, b->normal.fill);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

// A scroll area of 200 × 100 over a column of ten 50 px tall buttons.
class UiScroll : public UiFixture {
  protected:
    // The content is 10 × 50 = 500 tall in a window of 100, which leaves 400 to scroll. On the
    // screen the area covers y from 100 to 200, so unscrolled it shows buttons 0 and 1.
    UiScroll() {
        scroll = root.base().add<ui::ScrollContainer>();
        scroll->position = vec2(0, 100);
        scroll->size = vec2(200, 100);
        auto* column = scroll->add<ui::BoxContainer>(true, 0.0f);
        for (int i = 0; i < 10; ++i) button_at(*column, {}, vec2(150, 50), log, std::to_string(i));
    }
    ui::ScrollContainer* scroll;
    std::vector<std::string> log;
};

TEST_F(UiScroll, SmallMovesStillTapVerticalDragsScrollAndCancel) {
    struct Case {
        vec2 move;
        float scroll;
        const char* last;
    };
    // Exactly 10 pixels is still a tap; at 11 the drag begins and the content moves by the full
    // 11, not just by the part beyond the threshold. The sideways move never scrolls, but it ends
    // off the button and so presses nothing. The last case pulls down at the top: it cannot scroll
    // any further, yet it still counts as a drag and cancels the button.
    for (Case c : {Case{{0, -10}, 0, "0 pressed"}, Case{{0, -11}, 11, "0 up"},
                   Case{{-60, 0}, 0, "0 up"}, Case{{0, 30}, 0, "0 up"}}) {
        // The cases share one scroll area, and the second leaves it at 11.
        scroll->set_scroll(0);
        log.clear();
        press(0, vec2(20, 120));
        bool consumed = drag(0, vec2(20, 120) + c.move);
        release(0, vec2(20, 120) + c.move);
        EXPECT_FLOAT_EQ(scroll->scroll(), c.scroll) << c.move.x << "," << c.move.y;
        EXPECT_EQ(log.back(), c.last) << c.move.x << "," << c.move.y;
        // The move is reported as taken only when it is a vertical drag, whether or not the
        // content could follow.
        EXPECT_EQ(consumed, std::abs(c.move.y) > 10) << c.move.y;
    }
}

TEST_F(UiScroll, ContentFollowsTheFingerWithinItsLimits) {
    press(0, vec2(20, 190));
    drag(0, vec2(20, 150));
    EXPECT_FLOAT_EQ(scroll->scroll(), 40);
    EXPECT_TRUE(scroll->dragging());
    // The finger has now moved 1090 pixels in all, far more than the 400 there are, so the scroll
    // stops at its limit.
    drag(0, vec2(20, -900));
    EXPECT_FLOAT_EQ(scroll->scroll(), scroll->max_scroll());
    EXPECT_FLOAT_EQ(scroll->max_scroll(), 400);
    release(0, vec2(20, -900));
    EXPECT_FALSE(scroll->dragging());
    EXPECT_TRUE(log.empty() || log.back() == "1 up");
    // The content moved: the same point now holds a later button, and outside the area none.
    press(1, vec2(20, 110));
    release(1, vec2(20, 110));
    // At a scroll of 400 the point lies 10 pixels into the area, at 410 in the content, and button
    // 8 covers 400 to 450.
    EXPECT_EQ(log.back(), "8 pressed");
    log.clear();
    EXPECT_FALSE(press(2, vec2(20, 250)));
    EXPECT_TRUE(log.empty());
}

TEST_F(UiScroll, BarIsAlwaysDrawnTwelvePixelsWide) {
    auto boxes = drawn().all<ui::BoxCmd>();
    ASSERT_GE(boxes.size(), 2u);
    // The bar sits at the right edge, 200 − 12 = 188, and runs the full height of the area.
    EXPECT_EQ(boxes[0]->rect, ui::Rect(188, 100, 12, 100));
    EXPECT_EQ(boxes[1]->rect.size.x, 12.0f);
    // The column is given all the width left beside the bar and its gap, although its buttons ask
    // for only 150.
    EXPECT_EQ(scroll->children().front()->size.x, 200 - 12 - ui::ScrollContainer::BAR_GAP);
}

// ---------------------------------------------------------------------------------------------
// Text fields

using UiTextField = UiFixture;

TEST_F(UiTextField, TakesTheKeyboardOnATapAndKeepsEightCodePoints) {
    auto* field = root.base().add<ui::TextField>(metrics, "输入名字");
    field->size = vec2(200, 40);
    field->max_length = 8;
    std::vector<bool> focus;
    std::string submitted;
    field->on_focus_changed = [&](bool f) { focus.push_back(f); };
    field->on_submit = [&](const std::string& s) { submitted = s; };
    // Without a focused field both text and keys are refused, so the caller can use them
    // elsewhere.
    EXPECT_FALSE(root.text_input("不算"));
    EXPECT_FALSE(root.key_press(ui::Key::Backspace));
    press(0, vec2(10, 10));
    release(0, vec2(10, 10));
    EXPECT_TRUE(field->has_focus());
    EXPECT_TRUE(root.text_input("小棠"));
    // The line break is dropped and does not count. Two of the eight places are taken, so six of
    // the seven remaining characters fit and the last is cut off.
    root.text_input("和\n朵朵一起玩吧");  // the IME commits more than fits
    EXPECT_EQ(field->text(), "小棠和朵朵一起玩");
    EXPECT_EQ(utf8::length(field->text()), 8u);
    // Removes a whole code point, which for these characters is three bytes.
    EXPECT_TRUE(root.key_press(ui::Key::Backspace));
    EXPECT_EQ(field->text(), "小棠和朵朵一起");
    root.key_press(ui::Key::Enter);
    EXPECT_EQ(submitted, "小棠和朵朵一起");
    press(0, vec2(500, 500));  // a press elsewhere lets go of the keyboard
    EXPECT_EQ(focus, (std::vector<bool>{true, false}));
    EXPECT_FALSE(root.key_press(ui::Key::Backspace));
}

TEST_F(UiTextField, HidingTheFieldLetsGoOfTheKeyboard) {
    auto* field = root.base().add<ui::TextField>(metrics);
    field->size = vec2(200, 40);
    // No release is needed: the press alone brings the focus.
    press(0, vec2(10, 10));
    EXPECT_TRUE(field->has_focus());
    field->visible = false;
    // Hiding is a bare assignment, so the test runs a layout before it expects the field and the
    // root to have dropped the focus.
    root.layout();
    EXPECT_FALSE(field->has_focus());
    EXPECT_EQ(root.focused(), nullptr);
}

TEST_F(UiTextField, ShowsTheCompositionAfterTheTextUntilItIsCommitted) {
    auto* field = root.base().add<ui::TextField>(metrics, "输入名字");
    field->size = vec2(200, 40);
    EXPECT_FALSE(root.text_compose("xiao"));  // nobody has the keyboard yet
    press(0, vec2(10, 10));
    release(0, vec2(10, 10));
    root.text_input("小");
    // Text being composed is kept apart from the committed text, so text() does not include it.
    root.text_compose("tang");
    EXPECT_EQ(field->text(), "小");
    EXPECT_EQ(field->composition(), "tang");
    std::vector<std::string> shown;
    for (const auto* t : drawn().all<ui::TextCmd>()) shown.push_back(t->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"小", "tang"}));  // no placeholder
    // Committing adds to the text and clears the composition in one step; no separate empty
    // composition is sent.
    root.text_input("棠");
    EXPECT_EQ(field->text(), "小棠");
    EXPECT_EQ(field->composition(), "");
    root.text_compose("peng");
    press(0, vec2(500, 500));  // leaving the field drops what was being composed
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "小棠");
}

// ---------------------------------------------------------------------------------------------
// Scale and containers

TEST(UiScale, GrowsLargeWindowsAndNeverShrinksSmallOnes) {
    struct Case {
        glm::vec2 window;
        float scale;
    };
    // The expected scale follows the height over 720 but is never below 1. At 2560 × 1200 the
    // width alone would allow 2, yet the height holds it to about 1.67.
    for (Case c : {Case{{1280, 720}, 1.0f}, Case{{800, 600}, 1.0f}, Case{{1100, 700}, 1.0f},
                   Case{{844, 390}, 1.0f}, Case{{1920, 1080}, 1.5f},
                   Case{{2560, 1200}, 1200.0f / 720.0f}, Case{{300, 200}, 1.0f}})
        EXPECT_FLOAT_EQ(ui::Root::scale_for(c.window), c.scale) << c.window.x << "x" << c.window.y;
}

}  // namespace

TEST_F(UiFixture, CenterContainerCentresAtTheMinimumOrAShareOfItsSize) {
    struct Case {
        vec2 fraction, inset, child_min;
        vec2 size, pos;
    };
    // On each axis the child gets its fraction of the room inside the inset, or its minimum if
    // that is larger. In the third case half of 800 is 400, below 500, so it stays 500 wide and
    // starts at (800 − 500) / 2 = 150. In the last the inset is taken off both sides: 800 − 20 and
    // 600 − 40.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {200, 100}, {200, 100}, {300, 250}},        // its own minimum
        {{0.5f, 0.5f}, {0, 0}, {100, 100}, {400, 300}, {200, 150}},  // half of 800 × 600
        {{0.5f, 0}, {0, 0}, {500, 80}, {500, 80}, {150, 260}},       // never below the minimum
        {{1, 1}, {10, 20}, {10, 10}, {780, 560}, {10, 20}},          // the inset stays clear
    };
    for (const Case& c : cases) {
        // A new root for each case, so that no size or child is carried over from the one before.
        ui::Root r;
        r.set_size(vec2(800, 600));
        auto* centre = r.base().add<ui::CenterContainer>();
        centre->fraction = c.fraction;
        centre->inset = c.inset;
        auto* child = centre->add<ui::ColorRect>();
        child->custom_min_size = c.child_min;
        // A hidden sibling is present to show that it does not disturb the placing of the visible
        // child.
        auto* hidden = centre->add<ui::ColorRect>();
        hidden->visible = false;
        r.layout();
        EXPECT_EQ(child->size, c.size);
        EXPECT_EQ(child->position, c.pos);
    }
}

TEST_F(UiFixture, AScrollAreaWithoutThresholdFollowsTheFirstMove) {
    auto* scroll = root.base().add<ui::ScrollContainer>();
    scroll->size = vec2(200, 100);
    scroll->drag_threshold = 0.0f;
    // Content of 500 in an area of 100 gives the scroll somewhere to go; without it the limit
    // would hold it at 0.
    scroll->add<ui::ColorRect>()->custom_min_size = vec2(10, 500);
    root.layout();
    root.touch_press({0, vec2(50, 50), 0});
    // Two pixels would be a tap under the 10 pixel threshold of the earlier cases; here they are
    // taken and scroll at once.
    EXPECT_TRUE(root.touch_move({0, vec2(50, 48), 10}));
    EXPECT_FLOAT_EQ(scroll->scroll(), 2.0f);
    root.touch_release({0, vec2(50, 48), 20});
}
