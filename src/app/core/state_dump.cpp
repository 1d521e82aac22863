/*
 * Builds one JSON object from a running Main, so that a script can print what the game shows and
 * holds. take_state_dump() gathers the plain fields itself and calls small builders for the larger
 * parts: sky, HUD, entities, bosses, temple and the like. Much of this just reads, but the logs of
 * events, speech, sounds and vibrations and the death flag are emptied as they are written, so a
 * dump changes what the next one holds. HUD, audio, entities, fun play, eggs and world are
 * dereferenced without a test and must exist before the call.
 */
#include "app/core/state_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/controller/world_moves.h"
#include "game/entities/entities.h"
#include "game/hud/hud.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"

using json = nlohmann::json;

namespace {

template <typename T>
std::vector<T> take(std::vector<T>& log) {
    // Swapping with a fresh vector hands over the entries without copying them and leaves the log
    // empty for the next dump.
    std::vector<T> out;
    out.swap(log);
    return out;
}

json vec3_json(const glm::vec3& v) {
    // The floats are stored as doubles, so 0.1f is printed as 0.10000000149011612; a reader should
    // compare with a tolerance.
    return json::array({v.x, v.y, v.z});
}

int colour_byte(float v) {
    // Clamping first keeps the result within 0 to 255, two hex digits: 1.2 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

std::string html(Color c) {
    // Exactly room for the #, six digits and the closing zero; this holds because colour_byte()
    // never returns more than 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour_byte(c.r), colour_byte(c.g),
                  colour_byte(c.b));
    return text;
}

// With alpha, for what is drawn over the world (buttons are often translucent).
std::string html_rgba(Color c) {
    char text[4];
    // An alpha of 0.5 adds 80, making #ff0000 into #ff000080.
    std::snprintf(text, sizeof text, "%02x", colour_byte(c.a));
    return html(c) + text;
}

json sky_json(const SkyState& sky) {
    // A braced list whose members are all pairs led by a string becomes a JSON object; fog_range,
    // two plain numbers, becomes an array.
    return {{"top", html(sky.top)},
            {"horizon", html(sky.horizon)},
            {"ground_horizon", html(sky.ground_horizon)},
            {"ground_bottom", html(sky.ground_bottom)},
            {"fog_color", html(sky.fog_color)},
            {"fog_range", {sky.fog_begin, sky.fog_end}},
            {"sun_energy", sky.sun_energy}};
}

json ray_hit_json(const RayHit& h) {
    // A miss carries no pos, nor or id, so a reader must look at hit first.
    if (!h.hit) return {{"hit", false}};
    return {{"hit", true},
            {"pos", json::array({h.pos.x, h.pos.y, h.pos.z})},
            {"nor", json::array({h.nor.x, h.nor.y, h.nor.z})},
            {"id", h.id}};
}

// The door, torch, bed and chest records of the realm the player is in.
json props_json(const WorldData& w) {
    // Started as arrays because a default json is null: a realm without doors then gives [] and
    // not null.
    json doors = json::array(), torches = json::array(), beds = json::array(),
         chests = json::array();
    for (const DoorRecord& d : w.doors)
        doors.push_back({{"pos", {d.x, d.y, d.z}}, {"open", d.open}, {"dir", d.dir}});
    for (const TorchRecord& t : w.torches)
        torches.push_back({{"pos", {t.x, t.y, t.z}}, {"builtin", t.builtin}});
    for (const BedRecord& b : w.beds)
        beds.push_back({{"pos", {b.x, b.y, b.z}}, {"builtin", b.builtin}});
    for (const ChestRecord& c : w.chests)
        chests.push_back({{"pos", {c.x, c.y, c.z}},
                          {"opened", c.opened},
                          {"index", c.index},
                          {"reward", c.reward},
                          {"ancient_idx", c.ancient_idx},
                          {"end_chest", c.end_chest}});
    return {{"doors", doors}, {"torches", torches}, {"beds", beds}, {"chests", chests}};
}

json buttons_json(GameHUD& hud) {
    json out = json::array();
    // rect is x, y, width and height, in that order; fields_json() below writes its rects the same
    // way.
    for (const HudButton& b : hud.shown_buttons())
        out.push_back({{"name", b.name},
                       {"caption", b.caption},
                       {"fill", html_rgba(b.fill)},
                       {"border", html_rgba(b.border)},
                       {"rect", {b.rect.pos.x, b.rect.pos.y, b.rect.size.x, b.rect.size.y}}});
    return out;
}

json fields_json(GameHUD& hud) {
    json out = json::array();
    for (const HudField& f : hud.shown_fields())
        out.push_back({{"name", f.name},
                       {"text", f.text},
                       {"composition", f.composition},
                       {"rect", {f.rect.pos.x, f.rect.pos.y, f.rect.size.x, f.rect.size.y}}});
    return out;
}

json quick_slots_json(const GameHUD& hud) {
    json out = json::array();
    for (const HudSlot& s : hud.quick_slots())
        out.push_back({{"item", s.item}, {"name", s.name}, {"selected", s.selected}});
    return out;
}

json hud_json(GameHUD& hud) {
    HudTexts t = hud.texts();
    return {{"break", t.break_caption},
            {"place", t.place_caption},
            {"status", t.status},
            {"banner", t.banner},
            {"toast", t.toast},
            {"item_pill", t.item_pill},
            {"hearts", t.hearts},
            {"quick_slots", quick_slots_json(hud)},
            {"buttons", buttons_json(hud)},
            {"fields", fields_json(hud)},
            {"joystick", json::array({hud.joystick_center().x, hud.joystick_center().y})},
            {"safe", json::array({hud.safe_rect().pos.x, hud.safe_rect().pos.y,
                                  hud.safe_rect().size.x, hud.safe_rect().size.y})}};
}

// The game events fired since the last dump, each with its arguments.
json game_events_json(Main& m) {
    json out = json::array();
    // The loop keeps the list returned by take() alive while it runs; m.events_fired itself is
    // already empty by then.
    for (const GameEvent& e : take(m.events_fired))
        out.push_back({{"name", e.name},
                       {"pos", vec3_json(e.pos)},
                       {"index", e.index},
                       {"message", e.message}});
    return out;
}

json panel_texts_json(GameHUD& hud) {
    // Keyed by panel name; with no panel open it is {} and not null.
    json out = json::object();
    for (const std::string& panel : hud.visible_panels()) out[panel] = hud.panel_texts(panel);
    return out;
}

json events_json(GameHUD& hud) {
    json out = json::array();
    // This log is the HUD's own and goes out as events, separate from m.events_fired, which has
    // its own key.
    for (HudEvent& e : hud.take_event_log()) out.push_back({{"name", e.name}, {"args", e.args}});
    return out;
}

// The rides, the ghast, the parkour flags and the lava challenge of fun play.
json fun_json(const FunPlayMgr& f) {
    // If both flags were set the ghast would be named, as it is tested first.
    std::string ride = f.riding_ghast ? "ghast" : f.riding_coaster ? "coaster" : "none";
    json flags = json::array();
    for (const ParkourFlag& p : f.parkour_flags) flags.push_back(p.done);
    return {
        {"active", f.active()},
        {"ride", ride},
        {"ghast_stage", f.ghast_stage},
        {"ghast_pos", vec3_json(f.ghast_pos)},
        {"coaster_t", f.coaster_t},
        {"parkour", flags},
        {"parkour_won", f.parkour_won},
        {"lava", {{"active", f.lava_active}, {"phase", f.lava_phase}, {"timer", f.lava_timer}}}};
}

}  // namespace

