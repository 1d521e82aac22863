#include "game/controller/teleport_targets.h"

#include <array>

#include "game/world/fun_structures.h"
#include "game/world/stronghold.h"
#include "game/world/world.h"

namespace {

constexpr float PI = 3.14159265f;

// Where the three gates of the north stand; each arrival is a few steps south of its gate, so
// the child sees it straight ahead.
constexpr float ANCIENT_ENTRANCE_X = 38, ANCIENT_ENTRANCE_Z = 22;
constexpr float STRONGHOLD_X = stronghold::X, STRONGHOLD_Z = stronghold::Z;
constexpr float TRIAL_CX = fun_structures::TRIAL_CX, TRIAL_CZ = fun_structures::TRIAL_CZ;

constexpr std::array<TeleportTarget, 8> TARGETS = {{
    // Home stands a few steps back from its door, and the plaza's arrival past the two trees at
    // its entrance, so the house and the square are seen whole rather than a wall or two
    // trunks at point-blank range.
    {"home", {13.5f, 88.5f}, PI, -0.05f, "🏠 到彩虹城·小棠的家啦！后院草地上还有惊喜哦！"},
    // The school's flagpole stands in the middle of the yard, straight in front of the gate:
    // the child looks a little left of it, at the building, rather than at the pole.
    {"school", {48.5f, 61.5f}, PI - 0.24f, -0.05f, "🏫 到青禾小学校门口啦！"},
    {"plaza",
     {67.5f, 48.5f},
     -PI / 2,
     -0.05f,
     "⛲ 到镜湖广场啦！可以摸卡皮巴拉、跳吊环，镜湖上空还有彩虹跑酷塔！"},
    {"desert",
     {104.5f, 69.5f},
     PI,
     -0.05f,
     "🏜️ "
     "已到达黄金沙漠召唤祭坛！晚上对着前面的唱片机点两下『播』就能召唤 "
     "24 "
     "号神殿！"},
    {"ancient",
     {ANCIENT_ENTRANCE_X + 0.5f, ANCIENT_ENTRANCE_Z + 4.5f},
     0.0f,
     -0.04f,
     "🏛️ "
     "已到达北方雪山脚·远古城市地下入口！往前走进青蓝光幕就能进入深暗之域探险！"},
    {"end_gate",
     {STRONGHOLD_X + 0.5f, STRONGHOLD_Z + 4.5f},
     0.0f,
     -0.1f,
     "🐉 已到达末地要塞祭坛！拿『末影之眼』点一下末地门框就能点亮星空传送门去打末影龙！"},
    {"trial",
     {TRIAL_CX + 0.5f, TRIAL_CZ + 9.5f},
     0.0f,
     -0.04f,
     "🌪️ 已到达 MC 1.21 "
     "试炼密室门口！打败里面的旋风人拿钥匙开宝库，就能赢重锤和风弹！"},
    {TeleportTargets::SPAWN,
     {WorldData::SPAWN_X + 0.5f, WorldData::SPAWN_Z + 0.5f},
     PI,
     -0.05f,
     ""},
}};

}  // namespace

const TeleportTarget& TeleportTargets::find(std::string_view id) {
    for (const TeleportTarget& t : TARGETS)
        if (t.id == id) return t;
    return TARGETS.back();
}

bool TeleportTargets::is_known(std::string_view id) {
    return find(id).id == id;
}
