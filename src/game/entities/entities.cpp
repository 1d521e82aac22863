#include "game/entities/entities.h"

// Sections:
//   Building a realm     setup, and each realm's signs, glows and creatures
//   The frame            update_all in the frame's order
//   What the dump reads  describe, lights, landings
//   Builders and props   labels, signs, and the door, torch, bed and chest models

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/world/aether.h"
#include "game/world/ancient_city.h"
#include "game/world/end_realm.h"
#include "game/world/nether.h"
#include "game/world/shanhai.h"
#include "game/world/world.h"

using model_kit::add_box;

namespace {

constexpr float QUARTER_TURN = 1.5707963f;
constexpr float DOOR_OPEN_TURN = 0.46f * 3.14159265f;

// Just under the nether's lowest roof: where a search for the floor starts.
constexpr float NETHER_UNDER_ROOF = 30.0f;

struct Arrival {
    Realm realm;
    glm::vec3 feet;  // where the traveller stands: the pet's ground is found from here down
};

// Where each realm's traveller arrives; the pet starts beside it.
constexpr Arrival ARRIVALS[] = {
    {Realm::OVERWORLD, {WorldData::SPAWN_X, WorldData::H, WorldData::SPAWN_Z}},
    {Realm::NETHER, nether::ARRIVAL},
    {Realm::AETHER, aether::ARRIVAL},
    {Realm::ANCIENT, ancient_city::ARRIVAL_POS},
    {Realm::END, end_realm::ARRIVAL},
    {Realm::SHANHAI, shanhai::SPAWN_POS},
};

constexpr float END_BATTLE_SIGN_AHEAD = 17.0f, END_BATTLE_SIGN_Y = 26.2f;

int lights_under(const Node& n) {
    if (!n.visible) return 0;
    int count = n.light() ? 1 : 0;
    for (const auto& c : n.children()) count += lights_under(*c);
    return count;
}

}  // namespace

struct EntityMgr::Sign {
    const char* text;
    glm::vec3 at;
    float yaw_degrees;
    Color color;
};

template <std::size_t N>
void EntityMgr::_add_signs(const Sign (&signs)[N]) {
    for (const Sign& s : signs) _add_sign(s.text, s.at, s.yaw_degrees, s.color);
}

EntityMgr::EntityMgr(Node& parent, Rng& rng)
    : _root(parent.add_group("entities")),
      _rng(rng),
      particles(*_root, rng),
      player_body(*_root),
      pet(*_root),
      animals(*_root, rng),
      zombies(*_root, rng),
      bosses(*_root),
      collectibles(*_root),
      projectiles(*_root),
      primed_tnt(*_root, _world, particles),
      lightning(*_root),
      warden(*_root),
      dragon(*_root),
      blazes(*_root, rng),
      piglins(*_root, rng),
      breezes(*_root, rng),
      shanhai_beasts(*_root) {
    _props = _root->add_group("props");
    _signs = _root->add_group("signs");
    _portals = _root->add_group("portal_lights");
    _landmarks = _root->add_group("landmarks");
}

// ---------------------------------------------------------------------------------------------
// Building a realm

void EntityMgr::setup(WorldData* w, Realm realm_to_build, const EntitySetup& state) {
    _world = w;
    realm = realm_to_build;
    _clear_all();
    eggs_collected.assign(6, false);
    for (std::size_t i = 0; i < 6 && i < state.eggs.size(); ++i) eggs_collected[i] = state.eggs[i];
    villains_shoo.assign(3, 0);
    for (std::size_t i = 0; i < 3 && i < state.villains.size(); ++i)
        villains_shoo[i] = std::clamp(state.villains[i], 0, 3);
    pet.dragon_hatched = state.dragon_hatched;
    _build_realm_population(state);
    int eggs = static_cast<int>(std::count(eggs_collected.begin(), eggs_collected.end(), true));
    int reformed = static_cast<int>(std::count(villains_shoo.begin(), villains_shoo.end(), 3));
    rebuild_player_model(state.skin_id, eggs >= 6, reformed >= 3);
    glm::vec3 arrival = _arrival_point();
    if (_world) arrival.y = Pet::ground_at(*_world, arrival.x, arrival.y, arrival.z);
    rebuild_pet(state.pet_id, state.pet_visible, state.dragon_hatched, arrival);
    sync_props();
}

