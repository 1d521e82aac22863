#include <gtest/gtest.h>

#include <cmath>

#include "engine/quality_ladder.h"

namespace {

constexpr double T = QualityLadder::TARGET_SECONDS;
const int BOTTOM = int(QualityLadder::rungs().size()) - 1;

// A device whose richest picture takes `richest` seconds a frame, each rung down a third cheaper.
struct Device {
    double richest;
    double frame(int level) const { return richest / std::pow(1.35, level); }
};

// Plays `seconds` of frames on the device; counts the rung changes and returns the time the
// ladder last changed rung.
struct Played {
    int changes = 0;
    double last_change = 0.0;
};
Played play(QualityLadder& ladder, const Device& device, double seconds) {
    Played run;
    for (double t = 0.0; t < seconds;) {
        int before = ladder.level();
        double dt = device.frame(before);
        ladder.note_frame(dt);
        t += dt;
        if (ladder.level() != before) {
            ++run.changes;
            run.last_change = t;
        }
    }
    return run;
}

}  // namespace

TEST(QualityLadder, RungsGetCheaperAllTheWayDown) {
    const auto& rungs = QualityLadder::rungs();
    EXPECT_EQ(rungs.front().render_scale, 1.0f);
    EXPECT_EQ(rungs.front().shadow_size, 2048);
    EXPECT_EQ(rungs.front().shadow_cascades, 2);
    EXPECT_EQ(rungs.back().render_scale, 0.5f);
    EXPECT_EQ(rungs.back().shadow_size, 0);
    for (std::size_t i = 1; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        const QualityRung &a = rungs[i - 1], &b = rungs[i];
        EXPECT_LE(b.render_scale, a.render_scale);
        EXPECT_LE(b.shadow_size, a.shadow_size);
        EXPECT_LE(b.shadow_cascades, a.shadow_cascades);
        EXPECT_LE(b.glow_from_half, a.glow_from_half);
        EXPECT_TRUE(b.render_scale < a.render_scale || b.shadow_size < a.shadow_size ||
                    b.shadow_cascades < a.shadow_cascades || b.glow_from_half < a.glow_from_half);
    }
}

// However slow or quick the device, the ladder finds the richest rung that keeps the target
// within a few seconds (a few frames on the slowest), and then stays there.
TEST(QualityLadder, SettlesOnTheRichestRungThatKeepsTheTarget) {
    struct Case {
        double richest;  // seconds a frame at the richest rung
        int rung;        // where the ladder should settle
    };
    const Case cases[] = {
        {T * 0.5, 0},   // plenty of headroom: stays at the top
        {T * 1.6, 2},   // one rung down would still run a fifth over the target
        {T * 1.35 * 1.03, 2},  // one rung down runs 3 % over: tried, and taken back
        {T * 3.0, 4},   // five rungs down at once, then one back up
        {T * 8.0, BOTTOM},  // a weak device: the bottom, and stays there
        {T * 40.0, BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.richest / T);
        Device device{c.richest};
        QualityLadder ladder;
        play(ladder, device, 3.0);
        EXPECT_GE(ladder.level(), c.rung);
        Played settled = play(ladder, device, 60.0);
        EXPECT_EQ(ladder.level(), c.rung);
        if (c.rung < BOTTOM) {
            EXPECT_LE(device.frame(c.rung), T * QualityLadder::TRY_HOLDS);
        }
        // A rung that keeps the budget without headroom is tried above now and then; the tries
        // grow rarer.
        EXPECT_LE(settled.changes, 12);
    }
}

TEST(QualityLadder, AWeakDeviceReachesTheBottomWithinASecond) {
    QualityLadder ladder;
    Device device{0.2};  // five frames a second at the richest rung
    double t = 0.0;
    while (ladder.level() < BOTTOM && t < 5.0) {
        double dt = device.frame(ladder.level());
        ladder.note_frame(dt);
        t += dt;
    }
    EXPECT_EQ(ladder.level(), BOTTOM);
    EXPECT_LE(t, 1.0);
}

TEST(QualityLadder, AStallOnlyCostsAFewSecondsOfTheRichPicture) {
    QualityLadder ladder;
    Device quick{T * 0.5};
    play(ladder, quick, 2.0);
    ASSERT_EQ(ladder.level(), 0);
    for (int i = 0; i < 3; ++i) ladder.note_frame(0.3);  // a save, a realm change
    EXPECT_GT(ladder.level(), 0);
    Played back = play(ladder, quick, 10.0);
    EXPECT_EQ(ladder.level(), 0);
    EXPECT_LT(back.last_change, 5.0);
}

TEST(QualityLadder, TheFirstFramesAreNotJudgedAndAPinHolds) {
    QualityLadder ladder;
    for (int i = 0; i < QualityLadder::WARM_UP_FRAMES; ++i) ladder.note_frame(2.0);
    EXPECT_EQ(ladder.level(), 0);
    ladder.pin(5);
    for (int i = 0; i < 100; ++i) ladder.note_frame(0.001);
    EXPECT_EQ(ladder.level(), 5);
    ladder.pin(99);
    EXPECT_EQ(ladder.level(), BOTTOM);
    ladder.pin(-1);
    for (int i = 0; i < 1000; ++i) ladder.note_frame(0.001);
    EXPECT_LT(ladder.level(), BOTTOM);
}

// Play's first picture is drawn at the cheapest rung, so even a slow device shows it at once;
// from the second frame the ladder starts where it stands and fits as usual. A pin outranks it.
TEST(QualityLadder, AGentleStartDrawsOnlyTheFirstFrameAtTheBottom) {
    QualityLadder ladder;
    ladder.first_frame_cheapest();
    EXPECT_EQ(ladder.level(), BOTTOM);
    EXPECT_EQ(ladder.rung().render_scale, QualityLadder::rungs()[BOTTOM].render_scale);
    ladder.note_frame(0.4);  // the first frame: programs built, meshes uploaded
    EXPECT_EQ(ladder.level(), 0);
    Played quick = play(ladder, Device{T * 0.5}, 2.0);
    EXPECT_EQ(ladder.level(), 0);
    EXPECT_EQ(quick.changes, 0);

    QualityLadder pinned;
    pinned.pin(3);
    pinned.first_frame_cheapest();
    EXPECT_EQ(pinned.level(), 3);
}
