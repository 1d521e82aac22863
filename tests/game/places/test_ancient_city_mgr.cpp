#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/places/ancient_city_mgr.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using B = Blocks;
using Noise = AncientCityMgr::Noise;

namespace {

// The alarm over a freshly generated city, with every event it raises written down.
class SculkAlarm : public ::testing::Test {
  protected:
    static const WorldData& generated() {
        static const WorldData city = [] {
            WorldData w;
            ancient_city::generate(w);
            return w;
        }();
        return city;
    }

    struct Heard {
        std::string name;
        glm::vec3 at;
    };

    // Events raised by one noise, by name.
    std::vector<std::string> noise(glm::vec3 at, Noise source) {
        std::vector<std::string> names;
        alarm.emit_sound(w, at, source, [&](const std::string& name, glm::vec3 p) {
            names.push_back(name);
            heard.push_back({name, p});
        });
        return names;
    }

    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) alarm.update(0.05f);
    }

    using Names = std::vector<std::string>;
    WorldData w = generated();
    AncientCityMgr alarm;
    std::vector<Heard> heard;
    // Beside the first site: its sensor at (56, 15, 54), its shrieker at (57, 15, 54).
    const glm::vec3 near_first{53.5f, 15.0f, 54.5f};
};

}  // namespace

TEST_F(SculkAlarm, AFootstepNearASensorPingsItAndItsShriekerShrieks) {
    EXPECT_EQ(noise(near_first, Noise::Step), (Names{"sensor_ping", "shriek_1"}));
    EXPECT_EQ(heard[0].at, glm::vec3(56.5f, 15.9f, 54.5f));
    EXPECT_EQ(heard[1].at, glm::vec3(57.5f, 16.0f, 54.5f));
    EXPECT_EQ(alarm.warning_level, 1);
    EXPECT_FLOAT_EQ(alarm.darkness_pulse, 1.0f);
    EXPECT_FLOAT_EQ(alarm.shriek_cd, AncientCityMgr::SHRIEK_COOLDOWN);
    // Far from every sensor nothing hears it.
    EXPECT_TRUE(noise({64.5f, 15.0f, 47.0f}, Noise::Step).empty());
}

TEST_F(SculkAlarm, FootstepsAreHeardAtMostOnceASecondButJumpsAndBreaksEveryTime) {
    noise(near_first, Noise::Step);
    EXPECT_TRUE(noise(near_first, Noise::Step).empty());  // within the step cooldown
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "warden_hear"}));
    EXPECT_EQ(noise(near_first, Noise::Break), (Names{"sensor_ping", "warden_hear"}));
    wait(1.0f);
    EXPECT_EQ(noise(near_first, Noise::Step), (Names{"sensor_ping", "warden_hear"}));
    EXPECT_EQ(alarm.warning_level, 1);  // all within one shriek's cooldown
}

TEST_F(SculkAlarm, ThreeShrieksApartSummonTheWardenWhereTheThirdOneShrieks) {
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "shriek_1"}));
    wait(3.3f);
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "shriek_2"}));
    wait(3.3f);
    EXPECT_EQ(noise(near_first, Noise::Jump),
              (Names{"sensor_ping", "summon_warden", "warden_hear"}));
    EXPECT_EQ(heard.back().at, near_first);  // the warden hears the noise itself
    EXPECT_EQ(alarm.warning_level, 3);
    EXPECT_EQ(alarm.shriek_count, 3);
    wait(3.3f);
    EXPECT_EQ(noise(near_first, Noise::Jump),
              (Names{"sensor_ping", "summon_warden", "warden_hear"}));
    EXPECT_EQ(alarm.warning_level, 3);
}

TEST_F(SculkAlarm, QuietLowersTheWarningAStepEveryThirtySecondsAndTheDarknessFades) {
    for (int i = 0; i < 3; ++i) {
        noise(near_first, Noise::Jump);
        wait(3.3f);
    }
    ASSERT_EQ(alarm.warning_level, 3);
    EXPECT_FLOAT_EQ(alarm.darkness_pulse, 0.0f);  // a full pulse fades in under 3 s
    wait(30.0f - 3.3f);
    EXPECT_EQ(alarm.warning_level, 2);
    wait(30.0f);
    EXPECT_EQ(alarm.warning_level, 1);
    alarm.reset();
    EXPECT_EQ(alarm.warning_level, 0);
    EXPECT_EQ(alarm.shriek_count, 0);
}

TEST_F(SculkAlarm, WoolOnASensorOrAShriekerTakesItOutOfTheAlarm) {
    w.set_block(56, 16, 54, B::WOOL_BLUE);  // on the first sensor
    // The second site's sensor at (72, 15, 54) is too far; the third's at (49, 15, 58) is not.
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "shriek_1"}));
    EXPECT_EQ(heard[0].at, glm::vec3(49.5f, 15.9f, 58.5f));
    w.set_block(56, 16, 54, B::AIR);
    w.set_block(57, 16, 54, B::WOOL_WHITE);  // on the first shrieker: the third's answers
    wait(3.3f);
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "shriek_2"}));
    EXPECT_EQ(heard.back().at, glm::vec3(50.5f, 16.0f, 58.5f));
}

TEST_F(SculkAlarm, APingWithNoShriekerNearOnlyTellsTheWarden) {
    for (int i = 0; i < 10; ++i) {  // every shrieker gone
        glm::ivec3 c = AncientCityMgr::cell_of(AncientCityMgr::Kind::Shrieker, i);
        w.set_block(c.x, c.y, c.z, B::AIR);
    }
    EXPECT_EQ(noise(near_first, Noise::Jump), (Names{"sensor_ping", "warden_hear"}));
    EXPECT_EQ(alarm.warning_level, 0);
    // A sensor the player placed is not one of the city's: it hears nothing.
    w.set_block(64, 15, 47, B::SCULK_SENSOR);
    EXPECT_TRUE(noise({64.5f, 15.0f, 47.5f}, Noise::Jump).empty());
}

TEST_F(SculkAlarm, ASnowballPingsASensorAndLuresButNeverRaisesTheWarning) {
    // 10 from the nearest sensor: beyond a footstep's reach, within a snowball's.
    glm::vec3 landing{56.5f, 15.0f, 44.5f};
    EXPECT_EQ(noise(landing, Noise::Snowball), (Names{"sensor_ping", "snowball_lure"}));
    EXPECT_EQ(heard.back().at, landing);
    EXPECT_EQ(noise({64.5f, 15.0f, 40.0f}, Noise::Snowball), (Names{"snowball_lure"}));
    EXPECT_EQ(alarm.warning_level, 0);
    EXPECT_FLOAT_EQ(alarm.sensor_cd, 0.0f);
    EXPECT_FLOAT_EQ(alarm.darkness_pulse, 0.0f);
}

TEST_F(SculkAlarm, AnExactTieGoesToTheEarlierSite) {
    // Halfway between the first two sensors (56 and 72 on z 54), both 8 away: beyond a step.
    EXPECT_EQ(AncientCityMgr::nearest_active(w, AncientCityMgr::Kind::Sensor, {64.5f, 15.5f, 54.5f},
                                             12.0f),
              0);
    EXPECT_EQ(AncientCityMgr::nearest_active(w, AncientCityMgr::Kind::Sensor, {64.5f, 15.5f, 54.5f},
                                             7.5f),
              -1);
}
