#pragma once
#include <string>
#include <string_view>

// Unicode's composed form (NFC) for the letters names are written with: Latin letters with
// their accents and marks (U+00C0–U+024F, U+1E00–U+1EFF, pinyin's tone marks among them). An
// "e" followed by a combining acute becomes "é", whatever order stacked marks came in, so two
// names that look the same are the same name. Other text passes unchanged.
namespace nfc {

std::string compose(std::string_view utf8_text);

}  // namespace nfc
