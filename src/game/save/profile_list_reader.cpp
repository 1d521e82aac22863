/*
 * Parser events drive a small state machine: _depth counts the open containers and _key holds the
 * last top-level key, and together they decide which values reach _out. Returning false stops the
 * parse.
 */
#include "game/save/profile_list_reader.h"

bool ProfileListReader::string(string_t& v) {
    // In {"profiles": ["a", ["b"]]} "a" arrives at depth 2 and is kept, while "b" at depth 3 is
    // passed over.
    if (_in_list() && _out.names.size() < MAX_NAMES) _out.names.push_back(std::move(v));
    if (_depth == 1 && _key == "active") _out.active = std::move(v);
    return true;
}

bool ProfileListReader::boolean(bool v) {
    if (_depth == 1 && _key == "as_listed") _out.as_listed = v;
    return true;
}

bool ProfileListReader::key(string_t& k) {
    if (_depth != 1) return true;
    _key = std::move(k);
    // A repeated key replaces what it said before.
    if (_key == "profiles") {
        _out.has_list = false;
        _out.names.clear();
    }
    if (_key == "active") _out.active.clear();
    if (_key == "as_listed") _out.as_listed = false;
    return true;
}

bool ProfileListReader::_open(bool array) {
    if (_depth >= MAX_DEPTH) return false;
    if (_depth == 0) _root_is_object = !array;
    if (_depth == 1 && _root_is_object && array && _key == "profiles") {
        _out.has_list = true;
        _list_open = true;
    }
    ++_depth;
    return true;
}

bool ProfileListReader::_close() {
    --_depth;
    if (_depth == 1) _list_open = false;
    return true;
}
