#include "game/save/profile_names.h"

#include "engine/utf8.h"
#include "game/save/nfc.h"

namespace {

std::string trim_spaces(const std::string& s) {
    const char* space = " \t\r\n";
    auto begin = s.find_first_not_of(space);
    if (begin == std::string::npos) return "";
    auto end = s.find_last_not_of(space);
    return s.substr(begin, end - begin + 1);
}

// Control characters (C0, DEL, C1) and the bidi embeddings, overrides and isolates, which can
// make a name show as another or hide part of it.
bool is_hidden_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

ProfileNames::ProfileNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) add(name);
}

std::string ProfileNames::clean(const std::string& raw) {
    // Only the head of a name can stay, so only the head is looked at: enough code points for
    // every kept letter to bring a few marks.
    std::vector<char32_t> kept;
    for (char32_t c : utf8::decode(utf8::truncate(trim_spaces(raw), MAX_CODE_POINTS * 4)))
        if (!is_hidden_control(c)) kept.push_back(c);
    // Trimmed again after the cut: a name cut just after a space would otherwise lose that
    // space the next time it is read, and with it the way to its own save file.
    std::string composed = nfc::compose(utf8::encode(kept));
    return trim_spaces(utf8::truncate(trim_spaces(composed), MAX_CODE_POINTS));
}

std::string ProfileNames::clean_before_composing(const std::string& raw) {
    return trim_spaces(utf8::truncate(trim_spaces(raw), MAX_CODE_POINTS));
}

std::string ProfileNames::file_key(const std::string& name) {
    std::string key;
    for (char32_t cp : utf8::decode(name)) {
        bool keep = (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') ||
                    (cp >= U'a' && cp <= U'z') || (cp >= 0x4E00 && cp <= 0x9FFF);
        key += keep ? utf8::encode(cp) : "_";
    }
    return key.empty() ? "default" : key;
}

std::string ProfileNames::identity(const std::string& key) {
    std::string out = key;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

ProfileNames::Check ProfileNames::check(const std::string& raw) const {
    Check c;
    c.name = clean(raw);
    if (c.name.empty()) return c;
    if (contains(c.name)) {
        c.verdict = Verdict::LISTED;
        return c;
    }
    auto owner = _owners.find(identity(file_key(c.name)));
    if (owner != _owners.end()) {
        c.verdict = Verdict::CLASH;
        c.clash = owner->second;
        return c;
    }
    c.verdict = Verdict::NEW;
    return c;
}

void ProfileNames::add(const std::string& name) {
    _ordered.push_back(name);
    _names.insert(name);
    _owners.emplace(identity(file_key(name)), name);
}

void ProfileNames::add_front(const std::string& name) {
    _ordered.insert(_ordered.begin(), name);
    _names.insert(name);
    _owners.emplace(identity(file_key(name)), name);
}
