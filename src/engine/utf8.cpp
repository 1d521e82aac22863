/*
 * Converts between UTF-8 bytes and code points, with U+FFFD standing in for whatever is invalid in
 * either direction. Decoding always advances by at least one byte, so it ends on any input. Length
 * and truncation go through a full decode and therefore count code points, not bytes.
 */
#include "engine/utf8.h"

namespace utf8 {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at `i`; returns its byte length (at least 1).
std::size_t decode_one(std::string_view text, std::size_t i, char32_t& out) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t len = 0;
    // `min` is the smallest value that needs this length; it rejects overlong forms such as C0 AF,
    // which would give 0x2F.
    char32_t cp = 0, min = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        out = REPLACEMENT;
        return 1;
    }
    if (i + len > text.size()) {
        out = REPLACEMENT;
        // Only the lead byte is consumed, so the bytes after it are looked at afresh: a cut-off E4
        // BD gives two replacements.
        return 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            out = REPLACEMENT;
            return 1;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    bool valid = cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out = valid ? cp : REPLACEMENT;
    return valid ? len : 1;
}

}  // namespace

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        i += decode_one(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    // Surrogates and values past the Unicode range have no UTF-8 form; the replacement then takes
    // the three-byte branch.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+4F60 splits into 4, 0x3D and 0x20, giving E4 BD A0.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string encode(const std::vector<char32_t>& code_points) {
    std::string out;
    for (char32_t cp : code_points) out += encode(cp);
    return out;
}

std::size_t length(std::string_view text) {
    return decode(text).size();
}

std::string truncate(std::string_view text, std::size_t max_code_points) {
    std::vector<char32_t> cps = decode(text);
    if (cps.size() > max_code_points) cps.resize(max_code_points);
    // Re-encoding turns broken bytes into U+FFFD, so the result may differ from the input's bytes
    // even when nothing was cut.
    return encode(cps);
}

}  // namespace utf8
