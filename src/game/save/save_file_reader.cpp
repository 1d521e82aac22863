#include "game/save/save_file_reader.h"

using json = nlohmann::json;

namespace {

// ---- The compact edit logs ----------------------------------------------------------------

// An edit log found whole at the top level: where its object stands in the text, and its
// entries as the reader's rule takes them.
struct CompactLog {
    int slot = -1;
    std::size_t begin = 0, end = 0;
    SavedEdits edits;
};

bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a text the way it is laid out, position `at`; every step false on anything unexpected.
class CompactScan {
  public:
    explicit CompactScan(const std::string& text) : _text(text) {}

    // The top-level object's compact edit logs; false when the text is not a single object, an
    // edit log is not compact, or one is given twice.
    bool find_logs(std::vector<CompactLog>& logs) {
        std::array<bool, 6> seen{};
        _spaces();
        if (!_take('{')) return false;
        _spaces();
        if (_take('}')) return _at_end();
        for (;;) {
            std::string_view key;
            if (!_plain_key(key)) return false;
            _spaces();
            if (!_take(':')) return false;
            _spaces();
            int slot = SaveFileReader::log_slot(key);
            if (slot >= 0 && _peek('{')) {
                if (seen[static_cast<std::size_t>(slot)]) return false;
                seen[static_cast<std::size_t>(slot)] = true;
                CompactLog log;
                log.slot = slot;
                log.begin = _at;
                if (!_log_entries(log.edits)) return false;
                log.end = _at;
                logs.push_back(std::move(log));
            } else if (!_skip_value()) {
                return false;
            }
            _spaces();
            if (_take(',')) {
                _spaces();
                continue;
            }
            if (_take('}')) return _at_end();
            return false;
        }
    }

  private:
    bool _peek(char c) const { return _at < _text.size() && _text[_at] == c; }
    bool _take(char c) {
        if (!_peek(c)) return false;
        ++_at;
        return true;
    }
    void _spaces() {
        while (_at < _text.size() && is_space(_text[_at])) ++_at;
    }
    bool _at_end() {
        _spaces();
        return _at == _text.size();
    }
    // A key without escapes (every key the game writes).
    bool _plain_key(std::string_view& key) {
        if (!_take('"')) return false;
        std::size_t begin = _at;
        while (_at < _text.size() && _text[_at] != '"' && _text[_at] != '\\') ++_at;
        if (!_peek('"')) return false;
        key = std::string_view(_text).substr(begin, _at - begin);
        ++_at;
        return true;
    }
    bool _skip_string() {
        ++_at;  // the opening quote
        while (_at < _text.size() && _text[_at] != '"') _at += _text[_at] == '\\' ? 2 : 1;
        return _take('"');
    }
    // Any other value, passed over by its quotes and brackets; the reader checks it afterwards.
    bool _skip_value() {
        if (_peek('"')) return _skip_string();
        if (_peek('{') || _peek('[')) {
            int depth = 0;
            while (_at < _text.size()) {
                char c = _text[_at];
                if (c == '"') {
                    if (!_skip_string()) return false;
                    continue;
                }
                ++_at;
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return true;
            }
            return false;
        }
        std::size_t begin = _at;
        while (_at < _text.size() && !is_space(_text[_at]) && _text[_at] != ',' &&
               _text[_at] != '}' && _text[_at] != ']')
            ++_at;
        return _at > begin;
    }
    // {"digits":digits,...}: a whole number of at most three digits, without a leading zero, and
    // nothing between the tokens.
    bool _log_entries(SavedEdits& edits) {
        ++_at;  // the opening brace
        if (_take('}')) return true;
        std::pair<int, int> edit;
        for (;;) {
            if (!_take('"')) return false;
            std::size_t begin = _at;
            while (_at < _text.size() && is_digit(_text[_at])) ++_at;
            std::string_view cell = std::string_view(_text).substr(begin, _at - begin);
            if (cell.empty() || !_take('"') || !_take(':')) return false;
            std::size_t digits = 0;
            unsigned id = 0;
            while (_at < _text.size() && is_digit(_text[_at]) && digits < 4) {
                id = id * 10 + static_cast<unsigned>(_text[_at++] - '0');
                ++digits;
            }
            if (digits == 0 || digits > 3 || (digits > 1 && _text[_at - digits] == '0'))
                return false;
            if (WorldData::read_saved_edit(cell, json(id), edit)) edits.push_back(edit);
            if (_take(',')) continue;
            return _take('}');
        }
    }

    const std::string& _text;
    std::size_t _at = 0;
};

}  // namespace

bool SaveFileReader::read(const std::string& text, SaveMgr::LoadedProfile& out) {
    std::vector<CompactLog> logs;
    if (!CompactScan(text).find_logs(logs) || logs.empty()) return read_streaming(text, out);
    // The same text with each compact log emptied: the reader meets every key where it stands.
    std::string rest;
    std::size_t from = 0;
    for (const CompactLog& log : logs) {
        rest.append(text, from, log.begin - from);
        rest += "{}";
        from = log.end;
    }
    rest.append(text, from, std::string::npos);
    if (!read_streaming(rest, out)) return false;
    for (CompactLog& log : logs)
        out.edits[static_cast<std::size_t>(log.slot)] = std::move(log.edits);
    return true;
}

bool SaveFileReader::read_streaming(const std::string& text, SaveMgr::LoadedProfile& out) {
    out = SaveMgr::LoadedProfile{};
    SaveFileReader reader(out);
    bool ok = json::sax_parse(text, &reader) && out.record.is_object();
    if (!ok) out = SaveMgr::LoadedProfile{};
    return ok;
}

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

int SaveFileReader::log_slot(std::string_view key) {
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
                  kind == json::value_t::object && log_slot(_key) >= 0;
    // Something nested inside an edit log is no edit; a container without room is dropped whole
    // (an edit log takes no room: its entries never enter the document).
    if (_skipped > 0 || _log >= 0 || (!is_log && _no_room())) {
        ++_skipped;
        return true;
    }
    json* placed = _place(json(kind));
    if (is_log) {
        _log = log_slot(_key);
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
