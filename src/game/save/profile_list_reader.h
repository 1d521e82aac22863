#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the profile list file in one pass without building a document: the "profiles" list's
// texts (its first MAX_NAMES; the rest are dropped unread, so no list can slow a start) and the
// "active" text, and whether the list says it is kept as listed ("as_listed": true). Anything else
// in the file is passed over. Nesting deeper than MAX_DEPTH stops the parse. As in a document, a
// key given twice counts the last time.
class ProfileListReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::size_t MAX_NAMES = 256;
    // The game's own list of MAX_NAMES names is a few kilobytes; a bigger file is none of its.
    static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;

    struct Result {
        bool has_list = false;  // the file is an object whose "profiles" is a list
        std::vector<std::string> names;
        std::string active;
        bool as_listed = false;
    };

    explicit ProfileListReader(Result& out) : _out(out) {}

    bool null() override { return true; }
    bool boolean(bool v) override;
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& v) override;
    bool binary(binary_t&) override { return false; }  // JSON text has none
    bool key(string_t& k) override;
    bool start_object(std::size_t) override { return _open(false); }
    bool start_array(std::size_t) override { return _open(true); }
    bool end_object() override { return _close(); }
    bool end_array() override { return _close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool _in_list() const { return _list_open && _depth == 2; }
    bool _open(bool array);
    bool _close();

    Result& _out;
    int _depth = 0;
    bool _root_is_object = false;
    bool _list_open = false;  // inside the top-level "profiles" list
    std::string _key;         // the last key at the top level
};
