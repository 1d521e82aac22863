#include "game/controller/saved_progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/json_read.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/save/save_mgr.h"

using json = nlohmann::json;

namespace {

constexpr int MOST_COUNTED = 1000000;  // keys and shards: more than any child collects

bool flag(const json& value, const json& fresh) {
    return value.is_boolean() ? value.get<bool>() : fresh.get<bool>();
}

std::string text(const json& value, const json& fresh) {
    return value.is_string() ? value.get<std::string>() : fresh.get<std::string>();
}

// A name from one of the game's own lists (a skin, a pet): a hand-edited file cannot name another.
std::string known(const json& value, const json& fresh, bool (*is_known)(const std::string&)) {
    std::string name = text(value, fresh);
    return is_known(name) ? name : fresh.get<std::string>();
}

int count(const json& value, const json& fresh) {
    return json_read::whole_in_range(value, 0, MOST_COUNTED, fresh.get<int>());
}

// A list of flags: an entry that is no flag counts as false, a missing one too.
template <std::size_t N>
void read_flags(const json& value, std::array<bool, N>& out) {
    out.fill(false);
    if (!value.is_array()) return;
    for (std::size_t i = 0; i < N && i < value.size(); ++i)
        out[i] = value[i].is_boolean() && value[i].get<bool>();
}

json no_flags(std::size_t n) {
    return json(std::vector<bool>(n, false));
}

// A villain's shoos as saved: a number past either end of 0..3 is held to it, so a hand-edited
// 5 still reads as a friend; anything that is no number counts as none.
int saved_shoos(const json& value) {
    double n = json_read::number(value, 0.0);
    return static_cast<int>(std::clamp(std::floor(n), 0.0, 3.0));
}

bool is_second_profile(const std::string& profile) {
    return profile == SaveMgr::SECOND_PROFILE;
}

// A row of a flag at `PLACE`, a field of the game or of one of its managers
// (`temple.badge_earned`, `audio->sound_enabled`).
#define FLAG_ROW(KEY, FRESH, PLACE)                                                     \
    SavedField {                                                                        \
        KEY, [](const std::string&) { return json(FRESH); },                            \
            [](const Main& g) { return json(g.PLACE); },                                \
            [](Main& g, const json& v, const json& fresh) { g.PLACE = flag(v, fresh); } \
    }

const SavedField FIELDS[] = {
    // The player and the child's choices.
    {"skin", [](const std::string& p) { return json(is_second_profile(p) ? "girl" : "boy"); },
     [](const Main& g) { return json(g.skin_id); },
     [](Main& g, const json& v, const json& fresh) {
         g.skin_id = known(v, fresh, SaveMgr::is_skin);
     }},
    {"pet_type", [](const std::string& p) { return json(is_second_profile(p) ? "rabbit" : "dog"); },
     [](const Main& g) { return json(g.pet_type); },
     [](Main& g, const json& v, const json& fresh) {
         g.pet_type = known(v, fresh, SaveMgr::is_pet);
     }},
    FLAG_ROW("pet_visible", true, pet_visible),
    FLAG_ROW("survival", false, survival),
    FLAG_ROW("sound", true, audio->sound_enabled),
    FLAG_ROW("music", true, audio->music_enabled),
    FLAG_ROW("voice", true, audio->voice_enabled),

    // The overworld's finds.
    {"eggs", [](const std::string&) { return no_flags(6); },
     [](const Main& g) { return json(g.progress.eggs); },
     [](Main& g, const json& v, const json&) { read_flags(v, g.progress.eggs); }},
    {"cards", [](const std::string&) { return no_flags(KidEasterEggs::CARD_COUNT); },
     [](const Main& g) { return json(g.kid_eggs->cards_collected); },
     [](Main& g, const json& v, const json&) { read_flags(v, g.kid_eggs->cards_collected); }},
    {"villains", [](const std::string&) { return json(std::vector<int>(3, 0)); },
     [](const Main& g) { return json(g.progress.villains); },
     [](Main& g, const json& v, const json&) {
         g.progress.villains.fill(0);
         if (!v.is_array()) return;
         for (std::size_t i = 0; i < g.progress.villains.size() && i < v.size(); ++i)
             g.progress.villains[i] = saved_shoos(v[i]);
     }},
    {"ghast_stage", [](const std::string&) { return json(0); },
     [](const Main& g) { return json(g.fun_play->ghast_stage); },
     [](Main& g, const json& v, const json& fresh) {
         // A stage beyond the last is the grown ghast, not a dried-up one again.
         double stage = json_read::number(v, fresh.get<double>());
         g.fun_play->ghast_stage = static_cast<int>(
             std::floor(std::clamp(stage, 0.0, static_cast<double>(FunPlayMgr::MAX_GHAST_STAGE))));
     }},
    {"trial_keys", [](const std::string&) { return json(0); },
     [](const Main& g) { return json(g.trial_keys); },
     [](Main& g, const json& v, const json& fresh) { g.trial_keys = count(v, fresh); }},
    FLAG_ROW("dragon_hatched", false, progress.dragon_hatched),

    // The temple's treasures (the temple itself is sand again after every load).
    {"temple_chests", [](const std::string&) { return no_flags(4); },
     [](const Main& g) { return json(g.temple.chests_opened); },
     [](Main& g, const json& v, const json&) { read_flags(v, g.temple.chests_opened); }},
    FLAG_ROW("golden_sword_unlocked", false, temple.golden_sword_unlocked),
    FLAG_ROW("badge_earned", false, temple.badge_earned),

    // The ancient city and the end.
    {"ancient_chests", [](const std::string&) { return json::array(); },
     [](const Main& g) {
         json chests = json::array();
         for (const ChestRecord& c : g.grid(Realm::ANCIENT).chests) chests.push_back(c.opened);
         return chests;
     },
     [](Main& g, const json& v, const json&) {
         // In the city's generation order; the load hands them to its chests.
         g.progress.ancient_chests.clear();
         if (!v.is_array()) return;
         for (const json& c : v)
             g.progress.ancient_chests.push_back(c.is_boolean() && c.get<bool>());
     }},
    FLAG_ROW("ancient_swift_sneak", false, progress.ancient_swift_sneak),
    FLAG_ROW("ancient_warden_defeated", false, progress.ancient_warden_defeated),
    {"ancient_echo_shards", [](const std::string&) { return json(0); },
     [](const Main& g) { return json(g.progress.ancient_echo_shards); },
     [](Main& g, const json& v, const json& fresh) {
         g.progress.ancient_echo_shards = count(v, fresh);
     }},
    FLAG_ROW(saved_progress::PORTAL_LIT_KEY, false, progress.ancient_portal_lit),
    FLAG_ROW(saved_progress::DRAGON_DEFEATED_KEY, false, end_dragon_defeated),
    FLAG_ROW("elytra_unlocked", false, elytra_unlocked),
};

#undef FLAG_ROW

}  // namespace

namespace saved_progress {

std::span<const SavedField> fields() {
    return FIELDS;
}

json fresh_record(const std::string& profile) {
    json record = json::object();
    for (const SavedField& f : FIELDS) record[f.key] = f.fresh(profile);
    return record;
}

json collect(const Main& game) {
    json record = json::object();
    for (const SavedField& f : FIELDS) record[f.key] = f.write(game);
    return record;
}

bool saved_flag(const json& record, std::string_view key) {
    for (const SavedField& f : FIELDS) {
        if (key != f.key) continue;
        json fresh = f.fresh("");
        auto it = record.find(f.key);  // none in a record that is no object
        return flag(it != record.end() ? *it : fresh, fresh);
    }
    return false;
}

void take(Main& game, const json& record, const std::string& profile) {
    for (const SavedField& f : FIELDS) {
        json fresh = f.fresh(profile);
        auto it = record.find(f.key);  // none in a record that is no object
        f.read(game, it != record.end() ? *it : fresh, fresh);
    }
}

}  // namespace saved_progress
