/*
 * Keeps one byte per cell for the id and one bit that says whether that byte counts. Clearing
 * drops only the bits, so stale ids stay behind; walks and comparisons therefore go by the bits
 * and read ids of used cells alone.
 */
#include "game/world/edit_log.h"

#include <algorithm>
#include <bit>

EditLog::EditLog(std::initializer_list<std::pair<int, int>> entries) : EditLog() {
    for (auto [cell, id] : entries) set(cell, id);
}

std::uint8_t& EditLog::operator[](int cell) {
    auto c = static_cast<std::size_t>(cell);
    std::uint64_t bit = std::uint64_t{1} << (c % 64);
    if (!(_used[c / 64] & bit)) {
        _used[c / 64] |= bit;
        // The byte may still hold an id from before a clear(), so a new entry starts at zero.
        _ids[c] = 0;
        ++_count;
    }
    return _ids[c];
}

void EditLog::clear() {
    std::fill(_used.begin(), _used.end(), 0);
    _count = 0;
}

int EditLog::_next_in_use(int cell) const {
    if (cell >= CELLS) return CELLS;
    auto word = static_cast<std::size_t>(cell) / 64;
    // Drops the bits below `cell`: for 70, word 1 loses bits 0 to 5.
    std::uint64_t bits = _used[word] & (~std::uint64_t{0} << (cell % 64));
    while (!bits) {
        if (++word == _used.size()) return CELLS;
        bits = _used[word];
    }
    return static_cast<int>(word * 64) + std::countr_zero(bits);
}

EditLog::Iterator& EditLog::Iterator::operator++() {
    _cell = _log->_next_in_use(_cell + 1);
    return *this;
}

bool EditLog::operator==(const EditLog& o) const {
    if (_count != o._count || _used != o._used) return false;
    for (auto [cell, id] : *this)
        if (o.at(cell) != id) return false;
    return true;
}