// Every creature and effect of the realm, in the entity manager's order.
json entities_json(const EntityMgr& e) {
    json list = json::array();
    for (const EntityView& v : e.describe()) {
        // A negative hp is written as null; 0 stays 0, so the two can be told apart.
        list.push_back({{"kind", v.kind},
                        {"pos", vec3_json(v.pos)},
                        {"yaw", v.yaw},
                        {"hp", v.hp < 0 ? json() : json(v.hp)},
                        {"state", v.state}});
    }
    return list;
}

json player_model_json(const PlayerBody& body) {
    return {{"skin", body.skin()},
            {"crown", body.has_crown()},
            {"cape", body.has_cape()},
            {"visible", body.visible()}};
}

namespace {

// How many cells each realm's edit log holds, by realm id: what a save would write.
json logged_edits_json(const Main& m) {
    json out = json::object();
    // Realms with no edits are listed too, with 0, so the keys are the same from dump to dump. The
    // id is copied into a std::string to serve as the key.
    for (const RealmName& r : REALM_NAMES) out[std::string(r.id)] = m.grid(r.realm).edits.size();
    return out;
}

// The ancient city's alarm and its warden; both rest outside the city.
json alarm_json(const Main& m) {
    const AncientCityMgr& a = m.ancient_city;
    return {{"level", a.warning_level},
            {"shrieks", a.shriek_count},
            {"darkness", a.darkness_pulse},
            {"swift_sneak", m.progress.ancient_swift_sneak},
            {"echo_shards", m.progress.ancient_echo_shards},
            {"warden_defeated", m.progress.ancient_warden_defeated}};
}

json warden_json(const Warden& w) {
    // The order decides: without a model the state is none whatever the flags say, and lured
    // counts only while the warden is active. hp, pos and target are written in all four states.
    const char* state = !w.has_model() ? "none"
                        : !w.active    ? "hidden"
                        : w.lured      ? "lured"
                                       : "hunting";
    return {
        {"state", state}, {"hp", w.hp}, {"pos", vec3_json(w.pos)}, {"target", vec3_json(w.target)}};
}

// How far this summoning has come: the sand, the temple risen, its door sealed behind the
// player, the door opened again by the rune switch.
const char* temple_stage(const Temple24& t) {
    if (!t.summoned) return "sand";
    // Sealed is tested before the switch, so a sealed door reads as sealed even with the switch
    // flag set; unsealed needs that flag set and the door not sealed.
    if (t.door_sealed) return "sealed";
    return t.door_opened_by_switch ? "unsealed" : "risen";
}

const char* temple_trap(const Temple24& t) {
    // An armed charge outranks the other two flags, and exploded outranks defused; ready means
    // none of the three is set.
    if (t.tnt_armed) return "armed";
    if (t.exploded) return "exploded";
    return t.defused ? "defused" : "ready";
}

json temple_json(const Temple24& t) {
    return {{"summoned", t.summoned},
            {"stage", temple_stage(t)},
            {"chests", t.chests_opened},
            {"chamber", t.player_in_chamber},
            {"in_temple", t.player_in_temple},
            {"in_desert", t.player_in_desert},
            {"trap", temple_trap(t)},
            {"fuse", t.tnt_fuse},
            {"discs", {{"11", t.disc11_played}, {"13", t.disc13_played}}},
            {"golden_sword", t.golden_sword_unlocked},
            {"badge", t.badge_earned}};
}

// The overworld's two bosses; none elsewhere.
json bosses_json(const Bosses& b) {
    json out = json::array();
    // The node tells whether the boss exists: a null one leaves it out, so the array has zero, one
    // or two entries, the guardian first.
    if (b.guardian.node)
        out.push_back({{"kind", "guardian"},
                       {"hp", b.guardian.hp},
                       {"state", Bosses::state_name(b.guardian.state)}});
    if (b.him.node)
        out.push_back(
            {{"kind", "him"}, {"hp", b.him.hp}, {"state", Bosses::state_name(b.him.state)}});
    return out;
}

// "flying" while the fight is on, "dead" once it is won (in every realm, for good), else
// "absent": the end not entered yet.
json dragon_json(const Main& m) {
    const EnderDragon& d = m.entities->dragon;
    // A running fight is tested first, so flying wins even if end_dragon_defeated is set. hp,
    // angle and pos are written in all three states, so read them together with state.
    const char* state = d.active ? "flying" : m.end_dragon_defeated ? "dead" : "absent";
    return {{"state", state},
            {"hp", d.hp},
            {"angle", d.angle},
            {"pos", vec3_json(d.pos)},
            {"crystals", d.alive_crystals()},
            {"elytra", m.elytra_unlocked}};
}

}  // namespace

