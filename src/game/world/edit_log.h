#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// One realm's edit log: cell index → the id last written there by a recording set_block. Flat:
// one byte per cell and one bit per cell in use, so writing an entry, clearing the log and a
// walk in cell order (what a save writes) cost no allocation, however many edits a child made.
class EditLog {
  public:
    static constexpr int CELLS = 128 * 48 * 128;

    EditLog() : _ids(CELLS, 0), _used(CELLS / 64, 0) {}
    EditLog(std::initializer_list<std::pair<int, int>> entries);

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    std::size_t count(int cell) const { return in_use(cell) ? 1 : 0; }
    // The id logged for `cell`, which must be in use.
    int at(int cell) const { return _ids[static_cast<std::size_t>(cell)]; }
    // The entry of `cell`, entered (as air) if it was not in use, as a map's [] does.
    std::uint8_t& operator[](int cell);
    void set(int cell, int id) { (*this)[cell] = static_cast<std::uint8_t>(id); }
    void clear();

    // Entries in cell order, as (cell, id).
    class Iterator {
      public:
        std::pair<int, int> operator*() const {
            return {_cell, _log->_ids[static_cast<std::size_t>(_cell)]};
        }
        Iterator& operator++();
        bool operator==(const Iterator& o) const { return _cell == o._cell; }
        bool operator!=(const Iterator& o) const { return _cell != o._cell; }

      private:
        friend class EditLog;
        Iterator(const EditLog* log, int cell) : _log(log), _cell(cell) {}
        const EditLog* _log;
        int _cell;
    };
    Iterator begin() const { return Iterator(this, _next_in_use(0)); }
    Iterator end() const { return Iterator(this, CELLS); }

    bool operator==(const EditLog& o) const;

  private:
    bool in_use(int cell) const {
        return cell >= 0 && cell < CELLS &&
               (_used[static_cast<std::size_t>(cell) / 64] >> (cell % 64) & 1);
    }
    // The first cell in use at or after `cell`, or CELLS.
    int _next_in_use(int cell) const;

    std::vector<std::uint8_t> _ids;
    std::vector<std::uint64_t> _used;
    std::size_t _count = 0;
};