void EntityMgr::_clear_all() {
    particles.clear();
    player_body.clear();
    pet.clear();
    animals.clear();
    zombies.clear();
    bosses.clear();
    collectibles.clear();
    projectiles.clear();
    primed_tnt.clear();
    lightning.clear();
    warden.clear();
    dragon.clear();
    blazes.clear();
    piglins.clear();
    breezes.clear();
    shanhai_beasts.clear();
    _props->clear_children();
    _signs->clear_children();
    _portals->clear_children();
    _landmarks->clear_children();
    chest_nodes.clear();
}

void EntityMgr::_build_realm_population(const EntitySetup& state) {
    if (!_world) return;
    if (realm == Realm::NETHER) return _build_nether();
    if (realm == Realm::AETHER) return _build_aether();
    if (realm == Realm::ANCIENT) return _build_ancient_city();
    if (realm == Realm::END) return _build_end(state.end_dragon_dead);
    if (realm == Realm::SHANHAI) return _build_shanhai();
    animals.spawn_overworld(*_world);
    _build_trial_breezes();
    collectibles.build(*_world, eggs_collected, villains_shoo);
    pet.build_star_egg(*_world);
    bosses.build();
}

void EntityMgr::_build_nether() {
    // A fixed label's text faces +z at yaw 0: each sign turns toward where a child reads it,
    // the portal's toward the platform, the fortress's toward the bridge, the valley's toward
    // the platform to its east.
    static const Sign SIGNS[] = {
        {"🟣 回主世界传送门（走进紫光回家）",
         {64.5f, 20.6f, 60.2f},
         0.0f,
         Color::hex(0xea80fc)},
        {"🏰 下界堡垒（烈焰人守卫 · 双宝箱）", {64.5f, 20.8f, 75.7f}, 180.0f, Color::hex(0xffd54f)},
        {"👻 灵魂沙峡谷", {44.5f, 17.5f, 61.5f}, 90.0f, Color::hex(0xb0bec5)},
    };
    _add_signs(SIGNS);
    spawn_portal_fx(PortalGlow::Nether, glm::vec3(64.5f, 17.0f, 60.5f));
    for (glm::vec3 at : {glm::vec3(64.5f, 15.6f, 81.5f), glm::vec3(59.5f, 15.6f, 89.5f),
                         glm::vec3(69.5f, 15.6f, 89.5f)})
        blazes.add(at);
    // The valley's piglin stands on the valley floor: searched from under the roof, which is
    // what the nether's surface map reads.
    float valley_floor = model_kit::ground_below(*_world, 46.5f, NETHER_UNDER_ROOF, 60.5f).y;
    for (glm::vec3 at : {glm::vec3(60.5f, 15.0f, 63.5f), glm::vec3(68.5f, 15.0f, 64.5f),
                         glm::vec3(46.5f, valley_floor, 60.5f), glm::vec3(64.5f, 15.0f, 71.5f)})
        piglins.add(at);
}

void EntityMgr::_build_aether() {
    // The portal's sign faces the platform, the temple's the way up from the island, and the
    // cloud bridge's the child coming over from the platform to its west.
    static const Sign SIGNS[] = {
        {"☁️ 回主世界天堂门（走进蓝光回家）",
         {64.5f, 28.6f, 60.2f},
         0.0f,
         Color::hex(0x80d8ff)},
        {"🏛️ 黄金天境神殿（双宝箱）",
         {64.5f, 29.8f, 77.6f},
         180.0f,
         Color::hex(0xffd54f)},
        {"☁️ 弹性白云桥（踩上去会弹跳哦！）",
         {76.5f, 24.4f, 60.5f},
         -90.0f,
         Color::hex(0xe1f5fe)},
    };
    _add_signs(SIGNS);
    spawn_portal_fx(PortalGlow::Aether, glm::vec3(64.5f, 25.0f, 60.5f));
    animals.spawn_aether(*_world);
}