// Two calls with no frame between them differ: the first returns the logged events and sounds, the
// second has empty lists for them and dead as false.
json take_state_dump(Main& m) {
    json quick = json::array();
    for (int id : m.quick_slots) quick.push_back(id);
    // dead is read and reset in one step by std::exchange, so a death shows in one dump.
    // world_moves may be null, and last_export is then an empty string. nlohmann::json keeps an
    // object's keys sorted, so the order here does not affect the output; the values are still
    // evaluated from top to bottom.
    json d = {
        {"realm", std::string(realm_id(m.realm))},
        {"ppos", vec3_json(m.motion.state.feet)},
        {"pvel", vec3_json(m.motion.state.velocity)},
        {"pyaw", m.motion.state.yaw},
        {"ppitch", m.ppitch},
        {"respawn_pos", vec3_json(m.respawn_pos)},
        {"return_pos", vec3_json(m.travel.return_pos)},
        {"portal",
         {{"kind", m.travel.portal_kind},
          {"charge", m.travel.charge},
          {"cooldown", m.travel.cooldown}}},
        {"edits", logged_edits_json(m)},
        {"on_ground", m.motion.state.on_ground},
        {"camera", vec3_json(m.camera.pos)},  // where the view is drawn from
        {"flying", m.motion.state.flying},
        {"cam_mode", static_cast<int>(m.cam_mode)},
        {"in_water", m.motion.state.in_water},
        {"in_lava", m.motion.state.in_lava},
        {"current_hit", ray_hit_json(m.current_hit)},
        {"survival", m.survival},
        {"health", m.health},
        {"him_mode", m.him_mode},
        {"hurt_t", m.hud->hurt_alpha()},  // the red flash: 0.45 at a hurt, fading to 0
        {"dead", std::exchange(m.died_since_dump, false)},
        {"events_fired", game_events_json(m)},
        {"playing", m.playing},
        {"selected_item", m.selected_item},
        {"quick_slots", quick},
        {"world_time", m.world_time},
        {"time_auto", m.time_auto},
        {"is_night", m.is_night},
        {"action_label", m.action_label},
        {"status_line", m.status_line},
        {"events", events_json(*m.hud)},
        {"spoken", take(m.audio->speech_log)},
        {"sfx", take(m.audio->sfx_log)},
        {"vibrations", take(m.audio->buzz_log)},
        {"profiles", m.save_mgr.profiles},
        {"active_profile", m.save_mgr.active_profile},
        {"loading_child", m.loading_child()},
        {"last_export", m.world_moves ? m.world_moves->last_export() : ""},
        {"save_dirty", m.save_dirty},
        {"sky", sky_json(m.sky)},
        {"mining",
         {{"cell", {m.mining.pos.x, m.mining.pos.y, m.mining.pos.z}},
          {"elapsed", m.mining.elapsed},
          {"total", m.mining.total}}},
        {"stack_mode", m.stack_mode},
        {"stack_anchor", {m.stack_anchor.x, m.stack_anchor.y, m.stack_anchor.z}},
        {"screen", json::array({m.hud->screen_size().x, m.hud->screen_size().y})},
        {"ui_scale", m.hud->ui_scale()},  // window pixels per layout unit: touches are in pixels
        {"joy_vec", json::array({m.hud->joy_vec.x, m.hud->joy_vec.y})},
        {"look_delta", json::array({m.hud->look_delta.x, m.hud->look_delta.y})},
        {"modal", m.hud->is_modal_open()},
        {"panels", m.hud->visible_panels()},
        {"panel_texts", panel_texts_json(*m.hud)},
        {"hud", hud_json(*m.hud)},
        {"entities", entities_json(*m.entities)},
        {"particles", m.entities->particle_count()},
        {"lights", m.entities->light_count()},
        {"player_model", player_model_json(m.entities->player_body)},
        {"fun", fun_json(*m.fun_play)},
        {"cards", m.kid_eggs->cards_collected},
        {"eggs", m.progress.eggs},
        {"villains", m.progress.villains},
        {"trial_keys", m.trial_keys},
        {"sneaking", m.motion.state.sneaking},
        {"alarm", alarm_json(m)},
        {"warden", warden_json(m.entities->warden)},
        {"temple", temple_json(m.temple)},
        {"bosses", bosses_json(m.entities->bosses)},
        {"dragon", dragon_json(m)},
    };
    // update() overwrites keys that exist already: doors, torches, beds and chests land beside the
    // others, so no entry above may use one of these names.
    d.update(props_json(*m.world));
    return d;
}
