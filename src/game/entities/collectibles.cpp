/*
 * Builds the overworld's signs, swinging rings, crate, eggs, villains and beacon, and reacts to
 * the player coming near them. build() makes all the nodes from fixed tables and the saved
 * progress it is given. After that, cool_down() runs the timers down and update() moves the
 * models, tests the player's position and reports finds through on_event. Progress on eggs and
 * villains lives in vectors owned by the caller, which update() and shoo_villain() write to.
 * Resting positions are stored apart from the nodes, so bobbing and jumping never build up.
 */
#include "game/entities/collectibles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/world.h"

// Sections: building (signs, rings, crate, eggs, villains, beacon), the frame, the villains.

using model_kit::add_box;

namespace {

constexpr Color GOLD = Color::hex(0xffd54f);
constexpr Color PINK = Color::hex(0xff80ab);

// Which landmark's base height a sign's height is measured from.
enum class Base { None, School, Plaza, Town };

struct SignRow {
    const char* text;
    Base base;
    float x, y, z;  // y above the base, or the height itself with no base
    float yaw;
    std::uint32_t rgb;
    bool until_summoned = false;  // its job is done once the temple stands: hidden then
};

constexpr float SCHOOL_FRONT = WorldData::SCHOOL_Z1 - 0.15f;
constexpr float PLAZA_WEST = WorldData::PLAZA_X1 - 0.15f;

// The base column lets signs follow terrain heights that are known only at run time: the plaza
// sign stands at plaza_base + 5.8, while a Base::None row such as 21.0 is used as it is.
constexpr SignRow SIGNS[] = {
    {"🏫 青禾小学", Base::School, 48.5f, 5.8f, SCHOOL_FRONT, 180.0f, 0xffe082},
    {"⛲ 镜湖广场", Base::Plaza, PLAZA_WEST, 5.8f, 48.5f, -90.0f, 0xb3e5fc},
    {"🏠 小棠的家", Base::Town, 13.5f, 4.6f, 93.85f, 180.0f, 0xfff59d},
    {"🎨 青禾中心幼儿园", Base::Town, 73.5f, 5.0f, 95.85f, 180.0f, 0xfff59d},
    {"🛒 农贸市场", Base::Town, 29.2f, 4.8f, 83.5f, 90.0f, 0xffe082},
    {"🏥 卫生中心", Base::Town, 29.2f, 5.5f, 74.5f, 90.0f, 0xff8a80},
    {"🏀 运动公园", Base::Town, 21.2f, 4.2f, 39.0f, 90.0f, 0x80d8ff},
    {"🏙️ 镜湖大厦", Base::Town, 92.5f, 11.2f, 37.8f, 180.0f, 0xb3e5fc},
    {"🟣 远古废弃地狱门（补2块黑曜石+打火石点亮）", Base::None, 58.5f, 21.0f,
     34.0f, 0.0f, 0xea80fc},
    {"☁️ 远古废弃天堂门（补2块萤石+水桶倒水点亮）", Base::None, 46.5f, 21.8f,
     34.0f, 0.0f, 0x80d8ff},
    {"🕳️ 远古城市地下入口（深暗之域 · 监守者潜行探险）", Base::None,
     38.5f, 21.0f, 22.3f, 0.0f, 0x26e8f0},
    {"🐉 末地要塞传送门祭坛（拿『末影之眼』点亮打末影龙！）", Base::None, 20.5f, 19.6f, 22.0f, 0.0f,
     0x64ffda},
    {"🌪️ 试炼密室（打旋风人拿钥匙开宝库，送重锤+风弹！）", Base::None,
     97.5f, 20.6f, 30.3f, 0.0f, 0xffab40},
    {"🍊 卡皮巴拉 · 情绪稳定", Base::Plaza, 75.5f, 2.2f, 45.2f, 0.0f, 0xffcc80},
    {"那咋了·包的·哈基米曼波·我命由我不由天·泰裤辣！", Base::Plaza, 75.5f, 3.2f, 52.8f, 180.0f,
     0xfff59d},
    {"🏕️ 捣蛋基地（赶3次收服）", Base::None, 78.0f, 17.2f, 32.2f, 0.0f, 0xffab91},
    {"🎵 夜晚播 11+13 唱片召唤 24 号神殿", Base::None, 104.5f, 17.1f, 72.5f, 180.0f, 0xffd54f, true},
};

float base_height(const WorldData& w, Base base) {
    switch (base) {
        case Base::School:
            return static_cast<float>(w.school_base);
        case Base::Plaza:
            return static_cast<float>(w.plaza_base);
        case Base::Town:
            return static_cast<float>(w.town_base);
        case Base::None:
            break;
    }
    // Zero makes a row's y an absolute height, so the caller needs no special case.
    return 0.0f;
}

// Indexed by egg number, like _egg_pos, so both need at least EGG_COUNT entries in the same order.
constexpr std::uint32_t EGG_COLORS[] = {0xff80ab, 0xffd54f, 0x69f0ae, 0x40c4ff, 0xea80fc, 0xffab40};
constexpr float EGG_CENTRE = 0.24f, EGG_BOB = 0.14f, EGG_BOB_RATE = 3.0f, EGG_SPIN = 1.8f;

struct VillainRow {
    std::uint32_t rgb;
    float x, z;
};
// A row's index is also the villain's index in VILLAIN_NAMES and in the saved counts, so
// reordering rows would hand one villain's progress to another.
constexpr VillainRow VILLAINS[] = {
    {0x7cb342, 75.5f, 28.5f}, {0x6d4c41, 81.5f, 25.5f}, {0xab47bc, 79.5f, 29.5f}};
constexpr float VILLAIN_BOB = 0.14f, VILLAIN_BOB_RATE = 3.2f, VILLAIN_SIGHT = 10.0f;
constexpr const char* FRIEND_TAG = " ❤️好朋友";

constexpr std::uint32_t RING_COLORS[] = {0xff5252, 0xffd740, 0x40c4ff, 0x69f0ae};
constexpr float RING_X0 = 75.4f, RING_STEP = 1.8f, RING_Z = 49.5f, RING_HEIGHT = 4.0f;
constexpr float RING_RISE = 1.5f, RING_SWAY = 0.85f, RING_SWAY_FALL = 1.4f;

constexpr float CRATE_JUMP_UNTIL = Collectibles::CRATE_COOLDOWN - 1.5f;

constexpr float BEACON_WIDTH = 0.85f, BEACON_HEIGHT = 36.0f, BEACON_SPIN = 0.8f;
constexpr glm::vec3 BEACON_AT{104.5f, 14.0f + 24.0f, 86.5f};
constexpr glm::vec3 TEMPLE_SIGN_AT{104.5f, 14.0f + 4.8f, 78.0f - 0.18f};

// Moves each channel the share `by` of its way to white and keeps alpha: with 0.18, a channel at
// 0.5 becomes 0.59.
Color lightened(Color c, float by) {
    return Color(c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a);
}

}  // namespace

