#include <cmath>

#include <gtest/gtest.h>

#include "harness/game_harness.h"

using json = nlohmann::json;

namespace {

struct SkyTest : ::testing::Test {
    SkyTest() { h.start_playing(); }
    json sky_at(float time) {
        h.game.time_auto = false;
        h.game.world_time = time;
        h.frames(1);
        return h.dump()["sky"];
    }
    GameHarness h;
};

}  // namespace

TEST_F(SkyTest, OverworldThroughTheDay) {
    struct Case {
        float time;
        bool night;
        const char* top;
        const char* horizon;
        float sun_energy;
    } cases[] = {
        {0.5f, false, "#2d7be8", "#bce6ff", 1.3f},   // noon: full daylight
        {0.0f, true, "#122048", "#213668", 0.46f},   // midnight
        {0.02f, true, "#122048", "#213668", 0.46f},  // the day–night button's night
        {0.45f, false, "#2d7be8", "#bce6ff", 1.3f},  // and its morning (d clamps to 1)
    };
    for (const Case& c : cases) {
        json sky = sky_at(c.time);
        EXPECT_EQ(h.game.is_night, c.night) << c.time;
        EXPECT_EQ(sky["top"], c.top) << c.time;
        EXPECT_EQ(sky["horizon"], c.horizon) << c.time;
        EXPECT_EQ(sky["fog_color"], c.horizon) << c.time;  // the fog takes the horizon colour
        EXPECT_EQ(sky["fog_range"], json({58.0, 138.0}));
        EXPECT_NEAR(sky["sun_energy"].get<float>(), c.sun_energy, 1e-4f) << c.time;
    }
}

TEST_F(SkyTest, TwilightTintsTheSkyAndNightFallsAtTheRightTime) {
    json dusk = sky_at(0.75f);  // sunset: twilight at full strength
    EXPECT_NE(dusk["top"], "#122048");
    EXPECT_NE(dusk["top"], "#2d7be8");
    sky_at(0.76f);
    EXPECT_FALSE(h.game.is_night);  // night begins at about 0.765
    sky_at(0.77f);
    EXPECT_TRUE(h.game.is_night);
    sky_at(0.23f);
    EXPECT_TRUE(h.game.is_night);
    sky_at(0.24f);
    EXPECT_FALSE(h.game.is_night);
}

TEST_F(SkyTest, ADayLasts360Seconds) {
    h.game.time_auto = true;
    h.game.world_time = 0.42f;
    h.frames(600);  // 10 s
    EXPECT_NEAR(h.game.world_time, 0.42f + 10.0f / 360.0f, 1e-4f);
}

TEST_F(SkyTest, AWholeDayOfFramesEndsAtTheSameTimeOfDay) {
    ASSERT_TRUE(h.game.time_auto);
    double start = h.game.world_time;
    h.frames(360 * 60);
    EXPECT_NEAR(h.game.world_time, start, 1e-6);
}

TEST_F(SkyTest, TheClockKeepsExactTimeOverManyDaysAtAnyFrameTime) {
    // Every frame time here divides the day into whole frames, so after whole days the clock
    // must read what it read at the start.
    struct Case {
        double frame_seconds;
        int days;
    } cases[] = {{1.0 / 60, 100}, {1.0 / 144, 30}, {1.0 / 30, 200}, {0.05, 300}, {1.0 / 24, 200}};
    for (const Case& c : cases) {
        h.game.world_time = 0.42;
        auto frames_per_day = static_cast<long>(std::lround(360.0 / c.frame_seconds));
        for (long i = 0; i < frames_per_day * c.days; ++i) h.game.update_sky(c.frame_seconds);
        EXPECT_NEAR(h.game.world_time, 0.42, 1e-6) << c.frame_seconds;
    }
}

TEST_F(SkyTest, FramesLongerThanTheLimitStillKeepExactTime) {
    // A slow device's 0.1 s frames count as 0.05 s each: 7200 of them make one day.
    h.game.world_time = 0.42;
    for (int i = 0; i < 7200; ++i) {
        h.device.advance_ms(100.0);
        h.game.frame(0.1);
    }
    EXPECT_NEAR(h.game.world_time, 0.42, 1e-6);
}

