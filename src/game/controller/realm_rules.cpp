/*
 * Holds the constant data that tells one realm from another: its sky, its night rule and how a
 * traveller arrives. The rows sit in one compile-time table ordered by realm index, so a lookup is
 * a plain array access with no search. A check run by the compiler walks the table and stops the
 * build when a row is out of place. Nothing here changes at run time.
 */
#include "game/controller/realm_rules.h"

#include <array>

#include "game/world/aether.h"
#include "game/world/ancient_city.h"
#include "game/world/end_realm.h"
#include "game/world/nether.h"
#include "game/world/shanhai.h"

namespace {

constexpr float PI = 3.14159265f;

// The look values are positional and must follow the field order of RealmLook; swapping two
// colours would still compile. Arrival fields are named, must keep their declared order, and take
// the header's default when left out: the Nether row gives no cooldown and gets 2.4, the End's
// sets 2.6.
constexpr std::array<RealmRules, REALM_COUNT> RULES = {{
    {Realm::OVERWORLD,
     false,
     {},
     RealmNight::AS_ARRIVED,
     {.keeps_view = true, .buzz_ms = 150, .shake = 0.45f}},
    {Realm::NETHER,
     true,
     {0x2e0707, 0x5c150f, 0x5c150f, 20, 78, {-0.78f, 0.45f, 0}, 0.48f, 0xff8a50, 0xb8624f, 0.64f},
     RealmNight::AS_ARRIVED,
     {.pos = nether::ARRIVAL,
      .yaw = PI,
      .pitch = -0.04f,
      .buzz_ms = 180,
      .shake = 0.65f,
      .nether_mood = true,
      .arrive_toast =
          "🔥 嗡——！已穿越地狱传送门来到下界！前方栈桥直通下界堡垒，走回紫色光幕即可回家！",
      .home_toast = "🌍 已穿越地狱传送门，安全回到青禾街道主世界！"}},
    {Realm::AETHER,
     true,
     {0x3ea6ff, 0xd8f3ff, 0xd8f3ff, 38, 122, {-0.92f, 0.58f, 0}, 0.88f, 0xfff6dc, 0xcbe8ff, 0.48f},
     RealmNight::DAY,
     {.pos = aether::ARRIVAL,
      .yaw = PI,
      .pitch = -0.04f,
      .buzz_ms = 140,
      .shake = 0.45f,
      .arrive_toast = "☁️ "
                      "嗡——！已穿越天堂传送门飞到云端天境！去逛黄金天境神殿和弹性白云桥吧，"
                      "走回蓝光即可回家！",
      .home_toast = "🌍 已穿越天堂传送门，安全回到青禾街道主世界！"}},
    {Realm::ANCIENT,
     true,
     {0x07151c, 0x0f2b36, 0x0d2630, 16, 68, {-0.92f, 0.58f, 0}, 0.58f, 0x8ee6f0, 0x346373, 0.64f},
     RealmNight::DAY,
     {.pos = ancient_city::ARRIVAL_POS,
      .yaw = PI,
      .pitch = -0.04f,
      .buzz_ms = 150,
      .shake = 0.5f,
      .ancient_mood = true,
      .arrive_toast = "🏛️ "
                      "已进入深暗之域·远古城市！沿着蓝色羊毛走或点『潜行静音』，"
                      "小心幽匿尖啸体和监守者，扔雪球能引开它！",
      .home_toast = "🌍 已离开深暗之域远古城市，安全回到青禾街道主世界！"}},
    {Realm::END,
     true,
     {0x0c071c, 0x241545, 0x1e123a, 28, 105, {-0.9f, 0.55f, 0}, 0.68f, 0xe1c8ff, 0x624d8a, 0.66f},
     RealmNight::NIGHT,
     {.pos = end_realm::ARRIVAL,
      .yaw = end_realm::ARRIVAL_YAW,
      .pitch = 0.1f,
      .cooldown = 2.6f,
      .sfx = "dragon",
      .buzz_ms = 180,
      .shake = 0.65f,
      .ancient_mood = true,
      .arrive_toast = "🐉 欢迎来到神秘末地！先用风弹/雪球/重锤打爆 4 "
                      "座黑曜石高塔上的紫色末影水晶，再打败末影龙拿龙蛋！",
      .home_toast = "🌍 已穿越星空末地传送门，凯旋回到青禾街道主世界！"}},
    {Realm::SHANHAI,
     true,
     {0x1fa8c9, 0xd4f7e8, 0xc8f2e4, 42, 132, {-0.84f, 0.52f, 0}, 0.92f, 0xfff6d6, 0xb2ebd8, 0.52f},
     RealmNight::DAY,
     {.pos = shanhai::SPAWN_POS,
      .yaw = PI,
      .pitch = shanhai::SPAWN_PITCH,
      .cooldown = 2.6f,
      .buzz_ms = 170,
      .shake = 0.55f,
      .arrive_toast = "⛰️ 嗡——！欢迎来到山界 · "
                      "山海大陆！前方白玉石阶直通昆仑仙山神殿，"
                      "东有蓬莱九尾白狐，北有沧海巨鲲遨游！",
      .home_toast = "🌍 已离开山界 · 山海大陆，安全回到青禾街道主世界！"}},
}};

// A row's position must equal its realm's index, or a lookup would hand out another realm's sky
// and arrival. Two swapped rows fail, and so does a realm entered twice, because its one index
// cannot match two positions.
constexpr bool rows_in_realm_order() {
    for (int i = 0; i < REALM_COUNT; ++i)
        if (realm_index(RULES[i].realm) != i) return false;
    return true;
}
static_assert(rows_in_realm_order());

}  // namespace

// The reference points into the static table, so it stays valid for the whole run. The index is
// not range-checked: `r` must be one of the table's realms.
const RealmRules& realm_rules(Realm r) {
    return RULES[realm_index(r)];
}
