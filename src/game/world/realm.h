#pragma once
#include <array>
#include <optional>
#include <string_view>

class WorldData;

// The six realms. Each is a grid of its own, owned by the controller; exactly one is current.
enum class Realm { OVERWORLD, NETHER, AETHER, ANCIENT, END, SHANHAI };

// One realm's names: the id that scripts, the HUD's realm selector and the dump use, the key
// its edit log is saved under, and the first words of the HUD's status line there.
struct RealmName {
    Realm realm;
    std::string_view id;
    std::string_view edits_key;
    std::string_view status_prefix;
};

inline constexpr int REALM_COUNT = 6;

// In Realm order, so REALM_NAMES[realm_index(r)].realm == r.
inline constexpr std::array<RealmName, REALM_COUNT> REALM_NAMES = {{
    {Realm::OVERWORLD, "overworld", "edits", ""},
    {Realm::NETHER, "nether", "nether_edits", "🔥 下界 · "},
    {Realm::AETHER, "aether", "aether_edits", "☁️ 天境 · "},
    {Realm::ANCIENT, "ancient", "ancient_edits", "🏛️ 远古城市 · "},
    {Realm::END, "end", "end_edits", "🐉 末地 · "},
    {Realm::SHANHAI, "shanhai", "shanhai_edits", "⛰️ 山界·山海大陆 · "},
}};

constexpr int realm_index(Realm r) {
    return static_cast<int>(r);
}

constexpr std::string_view realm_id(Realm r) {
    return REALM_NAMES[realm_index(r)].id;
}

// The realm an id names, or nothing for an id no realm has.
constexpr std::optional<Realm> realm_from_id(std::string_view id) {
    for (const RealmName& n : REALM_NAMES)
        if (n.id == id) return n.realm;
    return std::nullopt;
}

// Builds realm `r` from scratch into `w`, emptying it first: grid, edit log and records.
void generate_realm(WorldData& w, Realm r, int seed);
