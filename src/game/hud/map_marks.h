#pragma once
// The landmarks marked on the map, one row each: where, in which colour and with which shape.
// The map paints them and its legend shows the same marks, so a child matches one to the other by
// shape as well as by colour.

#include <cstdint>

#include "engine/color.h"
#include "engine/image.h"

enum class MarkShape : std::uint8_t { Dot, House, Square, Plus, Diamond, Triangle, Star, Ring };

struct MapMark {
    const char* label;  // as the legend names it
    int x, z;           // the cell it stands on
    std::uint32_t rgb;
    MarkShape shape;
};

class MapMarks {
  public:
    static constexpr int RADIUS = 3;  // cells from a mark's middle to its edge
    // Home, school, plaza, the ancient city's entrance, the end's stronghold, the trial chamber,
    // and the desert's altar (until the temple rises beside it, which takes its mark).
    static const MapMark* begin();
    static const MapMark* end();
    static const MapMark& altar();
    static const MapMark& temple();
    static const MapMark& player();  // the child, with a heading drawn by the map itself

    // Paints `mark`'s shape centred on (cx, cy), with a dark rim so it reads on any ground.
    static void paint(Image& image, const MapMark& mark, int cx, int cy);
    // The mark alone on a clear square, for the legend.
    static Image chip(const MapMark& mark);
};
