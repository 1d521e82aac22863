#pragma once
// game/controller/: what the break button does where the player stands, as one ladder of rules.

#include <span>

#include "game/controller/main.h"

// One rule of the break button: `verb` is what the button says while the rule applies here
// (null when it does not), `tap` what a tap then does, and what the hold may still do after it.
// The first rule that applies gives both the label and the tap, so the button never says one
// thing and does another. The ladder keeps no state: it reads Main's targeting of the frame
// (the aimed cell, the tool targets, what is near) each time it is asked.
struct BreakRule {
    const char* name;  // what the rule is about, for a reader and for logs
    const char* (*verb)(const Main& game);
    Main::BreakHold (*tap)(Main& game);
};

// The ladder itself. Main's friend: its rules call the break action's private cases.
class BreakLadder {
  public:
    // Every rule, first to last; the last (digging) always applies.
    static std::span<const BreakRule> rules();

    struct Choice {
        const BreakRule* rule;
        const char* verb;
    };
    // The rule that applies where the player stands, with its verb.
    static Choice here(const Main& game);

    // Blocks that answer the break button with an interaction of their own, or with none, and
    // are never mined. The ancient city's entrance is one: a tap would take its one way in for
    // good.
    static bool is_never_mined(int id);
};
