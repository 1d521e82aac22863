#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/quality_ladder.h"

namespace {

constexpr double T = QualityLadder::TARGET_SECONDS;
const int BOTTOM = int(QualityLadder::rungs().size()) - 1;
const int WHOLE = QualityLadder::cheapest_whole_view();

// A device whose richest picture takes `richest` seconds a frame, each rung down a third cheaper.
struct Device {
    double richest;
    double frame(int level) const { return richest / std::pow(1.35, level); }
};

// A device and a view measured rung by rung (seconds a frame).
struct Measured {
    std::vector<double> seconds;
    double frame(int level) const { return seconds.at(static_cast<std::size_t>(level)); }
};

// Plays `seconds` of frames on the device; counts the rung changes and returns the time the
// ladder last changed rung and the time it spent on the last rung.
struct Played {
    int changes = 0;
    double last_change = 0.0;
    double at_bottom = 0.0;
};
template <class Frames>
Played play(QualityLadder& ladder, const Frames& device, double seconds) {
    Played run;
    for (double t = 0.0; t < seconds;) {
        int before = ladder.level();
        double dt = device.frame(before);
        ladder.note_frame(dt);
        t += dt;
        if (before == BOTTOM) run.at_bottom += dt;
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
    // The last two rungs draw less than the whole view: less far, then the far chunks coarse.
    EXPECT_EQ(WHOLE, BOTTOM - 2);
    EXPECT_LT(rungs[BOTTOM - 1].view_reach, 1.0f);
    EXPECT_FALSE(rungs[BOTTOM - 1].coarse_far());
    EXPECT_TRUE(rungs.back().coarse_far());
    for (int i = 0; i <= WHOLE; ++i) EXPECT_TRUE(rungs[i].whole_view()) << i;
    for (std::size_t i = 1; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        const QualityRung &a = rungs[i - 1], &b = rungs[i];
        EXPECT_LE(b.render_scale, a.render_scale);
        EXPECT_LE(b.shadow_size, a.shadow_size);
        EXPECT_LE(b.shadow_cascades, a.shadow_cascades);
        EXPECT_LE(b.glow_from_half, a.glow_from_half);
        EXPECT_LE(b.view_reach, a.view_reach);
        EXPECT_LE(b.exact_reach, a.exact_reach);
        EXPECT_TRUE(b.render_scale < a.render_scale || b.shadow_size < a.shadow_size ||
                    b.shadow_cascades < a.shadow_cascades || b.glow_from_half < a.glow_from_half ||
                    b.view_reach < a.view_reach || b.exact_reach < a.exact_reach);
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
        {T * 0.5, 0},           // plenty of headroom: stays at the top
        {T * 1.6, 2},           // one rung down would still run a fifth over the target
        {T * 1.35 * 1.03, 2},   // one rung down runs 3 % over: tried, and taken back
        {T * 3.0, 4},           // five rungs down at once, then one back up
        {T * 8.0, WHOLE},       // a weak device: the cheapest whole view, and stays there
        {T * 12.0, WHOLE},      // 40 fps there keeps the whole view all the same
        {T * 21.0, WHOLE + 1},  // a dense build on a weak device: the shorter view
        {T * 30.0, BOTTOM},     // a denser one: the far chunks coarse as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.richest / T);
        Device device{c.richest};
        QualityLadder ladder;
        play(ladder, device, 3.0);
        EXPECT_GE(ladder.level(), c.rung);
        Played settled = play(ladder, device, 60.0);
        EXPECT_EQ(ladder.level(), c.rung);
        if (c.rung < WHOLE) {
            EXPECT_LE(device.frame(c.rung), T * QualityLadder::TRY_HOLDS);
        }
        // A rung that keeps the budget without headroom is tried above now and then; the tries
        // grow rarer.
        EXPECT_LE(settled.changes, 12);
    }
}

TEST(QualityLadder, AWeakDeviceReachesTheCheapestWholeViewWithinASecond) {
    QualityLadder ladder;
    Device device{0.2};  // five frames a second at the richest rung
    double t = 0.0;
    while (ladder.level() < WHOLE && t < 5.0) {
        double dt = device.frame(ladder.level());
        ladder.note_frame(dt);
        t += dt;
    }
    EXPECT_EQ(ladder.level(), WHOLE);
    EXPECT_LE(t, 1.0);
}

// The shorter view and the coarse far chunks are for as long as the dense build is in sight:
// once the rungs above keep 30 fps again, the ladder is back on the whole view within a few
// seconds and stays.
TEST(QualityLadder, ADenseBuildTakesTheShortViewOnlyWhileItIsInSight) {
    QualityLadder ladder;
    play(ladder, Device{T * 40.0}, 5.0);
    ASSERT_EQ(ladder.level(), BOTTOM);
    const Device light{T * 8.0};
    double t = 0.0;
    while (ladder.level() == BOTTOM && t < 10.0) {
        double dt = light.frame(ladder.level());
        ladder.note_frame(dt);
        t += dt;
    }
    EXPECT_LT(t, 5.0);
    play(ladder, light, 30.0);
    EXPECT_EQ(ladder.level(), WHOLE);
}

// The child's 72 × 64 × 32 checkerboard in front of the camera on two cores, as measured: every
// rung that draws it exactly runs at 8–13 fps, the coarse far chunks at about 36. The ladder is
// on the coarse rung within two seconds and keeps to it, its tries of the rung above growing
// rarer; once the child turns to the open land, it climbs back to the richest picture.
TEST(QualityLadder, ADenseBuildInSightTakesTheCoarseRungAndTurningAwayClimbsBack) {
    const Measured lattice{{0.125, 0.12, 0.115, 0.11, 0.105, 0.1, 0.095, 0.09, 0.077, 0.028}};
    QualityLadder ladder;
    ladder.start_cheap();
    double t = 0.0;
    while (ladder.level() != BOTTOM && t < 10.0) {
        double dt = lattice.frame(ladder.level());
        ladder.note_frame(dt);
        t += dt;
    }
    EXPECT_LT(t, 2.0);
    Played in_sight = play(ladder, lattice, 30.0);
    EXPECT_EQ(ladder.level(), BOTTOM);
    EXPECT_GT(in_sight.at_bottom, 0.9 * 30.0);

    const Device open_land{T * 0.8};
    Played away = play(ladder, open_land, 20.0);
    EXPECT_EQ(ladder.level(), 0);
    EXPECT_LT(away.last_change, 10.0);
    EXPECT_LT(away.at_bottom, 1.0);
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

// Play starts at the cheapest rung that draws the whole view, so even a slow device shows its
// first frames at once; a quick one climbs to the top within a few seconds. A pin outranks it.
TEST(QualityLadder, AGentleStartBeginsCheapAndClimbs) {
    QualityLadder ladder;
    ladder.start_cheap();
    EXPECT_EQ(ladder.level(), WHOLE);
    ladder.note_frame(0.4);  // the first frame: programs built, meshes uploaded
    EXPECT_EQ(ladder.level(), WHOLE);
    play(ladder, Device{T * 0.5}, 6.0);
    EXPECT_EQ(ladder.level(), 0);

    QualityLadder pinned;
    pinned.pin(3);
    pinned.start_cheap();
    EXPECT_EQ(pinned.level(), 3);
}

// A dense screen's world is drawn at no more than 1.5 device pixels per window pixel, and the
// rungs below still scale down from there; an ordinary screen keeps the rung's own scale.
TEST(QualityLadder, ADenseScreenCapsTheWorldsDrawingSize) {
    struct Case {
        float density, richest, cheapest;
    };
    const float bottom = QualityLadder::rungs().back().render_scale;
    for (const Case& c : {Case{1.0f, 1.0f, bottom}, Case{1.5f, 1.0f, bottom},
                          Case{2.0f, 0.75f, 0.75f * bottom}, Case{3.0f, 0.5f, 0.5f * bottom}}) {
        // A landscape phone's window, 844 × 390 window pixels.
        const int width = static_cast<int>(std::lround(844 * c.density));
        const int height = static_cast<int>(std::lround(390 * c.density));
        QualityLadder ladder;
        ladder.set_pixel_density(c.density);
        ladder.pin(0);
        EXPECT_FLOAT_EQ(ladder.world_scale(width, height), c.richest) << c.density;
        ladder.pin(static_cast<int>(QualityLadder::rungs().size()) - 1);
        EXPECT_FLOAT_EQ(ladder.world_scale(width, height), c.cheapest) << c.density;
    }
}

// A larger dense screen keeps its world within about a landscape phone's pixels, but never
// below one device pixel per window pixel; a screen of ordinary density is never capped, however
// large.
TEST(QualityLadder, ALargeDenseScreenKeepsItsWorldWithinAPhonesPixels) {
    struct Case {
        int width, height;  // window pixels
        float density, richest;
    };
    for (const Case& c :
         {Case{1024, 768, 2.0f, 0.5f}, Case{1180, 820, 2.0f, 0.5f}, Case{768, 1024, 2.0f, 0.5f},
          Case{1024, 768, 1.0f, 1.0f}, Case{2560, 1440, 1.0f, 1.0f}, Case{390, 844, 3.0f, 0.5f},
          Case{360, 640, 2.0f, 0.75f}}) {
        QualityLadder ladder;
        ladder.set_pixel_density(c.density);
        ladder.pin(0);
        const int width = static_cast<int>(std::lround(c.width * c.density));
        const int height = static_cast<int>(std::lround(c.height * c.density));
        EXPECT_FLOAT_EQ(ladder.world_scale(width, height), c.richest)
            << c.width << " x " << c.height << " x " << c.density;
    }
    // Between the two limits the budget sets the density: 600 × 960 window pixels at three draw
    // the world at about 1.14 per window pixel, within the budget.
    QualityLadder ladder;
    ladder.set_pixel_density(3.0f);
    ladder.pin(0);
    const float scale = ladder.world_scale(1800, 2880);
    EXPECT_NEAR(1800 * scale * 2880 * scale, QualityLadder::WORLD_PIXEL_BUDGET, 1000.0f);
    EXPECT_GT(scale * 3.0f, 1.0f);
    EXPECT_LT(scale * 3.0f, QualityLadder::MAX_WORLD_DENSITY);
}