// The trial chamber's three guards, all back at full strength whenever the overworld is built.
void EntityMgr::_build_trial_breezes() {
    for (glm::vec3 home : {glm::vec3(94.5f, 15.2f, 23.5f), glm::vec3(100.5f, 15.2f, 23.5f),
                           glm::vec3(97.5f, 15.2f, 26.5f)})
        breezes.add(home);
}

void EntityMgr::_build_ancient_city() {
    // Each sign turns its text toward where a child reads it, the portal's toward the city, the
    // avenue's toward the arrival square, the monument's toward the avenue and the rooms' toward
    // their doorways.
    static const Sign SIGNS[] = {
        {"🕳️ 返回主世界（走进青蓝光幕回家）",
         {64.5f, 20.6f, 44.3f},
         0.0f,
         Color::hex(0x26e8f0)},
        {"🤫 蓝色羊毛大道静音！吵醒尖啸体 3 "
         "次会召唤监守者，扔雪球能引开它！",
         {64.5f, 19.2f, 51.0f},
         180.0f,
         Color::hex(0x80faff)},
        {"⛰️ 远古山界传送门（走近点『激』激活，直通山海大陆！）",
         {64.5f, 28.6f, 65.2f},
         180.0f,
         Color::hex(0x80faff)},
        {"❄️ 西冰窖远古宝箱", {47.5f, 19.0f, 62.0f}, 90.0f, Color::hex(0x80d8ff)},
        {"🗼 东灵魂塔（内藏迅捷潜行魔靴）", {80.5f, 19.0f, 62.0f}, -90.0f, Color::hex(0x4dd0e1)},
    };
    _add_signs(SIGNS);
    spawn_portal_fx(PortalGlow::Ancient, glm::vec3(64.5f, 17.0f, 44.5f));
    _build_realm_altar();
    warden.build();
}

// The altar before the monument that opens the way to the mountain-and-sea realm; it stays
// once that portal is lit.
void EntityMgr::_build_realm_altar() {
    Node* altar = _landmarks->add_group("realm_altar");
    altar->position = ancient_city::ALTAR_POS;
    // Low enough that the orb shows whole under its label.
    add_box(*altar, {0.9f, 0.6f, 0.9f}, {0.0f, 0.3f, 0.0f}, Color::hex(0x263238));
    add_box(*altar, {1.04f, 0.1f, 1.04f}, {0.0f, 0.65f, 0.0f}, Color::hex(0x37474f));
    add_box(*altar, glm::vec3(0.4f), {0.0f, 0.92f, 0.0f}, Color::hex(0x64ffda), 2.6f, false, 0.62f);
    altar->add_child(_make_label("✨ 点『激』激活山界传送门", {0.0f, 1.48f, 0.0f}, 0.0f,
                                 Color::hex(0xffd54f), 42));
}

void EntityMgr::_build_end(bool dragon_already_dead) {
    // The battle's sign hangs over the island on the way from the arrival to the altar, turned
    // to the arrival: a child stepping through reads it whole, between the two near towers and
    // above the far towers' crystals.
    glm::vec3 ahead(-std::sin(end_realm::ARRIVAL_YAW), 0.0f, -std::cos(end_realm::ARRIVAL_YAW));
    glm::vec3 battle_sign = end_realm::ARRIVAL + ahead * END_BATTLE_SIGN_AHEAD;
    battle_sign.y = END_BATTLE_SIGN_Y;
    _add_sign("🐉 末影龙战场（打碎4座黑曜石塔顶紫色水晶，再击败末影龙！）", battle_sign,
              glm::degrees(end_realm::ARRIVAL_YAW), Color::hex(0xea80fc));
    _add_sign("🌌 随时回家星空传送门（跳进去回青禾街道）", {64.5f, 22.5f, 86.0f}, 180.0f,
              Color::hex(0x64ffda));
    _add_sign("🪽 末地城鞘翅宝库", {64.5f, 23.5f, 46.5f}, 0.0f, Color::hex(0xffd54f));
    spawn_portal_fx(PortalGlow::Nether, glm::vec3(64.5f, 20.0f, 86.0f));
    if (!dragon_already_dead) dragon.build();
}

