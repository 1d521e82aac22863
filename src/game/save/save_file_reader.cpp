#include "game/save/save_file_reader.h"

using json = nlohmann::json;

bool SaveFileReader::null() {
    return _value(json());
}
bool SaveFileReader::boolean(bool v) {
    return _value(json(v));
}
bool SaveFileReader::number_integer(number_integer_t v) {
    return _value(json(v));
}
bool SaveFileReader::number_unsigned(number_unsigned_t v) {
    return _value(json(v));
}
bool SaveFileReader::number_float(number_float_t v, const string_t&) {
    return _value(json(v));
}
bool SaveFileReader::string(string_t& v) {
    return _value(json(std::move(v)));
}
bool SaveFileReader::binary(binary_t&) {
    return false;
}  // JSON text has none

bool SaveFileReader::key(string_t& k) {
    _key = std::move(k);
    return true;
}

bool SaveFileReader::start_object(std::size_t) {
    return _open(json::value_t::object);
}
bool SaveFileReader::start_array(std::size_t) {
    return _open(json::value_t::array);
}
bool SaveFileReader::end_object() {
    return _close();
}
bool SaveFileReader::end_array() {
    return _close();
}

bool SaveFileReader::parse_error(std::size_t, const std::string&,
                                 const nlohmann::detail::exception&) {
    return false;
}

int SaveFileReader::_log_slot(const std::string& key) {
    if (key == "edits") return 0;
    for (std::size_t i = 0; i < SaveMgr::REALM_EDIT_KEYS.size(); ++i)
        if (key == SaveMgr::REALM_EDIT_KEYS[i]) return static_cast<int>(i) + 1;
    return -1;
}

bool SaveFileReader::_value(json v) {
    if (_skipped > 0) return true;
    if (_log >= 0) {
        std::pair<int, int> edit;
        if (WorldData::read_saved_edit(_key, v, edit)) _out.edits[_log].push_back(edit);
        return true;
    }
    if (!_no_room()) _place(std::move(v));
    return true;
}

bool SaveFileReader::_no_room() const {
    if (_values >= MAX_VALUES) return true;
    return !_stack.empty() && _stack.back()->is_array() &&
           _stack.back()->size() >= MAX_LIST_ENTRIES;
}

bool SaveFileReader::_open(json::value_t kind) {
    if (_depth() >= MAX_DEPTH) return false;
    bool is_log = _skipped == 0 && _log < 0 && _stack.size() == 1 && _stack.back()->is_object() &&
                  kind == json::value_t::object && _log_slot(_key) >= 0;
    // Something nested inside an edit log is no edit; a container without room is dropped whole
    // (an edit log takes no room: its entries never enter the document).
    if (_skipped > 0 || _log >= 0 || (!is_log && _no_room())) {
        ++_skipped;
        return true;
    }
    json* placed = _place(json(kind));
    if (is_log) {
        _log = _log_slot(_key);
        _out.edits[_log].clear();
        return true;
    }
    _stack.push_back(placed);
    return true;
}

bool SaveFileReader::_close() {
    if (_skipped > 0) {
        --_skipped;
    } else if (_log >= 0) {
        _log = -1;
    } else {
        _stack.pop_back();
    }
    return true;
}

json* SaveFileReader::_place(json v) {
    ++_values;
    if (_stack.empty()) {
        _out.record = std::move(v);
        return &_out.record;
    }
    json& parent = *_stack.back();
    if (parent.is_array()) {
        parent.push_back(std::move(v));
        return &parent.back();
    }
    json& slot = parent[_key];
    slot = std::move(v);
    return &slot;
}
