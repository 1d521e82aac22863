/*
 * Holds the table of landmarks and draws each as a small rimmed shape. paint asks inside about the
 * offsets around a centre, lays the rim, then the fill; chip runs the same paint on an image of
 * its own, so legend and map show the same shape. The altar, temple and player marks lie outside
 * the begin to end range, so a caller has to fetch them by name.
 */
#include "game/hud/map_marks.h"

#include <cstdlib>

#include "game/world/fun_structures.h"
#include "game/world/stronghold.h"

namespace {

// Colours far from the ground's own (grass, water, sand, road, cherry pink) and from each other.
const MapMark MARKS[] = {
    {"小棠家", 13, 96, 0xd500f9, MarkShape::House},
    {"小学", 48, 76, 0x2962ff, MarkShape::Square},
    {"广场", 76, 45, 0x00e676, MarkShape::Plus},
    {"远古城市", 38, 22, 0x00e5ff, MarkShape::Diamond},
    {"末地要塞", stronghold::X, stronghold::Z, 0x212121, MarkShape::Star},
    {"试炼密室", fun_structures::TRIAL_CX, fun_structures::TRIAL_CZ, 0xffffff, MarkShape::Ring},
};
// Altar and temple differ only in z, 72 against 86; paint_map draws one or the other.
const MapMark ALTAR = {"沙漠/神殿", 104, 72, 0xffd600, MarkShape::Triangle};
const MapMark TEMPLE = {"沙漠/神殿", 104, 86, 0xffd600, MarkShape::Triangle};
// Its 0, 0 is no real place: paint_map takes only the colour and draws at the player's own cell.
const MapMark PLAYER = {"我", 0, 0, 0xff1744, MarkShape::Dot};
const Color RIM = Color::hex(0x1a1a1a);

// Whether (dx, dy) from the middle is inside the shape, RADIUS cells to its edge.
bool inside(MarkShape shape, int dx, int dy) {
    constexpr int R = MapMarks::RADIUS;
    int ax = std::abs(dx), ay = std::abs(dy);
    switch (shape) {
        case MarkShape::Dot:
            // The limit 5 lets in (2, 1) but not (2, 2), giving a five-cell disc with its corners
            // cut.
            return dx * dx + dy * dy <= 5;
        case MarkShape::House:  // a roof on a square
            return dy >= 0 ? ax <= R - 1 : ax <= R + dy;
        case MarkShape::Square:
            return ax <= R - 1 && ay <= R - 1;
        case MarkShape::Plus:
            return ax <= 1 || ay <= 1;
        case MarkShape::Diamond:
            return ax + ay <= R;
        case MarkShape::Triangle:  // point up
            return 2 * ax <= dy + R;
        case MarkShape::Star:  // an X
            return std::abs(ax - ay) <= 1;
        case MarkShape::Ring:
            // With R = 3 the squared distance runs from 3 to 10: (3, 1) is in, (1, 1) is out,
            // which leaves a 3 by 3 hole.
            return dx * dx + dy * dy <= R * R + 1 && dx * dx + dy * dy >= (R - 1) * (R - 1) - 1;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

}  // namespace

const MapMark* MapMarks::begin() {
    return std::begin(MARKS);
}

const MapMark* MapMarks::end() {
    return std::end(MARKS);
}

const MapMark& MapMarks::altar() {
    return ALTAR;
}

const MapMark& MapMarks::temple() {
    return TEMPLE;
}

const MapMark& MapMarks::player() {
    return PLAYER;
}

void MapMarks::paint(Image& image, const MapMark& mark, int cx, int cy) {
    const Color fill = Color::hex(mark.rgb);
    auto put = [&](int x, int y, Color c) {
        // Cells off the image are dropped, so a mark near the edge is cut off there.
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.set_pixel(x, y, c);
    };
    // The rim first: every cell beside the shape, then the shape over it.
    for (int dy = -RADIUS - 1; dy <= RADIUS + 1; ++dy)
        for (int dx = -RADIUS - 1; dx <= RADIUS + 1; ++dx) {
            if (inside(mark.shape, dx, dy)) continue;
            bool beside = false;
            for (int ny = -1; ny <= 1 && !beside; ++ny)
                for (int nx = -1; nx <= 1 && !beside; ++nx)
                    beside = std::abs(dx + nx) <= RADIUS && std::abs(dy + ny) <= RADIUS &&
                             inside(mark.shape, dx + nx, dy + ny);
            if (beside) put(cx + dx, cy + dy, RIM);
        }
    for (int dy = -RADIUS; dy <= RADIUS; ++dy)
        for (int dx = -RADIUS; dx <= RADIUS; ++dx)
            if (inside(mark.shape, dx, dy)) put(cx + dx, cy + dy, fill);
}

Image MapMarks::chip(const MapMark& mark) {
    // Offsets run from -4 to 4, so the side is 9 and the middle cell is 4.
    constexpr int SIDE = 2 * RADIUS + 3;
    Image image(SIDE, SIDE);
    paint(image, mark, SIDE / 2, SIDE / 2);
    return image;
}