void EntityMgr::_build_shanhai() {
    struct Sign {
        const char* text;
        glm::vec3 at;
        float yaw_degrees;
        Color color;
    };
    // Each sign turns its text toward where a child reads it: the welcome toward the arrival
    // spot, the gate's toward the plaza, the palace's down the stair, Penglai's and Buzhou's
    // toward their bridges and the whale watch's toward the path that comes to it.
    static const Sign SIGNS[] = {
        {"⛰️ 欢迎来到山界 · 山海大陆！前方玉阶直通昆仑仙山神殿",
         {64.5f, 19.8f, 53.5f},
         180.0f,
         Color::hex(0x80faff)},
        {"🌌 山界归途门（走进彩光返回主世界 / 远古城市）",
         {64.5f, 23.6f, 45.8f},
         0.0f,
         Color::hex(0xffd54f)},
        {"🏯 昆仑山海神殿 · 东方应龙守护双秘宝箱",
         {64.5f, 33.8f, 74.2f},
         180.0f,
         Color::hex(0xffd54f)},
        {"🌸 东海蓬莱桃花岛 · 九尾白狐栖息地", {92.0f, 20.5f, 68.0f}, -90.0f, Color::hex(0xff80ab)},
        {"🌋 西岭不周火山峰 · 火麒麟灵矿秘宝", {41.0f, 20.5f, 74.0f}, 90.0f, Color::hex(0xff7043)},
        {"🐋 北溟观鲲台 · 抬头看巨鲲遨游沧海！",
         {64.5f, 19.2f, 106.5f},
         180.0f,
         Color::hex(0x80d8ff)},
    };
    for (const Sign& s : SIGNS) _add_sign(s.text, s.at, s.yaw_degrees, s.color);
    spawn_portal_fx(PortalGlow::Realm, glm::vec3(64.5f, 19.0f, 45.5f));
    shanhai_beasts.build(*_world);
}

bool EntityMgr::summon_warden(glm::vec3 at) {
    return _world && warden.summon(at, *_world, particles);
}

void EntityMgr::alert_warden(glm::vec3 at, bool decoy) {
    warden.alert(at, decoy, particles);
}

glm::vec3 EntityMgr::_arrival_point() const {
    // Beside: a little past the corner of the arrival's cell.
    glm::vec3 feet = ARRIVALS[0].feet;
    for (const Arrival& a : ARRIVALS)
        if (realm == a.realm) feet = a.feet;
    return glm::vec3(std::floor(feet.x) + 1.2f, feet.y, std::floor(feet.z) + 1.2f);
}

void EntityMgr::rebuild_player_model(const std::string& skin_id, bool has_crown, bool has_cape,
                                     bool him_powered) {
    player_body.rebuild(skin_id, has_crown, has_cape, him_powered);
}

void EntityMgr::rebuild_pet(const std::string& p_type, bool vis, bool hatched, glm::vec3 at) {
    pet.rebuild(p_type, vis, hatched, at);
}

bool EntityMgr::can_hatch_star_egg(glm::vec3 ppos) const {
    return pet.can_hatch_star_egg(ppos);
}

bool EntityMgr::hatch_star_egg(glm::vec3 ppos) {
    return pet.hatch_star_egg(ppos, particles);
}

// ---------------------------------------------------------------------------------------------
// The frame

