#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/save/save_mgr.h"

// Reads a save file in one pass: the record is built as a document, except the top-level edit
// logs, whose entries are checked and collected as they stream past (a busy profile has tens of
// thousands). Nesting deeper than MAX_DEPTH stops the parse. The document stays small whatever
// the file holds: a list keeps its first MAX_LIST_ENTRIES entries (no record list of a realm
// holds more) and the whole document its first MAX_VALUES values; the rest is dropped unread.
class SaveFileReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::size_t MAX_LIST_ENTRIES = WorldData::MAX_RECORDS;
    static constexpr std::size_t MAX_VALUES = 1u << 17;  // three full record lists and the rest

    explicit SaveFileReader(SaveMgr::LoadedProfile& out) : _out(out) {}

    // A whole save's text into `out`; false when it holds no readable object. The edit logs as
    // the game writes them (a top-level {"cell":id,...} without spaces) are taken in one tight
    // pass and stand as empty logs in what the reader below then reads: a million entries go
    // several times faster than token by token. A text laid out any other way is read token by
    // token whole (`read_streaming`); the result is the same either way.
    static bool read(const std::string& text, SaveMgr::LoadedProfile& out);
    static bool read_streaming(const std::string& text, SaveMgr::LoadedProfile& out);
    // Which edit log a top-level key names: 0 the overworld, 1–5 the realms, −1 none.
    static int log_slot(std::string_view key);

    bool null() override;
    bool boolean(bool v) override;
    bool number_integer(number_integer_t v) override;
    bool number_unsigned(number_unsigned_t v) override;
    bool number_float(number_float_t v, const string_t& text) override;
    bool string(string_t& v) override;
    bool binary(binary_t& v) override;
    bool key(string_t& k) override;
    bool start_object(std::size_t elements) override;
    bool start_array(std::size_t elements) override;
    bool end_object() override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override;

  private:
    int _depth() const { return static_cast<int>(_stack.size()) + _skipped; }

    bool _value(nlohmann::json v);
    // True when the next value has no room: its list is full or the document is.
    bool _no_room() const;
    // Opens a container of `kind`; one that is dropped is never made, so a file of nothing but
    // dropped lists costs only its reading.
    bool _open(nlohmann::json::value_t kind);
    bool _close();
    nlohmann::json* _place(nlohmann::json v);

    SaveMgr::LoadedProfile& _out;
    std::vector<nlohmann::json*> _stack;
    std::string _key;
    int _log = -1;     // the edit log being read, or −1
    int _skipped = 0;  // containers open inside an edit log or dropped for want of room
    std::size_t _values = 0;
};