TEST_F(SkyTest, EveryRealmHasItsFixedLook) {
    struct Case {
        Realm realm;
        const char* top;
        const char* fog;
        float fog_begin;
        int night;  // 1 night, 0 day, −1 keeps the overworld's flag
    } cases[] = {
        {Realm::SHANHAI, "#1fa8c9", "#c8f2e4", 42, 0}, {Realm::END, "#0c071c", "#1e123a", 28, 1},
        {Realm::ANCIENT, "#07151c", "#0d2630", 16, 0}, {Realm::AETHER, "#3ea6ff", "#d8f3ff", 38, 0},
        {Realm::NETHER, "#2e0707", "#5c150f", 20, -1},
    };
    for (const Case& c : cases) {
        for (bool was_night : {false, true}) {
            sky_at(was_night ? 0.0f : 0.5f);
            h.game.realm = c.realm;
            float time = h.game.world_time;
            h.game.time_auto = true;
            h.frames(60);
            json sky = h.dump()["sky"];
            EXPECT_EQ(sky["top"], c.top);
            EXPECT_EQ(sky["fog_color"], c.fog);
            EXPECT_FLOAT_EQ(sky["fog_range"][0].get<float>(), c.fog_begin);
            EXPECT_EQ(h.game.is_night, c.night < 0 ? was_night : c.night == 1) << c.top;
            EXPECT_FLOAT_EQ(h.game.world_time, time);  // the overworld's clock stands still
            h.game.realm = Realm::OVERWORLD;
        }
    }
}

TEST_F(SkyTest, DayNightButtonOutsideTheOverworldFollowsTheRealm) {
    h.game.realm = Realm::END;
    h.frames(1);
    h.action("toggle_day_night_pressed");
    EXPECT_EQ(h.last_toast(), "🌙 夜晚降临！快去黄金沙漠点唱片机播 11+13 召唤 24 号神殿！");
    h.action("toggle_day_night_pressed");
    EXPECT_EQ(h.last_toast(), "🌙 夜晚降临！快去黄金沙漠点唱片机播 11+13 召唤 24 号神殿！");
    h.game.realm = Realm::AETHER;
    h.action("toggle_day_night_pressed");
    EXPECT_EQ(h.last_toast(), "☀️ 天亮啦！");
}

namespace {

Color from_html(const json& text) {
    return Color::from_html(text.get<std::string>());
}

float luma(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace

TEST_F(SkyTest, TheSkyBelowTheHorizonFollowsTheTimeOfDay) {
    // Seen past the world's edge: the lower sky meets the upper one in the same colour at every
    // hour, and is no brighter than the horizon; by night it is dark like the sky above.
    for (float time : {0.0f, 0.2f, 0.25f, 0.5f, 0.74f, 0.75f, 0.76f, 0.8f}) {
        json sky = sky_at(time);
        ASSERT_TRUE(sky["ground_horizon"].is_string()) << time;
        EXPECT_EQ(sky["ground_horizon"], sky["horizon"]) << time;
        Color bottom = from_html(sky["ground_bottom"]);
        EXPECT_LE(luma(bottom), luma(from_html(sky["horizon"]))) << time;
        if (h.game.is_night) {
            EXPECT_LT(luma(bottom), 0.1f) << time;
        }
    }
    EXPECT_EQ(sky_at(0.5f)["ground_bottom"], "#3b5240");  // the day's green-grey ground
    for (Realm realm : {Realm::SHANHAI, Realm::END, Realm::ANCIENT, Realm::AETHER, Realm::NETHER}) {
        h.game.realm = realm;
        h.frames(1);
        json sky = h.dump()["sky"];
        EXPECT_EQ(sky["ground_horizon"], sky["horizon"]);
        EXPECT_LT(luma(from_html(sky["ground_bottom"])), luma(from_html(sky["horizon"])));
    }
    h.game.realm = Realm::OVERWORLD;
}