void EntityMgr::update_all(float dt, glm::vec3 ppos, float pvel_y, bool is_survival, bool is_night,
                           bool temple_summoned, const BoomFn& on_boom, const HurtFn& on_hurt,
                           const EventFn& on_event) {
    _anim_t += dt;
    pet.assist_cd = std::max(0.0f, pet.assist_cd - dt);
    collectibles.cool_down(dt);
    collectibles.update(dt, _anim_t, ppos, pvel_y, temple_summoned, eggs_collected, particles,
                        on_event);
    if (_world) pet.follow(dt, ppos, _anim_t, *_world);
    pet.spin_star_egg(dt);
    if (!_world) return particles.update(dt);
    animals.update(dt, ppos, *_world);
    EnderDragon* fight = realm == Realm::END ? &dragon : nullptr;
    projectiles.update(Projectiles::Kind::Snowball, dt, *_world, particles, on_event, fight);
    lightning.update(dt);
    projectiles.update(Projectiles::Kind::WindCharge, dt, *_world, particles, on_event, fight);
    breezes.update(dt, ppos, particles, on_event);
    if (fight) dragon.update(dt, _anim_t, ppos, is_survival, particles, on_hurt);
    // The nether has its own creatures instead of the night's zombies.
    if (realm == Realm::NETHER) {
        blazes.update(dt, _anim_t, ppos, is_survival, particles, on_hurt);
        piglins.update(dt, ppos, is_survival, *_world, on_hurt);
    } else if (is_survival && is_night) {
        zombies.hunt(dt, ppos, *_world, on_hurt);
    } else if (!zombies.empty()) {
        zombies.vanish(particles);
    }
    if (realm == Realm::ANCIENT)
        warden.hunt(dt, _anim_t, ppos, is_survival, *_world, particles, on_hurt, on_event);
    bosses.update(dt, _anim_t, ppos, is_survival, temple_summoned, *_world, on_hurt);
    if (realm == Realm::SHANHAI) shanhai_beasts.update(dt, _anim_t, ppos, particles);
    primed_tnt.update(dt, on_boom);
    particles.update(dt);
}

void EntityMgr::update_player_visual(glm::vec3 ppos, float pyaw, bool moving, float walk_bob,
                                     float swing_anim, bool visible_3p) {
    player_body.update(ppos, pyaw, moving, walk_bob, swing_anim, visible_3p);
}

// ---------------------------------------------------------------------------------------------
// What the dump reads

std::vector<EntityView> EntityMgr::describe() const {
    std::vector<EntityView> out;
    if (pet.has_model()) out.push_back({"pet", pet.pos, pet.yaw, -1, pet.type});
    if (pet.star_egg_shown()) out.push_back({"star_egg", pet.star_egg_pos, 0.0f, -1, "waiting"});
    for (const Animals::Record& a : animals.records()) {
        const char* state = a.follow > 0.0f ? "follow" : (a.moving ? "walk" : "rest");
        out.push_back({a.type, a.pos, a.yaw, -1, state});
    }
    for (const Zombies::Record& z : zombies.records())
        out.push_back({"zombie", z.pos, z.yaw, z.hp, z.cd > 0.0f ? "wait" : "ready"});
    for (const Breezes::Record& b : breezes.records())
        out.push_back({"breeze", b.pos, 0.0f, b.hp, b.cd > 0.0f ? "wait" : "ready"});
    for (const Blazes::Record& b : blazes.records())
        out.push_back({"blaze", b.pos, b.yaw, b.hp, b.cd > 0.0f ? "wait" : "ready"});
    for (const Piglins::Record& p : piglins.records()) {
        const char* state = p.angry > 0.0f ? "angry" : (p.moving ? "walk" : "rest");
        out.push_back({"piglin", p.pos, p.yaw, p.hp, state});
    }
    for (const auto& altar : _landmarks->children())
        out.push_back({"realm_altar", altar->position, 0.0f, -1, "glowing"});
    for (const EnderDragon::Crystal& c : dragon.crystals())
        if (c.alive) out.push_back({"end_crystal", c.pos, 0.0f, -1, "floating"});
    if (dragon.active) out.push_back({"ender_dragon", dragon.pos, dragon.yaw, dragon.hp, "flying"});
    if (warden.active)
        out.push_back(
            {"warden", warden.pos, warden.yaw, warden.hp, warden.lured ? "lured" : "hunting"});
    for (const Bosses::Boss* b : {&bosses.guardian, &bosses.him}) {
        if (!b->active()) continue;  // a sleeping or beaten boss is not in the world
        out.push_back({b == &bosses.guardian ? "guardian" : "him", b->pos, b->yaw, b->hp,
                       Bosses::state_name(b->state)});
    }
    for (const ShanhaiBeasts::Beast& b : shanhai_beasts.records())
        out.push_back({ShanhaiBeasts::name_of(b.kind), b.pos, b.yaw, -1,
                       b.watching ? "watching" : (b.radius > 0.0f ? "circling" : "resting")});
    for (const Projectiles::Record& p : projectiles.records())
        out.push_back({Projectiles::name_of(p.kind), p.pos, 0.0f, -1, "flying"});
    for (const PrimedTnt::Record& t : primed_tnt.records())
        out.push_back({"primed_tnt", t.pos, 0.0f, -1, "lit"});
    for (const Lightning::Bolt& b : lightning.bolts())
        out.push_back({"lightning", b.node->position, 0.0f, -1, "striking"});
    return out;
}