Collectibles::Collectibles(Node& root) : _group(root.add_group("collectibles")) {}

// The lists and pointers refer to children of _group, so they are emptied along with it. The
// cooldowns and ring_sway are not reset here.
void Collectibles::clear() {
    _group->clear_children();
    _eggs.clear();
    _egg_pos.clear();
    _villains.clear();
    _villain_pos.clear();
    _ring_pivots.clear();
    _summon_signs.clear();
    _crate = _temple_sign = _beacon = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void Collectibles::build(const WorldData& w, const std::vector<bool>& eggs,
                         const std::vector<int>& villains) {
    // Starting empty lets build() run again without doubling the nodes or leaving old indices in
    // the lists.
    clear();
    _build_signs_and_rings(w);
    _build_eggs(w, eggs);
    _build_villains(w, villains);
    _build_beacon();
}

void Collectibles::_build_signs_and_rings(const WorldData& w) {
    for (const SignRow& s : SIGNS) {
        glm::vec3 at(s.x, base_height(w, s.base) + s.y, s.z);
        Node* sign = _group->add_child(Node::make_label(s.text, at, s.yaw, Color::hex(s.rgb), 68));
        // Every sign belongs to the group; the ones that vanish with the summoning are also
        // remembered here so update() can reach them.
        if (s.until_summoned) _summon_signs.push_back(sign);
    }
    _temple_sign = _group->add_child(
        Node::make_label("🏜️ 24 号神殿", TEMPLE_SIGN_AT, 180.0f, Color::hex(0xffd54f), 68));
    // Stays hidden until update() is told that the temple stands, which also shows the beacon.
    _temple_sign->visible = false;
    _build_rings(w);
    _build_crate(w);
}

void Collectibles::_build_rings(const WorldData& w) {
    for (int i = 0; i < 4; ++i) {
        Node* pivot = _group->add_group("ring");
        // The pivot sits at the top of the string, with string and ring hung below its origin, so
        // turning it about x swings them like a pendulum. The four pivots stand at x = 75.4, 77.2,
        // 79.0 and 80.8.
        pivot->position = glm::vec3(RING_X0 + RING_STEP * static_cast<float>(i),
                                    static_cast<float>(w.plaza_base) + RING_HEIGHT, RING_Z);
        add_box(*pivot, {0.05f, 0.9f, 0.05f}, {0.0f, -0.45f, 0.0f}, Color::hex(0xd7ccc8), 0.0f,
                false);
        add_box(*pivot, {0.34f, 0.34f, 0.08f}, {0.0f, -0.9f, 0.0f}, Color::hex(RING_COLORS[i]),
                1.2f, false);
        _ring_pivots.push_back(pivot);
    }
}

void Collectibles::_build_crate(const WorldData& w) {
    // The resting point on the ground. Reach is measured from here and the jump is added to it
    // afresh each frame.
    _crate_pos = glm::vec3(34.5f, model_kit::surface_at(w, 34.5f, 35.5f), 35.5f);
    _crate = _group->add_group("crate");
    _crate->position = _crate_pos;
    add_box(*_crate, {0.76f, 0.68f, 0.76f}, {0.0f, 0.34f, 0.0f}, Color::hex(0xa1887f));
    _crate->add_child(
        Node::make_label("📦 神秘纸箱", {0.0f, 1.05f, 0.0f}, 180.0f, Color::hex(0xffe082), 42));
}

void Collectibles::_build_eggs(const WorldData& w, const std::vector<bool>& eggs) {
    float school = static_cast<float>(w.school_base) + 1.15f;
    float plaza = static_cast<float>(w.plaza_base) + 1.15f;
    float town = static_cast<float>(w.town_base) + 1.15f;
    float pond_x = static_cast<float>(w.pond_cx) + 0.5f;
    // The ground is sampled in the column five blocks from the pond's centre, the same one the egg
    // stands in: its z is pond_cz + 5.5, the middle of that block. If one offset changes, the
    // other must follow.
    float pond_y = static_cast<float>(w.get_surface_y(w.pond_cx, w.pond_cz + 5)) + 0.15f;
    _egg_pos = {{48.5f, school, 66.5f},
                {50.5f, school, 80.5f},
                {78.5f, plaza, 50.8f},
                {84.5f, plaza, 42.5f},
                {pond_x, pond_y, static_cast<float>(w.pond_cz) + 5.5f},
                {18.5f, town, 96.5f}};
    for (int i = 0; i < EGG_COUNT; ++i) {
        Node* egg = _group->add_group("egg");
        egg->position = _egg_pos[i];
        add_box(*egg, {0.36f, 0.48f, 0.36f}, {0.0f, EGG_CENTRE, 0.0f}, Color::hex(EGG_COLORS[i]),
                2.0f, false);
        add_box(*egg, {0.4f, 0.08f, 0.4f}, {0.0f, EGG_CENTRE, 0.0f}, Color::hex(0xffffff), 1.5f,
                false);
        // A list shorter than EGG_COUNT, even an empty one, is fine: eggs beyond its end count as
        // not found and are shown.
        egg->visible = !(i < static_cast<int>(eggs.size()) && eggs[i]);
        _eggs.push_back(egg);
    }
}

void Collectibles::_build_villains(const WorldData& w, const std::vector<int>& villains) {
    for (int i = 0; i < VILLAIN_COUNT; ++i) {
        const VillainRow& row = VILLAINS[i];
        // The ground is read once, at building. These feet are then the fixed point for bobbing,
        // turning and reach, even if the terrain changes later.
        glm::vec3 feet(row.x, model_kit::surface_at(w, row.x, row.z), row.z);
        Color body = Color::hex(row.rgb);
        Villain v;
        v.node = _group->add_group("villain");
        v.node->position = feet;
        add_box(*v.node, {0.56f, 0.72f, 0.42f}, {0.0f, 0.36f, 0.0f}, body, 0.3f);
        add_box(*v.node, {0.48f, 0.46f, 0.46f}, {0.0f, 0.95f, 0.0f}, lightened(body, 0.18f), 0.3f);
        for (float x : {-0.11f, 0.11f})
            add_box(*v.node, {0.09f, 0.08f, 0.03f}, {x, 1.0f, -0.24f}, Color::hex(0xfff176), 1.8f,
                    false);
        // Every villain gets a halo at once, so reforming one later is just a matter of showing
        // it.
        v.halo = add_box(*v.node, {0.36f, 0.07f, 0.36f}, {0.0f, 1.32f, 0.0f}, PINK, 2.2f, false);
        v.tag = v.node->add_child(Node::make_label(VILLAIN_NAMES[i], {0.0f, 1.56f, 0.0f}, 0.0f,
                                                   Color::hex(0xffe082), 44));
        _villains.push_back(v);
        _villain_pos.push_back(feet);
        // A villain with no saved count has not been shooed yet.
        int shoos = i < static_cast<int>(villains.size()) ? villains[i] : 0;
        // Has to follow the push_back above, because _show_reformed() looks the villain up in
        // _villains by index.
        _show_reformed(i, shoos >= SHOOS_TO_REFORM);
    }
}

void Collectibles::_show_reformed(int i, bool reformed) {
    Villain& v = _villains[static_cast<std::size_t>(i)];
    v.halo->visible = reformed;
    // The tag is rebuilt from the plain name each time, so calling this twice does not add the
    // friend mark twice.
    v.tag->label()->text = std::string(VILLAIN_NAMES[i]) + (reformed ? FRIEND_TAG : "");
}

void Collectibles::_build_beacon() {
    _beacon = _group->add_child(
        Node::make_box({BEACON_WIDTH, BEACON_HEIGHT, BEACON_WIDTH}, GOLD, 3.2f, 0.42f, false));
    _beacon->name = "temple_beacon";
    _beacon->position = BEACON_AT;
    _beacon->visible = false;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Collectibles::cool_down(float dt) {
    ring_cd = std::max(0.0f, ring_cd - dt);
    laoliu_cd = std::max(0.0f, laoliu_cd - dt);
    meme_cd = std::max(0.0f, meme_cd - dt);
}

void Collectibles::update(float dt, float anim_t, glm::vec3 ppos, float pvel_y,
                          bool temple_summoned, std::vector<bool>& eggs, Particles& fx,
                          const EventFn& on_event) {
    // Everything below uses the sign, beacon and crate pointers, which are null after clear().
    if (!built()) return;
    _temple_sign->visible = _beacon->visible = temple_summoned;
    for (Node* sign : _summon_signs) sign->visible = !temple_summoned;
    if (temple_summoned) {
        _beacon->rotation.y += BEACON_SPIN * dt;
        // The box's scale is its size: the pulse breathes its width and keeps its height.
        float width = BEACON_WIDTH * (0.75f + 0.25f * std::sin(3.0f * anim_t));
        // The sine swings the factor between 0.5 and 1.0, so the width runs from 0.425 to 0.85 and
        // never reaches zero.
        _beacon->scale = glm::vec3(width, BEACON_HEIGHT, width);
    }
    // Sets the height and handles pickup; the spin on the next line needs dt, which this call does
    // not take.
    _update_eggs(anim_t, ppos, eggs, fx, on_event);
    for (Node* egg : _eggs) egg->rotation.y += EGG_SPIN * dt;
    _update_rings(dt, anim_t, ppos, pvel_y, on_event);
    _update_crate_and_wall(anim_t, ppos, fx, on_event);
    _update_villains(anim_t, ppos);
}

void Collectibles::_update_eggs(float anim_t, glm::vec3 ppos, std::vector<bool>& eggs,
                                Particles& fx, const EventFn& on_event) {
    // Brings the caller's list to full length first, so the indexing below stays in range. Entries
    // that were missing become false.
    eggs.resize(EGG_COUNT, false);
    for (int i = 0; i < EGG_COUNT; ++i) {
        if (eggs[i]) continue;
        glm::vec3 base = _egg_pos[i];
        // Using the index as a phase offset puts neighbouring eggs one radian apart, so they do
        // not bob together.
        float bob = EGG_BOB * std::sin(EGG_BOB_RATE * anim_t + static_cast<float>(i));
        _eggs[i]->position = base + glm::vec3(0.0f, bob, 0.0f);
        // Picked up by walking (or flying) close: no button needed.
        if (glm::distance(ppos, base) >= EGG_REACH) continue;
        // Marked before the event goes out, so a handler that reads or saves the list already sees
        // this egg as found. The mark also makes later frames skip it.
        eggs[i] = true;
        _eggs[i]->visible = false;
        fx.spawn(base + glm::vec3(0.0f, 0.4f, 0.0f), GOLD, 22);
        on_event("egg", i);
    }
}

void Collectibles::_update_rings(float dt, float anim_t, glm::vec3 ppos, float pvel_y,
                                 const EventFn& on_event) {
    // From 0.85 at 1.4 per second the swing dies away in about 0.6 seconds. A remainder of 0.01 or
    // less is left as it is, too small to show.
    if (ring_sway > 0.01f) ring_sway = std::max(0.0f, ring_sway - RING_SWAY_FALL * dt);
    // A strip covering all four rings with some room at the ends: x from 74.2 to 82.0 and z
    // between 47.3 and 51.7.
    bool under = ppos.x >= 74.2f && ppos.x <= 82.0f && std::fabs(ppos.z - RING_Z) < 2.2f;
    // Upward speed stands in for a jump, so walking or falling through the strip does not count.
    // The cooldown keeps one jump from ringing again on the following frames.
    if (pvel_y > RING_RISE && ring_cd <= 0.0f && under) {
        ring_sway = RING_SWAY;
        ring_cd = RING_COOLDOWN;
        on_event("ring", 0);
    }
    for (std::size_t i = 0; i < _ring_pivots.size(); ++i) {
        float phase = 5.2f * anim_t + 0.7f * static_cast<float>(i);
        // The rings always stir by 0.06 radians; right after a hit this grows to 0.06 + 0.55 ×
        // 0.85, about 0.53. The phase step of 0.7 per ring sends the swing along the row as a
        // wave.
        _ring_pivots[i]->rotation.x = std::sin(phase) * (0.06f + 0.55f * ring_sway);
    }
}

void Collectibles::_update_crate_and_wall(float anim_t, glm::vec3 ppos, Particles& fx,
                                          const EventFn& on_event) {
    // The timer is restarted before the jump is worked out below, so the crate starts hopping in
    // the very frame it is triggered.
    if (laoliu_cd <= 0.0f && glm::distance(ppos, _crate_pos) < CRATE_REACH) {
        laoliu_cd = CRATE_COOLDOWN;
        fx.spawn(_crate_pos + glm::vec3(0.0f, 0.9f, 0.0f), Color::hex(0xffe082), 12);
        on_event("laoliu", 0);
    }
    // The absolute value keeps the crate from dipping below its resting point. It peaks 0.28 up,
    // and once the window is over the offset is zero, which sets it back on the ground.
    float jump = laoliu_cd > CRATE_JUMP_UNTIL ? 0.28f * std::fabs(std::sin(10.0f * anim_t)) : 0.0f;
    _crate->position = _crate_pos + glm::vec3(0.0f, jump, 0.0f);
    // The footprint in front of the wall: x from 72 to 79 and z between 50 and 54. Height plays no
    // part.
    bool along_wall = ppos.x >= 72.0f && ppos.x <= 79.0f && std::fabs(ppos.z - 52.0f) < 2.0f;
    if (meme_cd <= 0.0f && along_wall) {
        meme_cd = MEME_COOLDOWN;
        on_event("meme", 0);
    }
}

void Collectibles::_update_villains(float anim_t, glm::vec3 ppos) {
    for (std::size_t i = 0; i < _villains.size(); ++i) {
        Node& v = *_villains[i].node;
        glm::vec3 feet = _villain_pos[i];
        float bob = VILLAIN_BOB *
                    std::fabs(std::sin(VILLAIN_BOB_RATE * anim_t + 1.3f * static_cast<float>(i)));
        v.position = feet + glm::vec3(0.0f, bob, 0.0f);
        // Beyond this range a villain keeps the heading it last had. Reformed ones still turn to
        // the player, since progress is not looked at here.
        if (model_kit::ground_distance(feet, ppos) < VILLAIN_SIGHT)
            v.rotation.y = model_kit::yaw_toward(ppos.x - feet.x, ppos.z - feet.z);
    }
}

// ---------------------------------------------------------------------------------------------
// Villains

int Collectibles::find_nearby_villain(glm::vec3 ppos, const std::vector<int>& villains) const {
    // Returns the first match in table order, not the nearest, so with two in reach the lower
    // index wins. Reformed villains are passed over, letting the search go on to one behind them.
    // A villain beyond the end of the list counts as not reformed.
    for (std::size_t i = 0; i < _villain_pos.size(); ++i) {
        bool reformed = i < villains.size() && villains[i] >= SHOOS_TO_REFORM;
        if (!reformed && glm::distance(ppos, _villain_pos[i]) < VILLAIN_REACH)
            return static_cast<int>(i);
    }
    return -1;
}

int Collectibles::shoo_villain(int i, std::vector<int>& villains, Particles& fx) {
    // Also covers a call before build() or after clear(), when there are no positions to use. Zero
    // cannot be mistaken for a real result, because a counted shoo returns at least 1.
    if (i < 0 || i >= VILLAIN_COUNT || i >= static_cast<int>(_villain_pos.size())) return 0;
    villains.resize(VILLAIN_COUNT, 0);
    int& count = villains[static_cast<std::size_t>(i)];
    // The cap makes the equality test below enough and keeps the count from growing once the
    // villain is a friend. Further calls return SHOOS_TO_REFORM again.
    count = std::min(SHOOS_TO_REFORM, count + 1);
    bool reformed = count == SHOOS_TO_REFORM;
    fx.spawn(_villain_pos[i] + glm::vec3(0.0f, 1.1f, 0.0f), reformed ? PINK : GOLD, 16);
    // Updates halo and tag at once; without it the change would not show until the next build()
    // read the saved count.
    if (reformed) _show_reformed(i, true);
    return count;
}
