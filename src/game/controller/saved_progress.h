#pragma once
// game/controller/: the table of what a child's save keeps of the running game besides the
// world's edits (the edit logs, torches, doors and beds are the save manager's own).

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class Main;

// One saved key: the value a fresh profile starts with, how the running game writes it, and how
// a value from a file is read back in. `read` gets the file's value, or the fresh one when the
// file lacks the key; it holds a number to its range and takes a value of the wrong type as the
// fresh one, so a hand-edited or damaged file never reaches the game unchecked.
struct SavedField {
    const char* key;
    nlohmann::json (*fresh)(const std::string& profile);
    nlohmann::json (*write)(const Main& game);
    void (*read)(Main& game, const nlohmann::json& value, const nlohmann::json& fresh);
};

// Every saved key in one table, read by the fresh record, the collector and the loader alike,
// so a key cannot be written without being read back or read without a default. The values
// themselves live in Main and its managers for as long as the profile is loaded; the table
// holds none.
namespace saved_progress {

std::span<const SavedField> fields();
// Every key with the value a fresh profile of that name starts with (朵朵 starts a girl with a
// rabbit, everyone else a boy with a dog).
nlohmann::json fresh_record(const std::string& profile);
// Every key out of the running game, to be saved.
nlohmann::json collect(const Main& game);
// Every key from a loaded record into the running game.
void take(Main& game, const nlohmann::json& record, const std::string& profile);

// The flags that shape a realm as it is built (a lit monument portal stands, a beaten dragon's
// fountain is open), and one of them read from a record as `take` reads it, for a load that
// builds the realms before it takes the record.
inline constexpr const char* PORTAL_LIT_KEY = "ancient_portal_lit";
inline constexpr const char* DRAGON_DEFEATED_KEY = "end_dragon_defeated";
bool saved_flag(const nlohmann::json& record, std::string_view key);

}  // namespace saved_progress