int EntityMgr::light_count() const {
    return lights_under(*_root);
}

glm::vec3 EntityMgr::last_snowball_pos() const {
    return projectiles.last_landing(Projectiles::Kind::Snowball);
}

glm::vec3 EntityMgr::last_wind_pos() const {
    return projectiles.last_landing(Projectiles::Kind::WindCharge);
}

// ---------------------------------------------------------------------------------------------
// Builders and props

std::unique_ptr<Node> EntityMgr::_make_label(const std::string& text, glm::vec3 at,
                                             float yaw_degrees, Color color, int font_size) {
    return Node::make_label(text, at, yaw_degrees, color, font_size);
}

Node* EntityMgr::_add_sign(const std::string& text, glm::vec3 at, float yaw_degrees, Color color) {
    return _signs->add_child(_make_label(text, at, yaw_degrees, color, 68));
}

void EntityMgr::sync_props() {
    _props->clear_children();
    chest_nodes.clear();
    if (!_world) return;
    _build_torches();
    _build_doors();
    _build_beds();
    _build_chests();
}

void EntityMgr::_build_torches() {
    int lit = 0;
    for (const TorchRecord& t : _world->torches) {
        Node* torch = _props->add_group("torch");
        torch->position = glm::vec3(t.x + 0.5f, static_cast<float>(t.y), t.z + 0.5f);
        add_box(*torch, {0.14f, 0.64f, 0.14f}, {0, 0.32f, 0}, Color::hex(0x795548), 0.0f, false);
        add_box(*torch, {0.2f, 0.22f, 0.2f}, {0, 0.72f, 0}, Color::hex(0xffb74d), 3.0f, false);
        // Only the first few torches light their surroundings: lights are the costly part.
        if (lit++ < MAX_TORCH_LIGHTS) {
            Node* light = torch->add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 6.5f));
            light->position = glm::vec3(0, 0.85f, 0);
        }
    }
}

void EntityMgr::_build_doors() {
    for (const DoorRecord& d : _world->doors) {
        Node* door = _props->add_group("door");
        door->position = glm::vec3(d.x + 0.5f, d.y + 1.0f, d.z + 0.5f);
        door->rotation.y = d.dir * QUARTER_TURN + (d.open ? DOOR_OPEN_TURN : 0.0f);
        add_box(*door, {0.88f, 1.96f, 0.11f}, {0, 0, 0}, Color::hex(0x9b6a3e));
        add_box(*door, {0.08f, 0.08f, 0.16f}, {0.3f, -0.05f, 0}, Color::hex(0xffd54f), 0.6f);
    }
}

void EntityMgr::_build_beds() {
    for (const BedRecord& b : _world->beds) {
        Node* bed = _props->add_group("bed");
        bed->position = glm::vec3(b.x + 1.0f, b.y + 0.25f, b.z + 0.5f);
        add_box(*bed, {1.9f, 0.42f, 0.9f}, {0, 0, 0}, Color::hex(0xe53935));
        add_box(*bed, {0.36f, 0.14f, 0.7f}, {-0.7f, 0.27f, 0}, Color::hex(0xffffff));
    }
}

void EntityMgr::_build_chests() {
    for (const ChestRecord& c : _world->chests) {
        Node* chest = _props->add_group("chest");
        chest->position = glm::vec3(c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f);
        Color body = c.opened ? Color::hex(0x795548) : Color::hex(0xb87333);
        add_box(*chest, {0.76f, 0.56f, 0.62f}, {0, 0.34f, 0}, body, c.opened ? 0.0f : 0.4f);
        Node* lid = add_box(*chest, {0.8f, 0.16f, 0.66f}, {0, 0.68f, c.opened ? 0.18f : 0.0f},
                            Color::hex(0xffd54f), c.opened ? 0.2f : 1.8f);
        if (c.opened) lid->rotation.x = -0.55f;
        chest_nodes.push_back(chest);
    }
}
