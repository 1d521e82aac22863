#include "game/controller/realm_rules.h"

#include <array>

namespace {

constexpr std::array<RealmRules, REALM_COUNT> RULES = {{
    {Realm::OVERWORLD, false, {}, RealmNight::AS_ARRIVED},
    {Realm::NETHER,
     true,
     {0x2e0707, 0x5c150f, 0x5c150f, 20, 78, {-0.78f, 0.45f, 0}, 0.48f, 0xff8a50, 0xb8624f, 0.64f},
     RealmNight::AS_ARRIVED},
    {Realm::AETHER,
     true,
     {0x3ea6ff, 0xd8f3ff, 0xd8f3ff, 38, 122, {-0.92f, 0.58f, 0}, 0.88f, 0xfff6dc, 0xcbe8ff, 0.48f},
     RealmNight::DAY},
    {Realm::ANCIENT,
     true,
     {0x07151c, 0x0f2b36, 0x0d2630, 16, 68, {-0.92f, 0.58f, 0}, 0.58f, 0x8ee6f0, 0x346373, 0.64f},
     RealmNight::DAY},
    {Realm::END,
     true,
     {0x0c071c, 0x241545, 0x1e123a, 28, 105, {-0.9f, 0.55f, 0}, 0.68f, 0xe1c8ff, 0x624d8a, 0.66f},
     RealmNight::NIGHT},
    {Realm::SHANHAI,
     true,
     {0x1fa8c9, 0xd4f7e8, 0xc8f2e4, 42, 132, {-0.84f, 0.52f, 0}, 0.92f, 0xfff6d6, 0xb2ebd8, 0.52f},
     RealmNight::DAY},
}};

constexpr bool rows_in_realm_order() {
    for (int i = 0; i < REALM_COUNT; ++i)
        if (realm_index(RULES[i].realm) != i) return false;
    return true;
}
static_assert(rows_in_realm_order());

}  // namespace

const RealmRules& realm_rules(Realm r) {
    return RULES[realm_index(r)];
}
