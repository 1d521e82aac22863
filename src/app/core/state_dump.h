#pragma once
#include <nlohmann/json.hpp>

class Main;

// The observable state of a running game as one JSON object: the player, the realm, the held
// item, health, time of day, the props of the current realm, what the HUD shows (texts, every
// shown button with its caption, colours and rectangle) and what happened since the previous
// call (HUD events, speech, sounds, vibrations). Those logs are taken, so each happening is in
// exactly one dump. The script runner adds the toasts it heard since its previous dump and
// prints it; other hosts return the same.
nlohmann::json take_state_dump(Main& main);
