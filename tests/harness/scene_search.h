#pragma once
// Finding what the game put into its scene tree, for tests that check what a child would see.
#include <string>

#include "engine/node.h"

// The first node named `name` under `node` (itself included), depth first; null when none is.
inline const Node* find_named(const Node& node, const std::string& name) {
    if (node.name == name) return &node;
    for (const auto& child : node.children())
        if (const Node* found = find_named(*child, name)) return found;
    return nullptr;
}
