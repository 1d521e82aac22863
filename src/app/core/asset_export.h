#pragma once
#include <string>

// Developer tools: write the painted atlas and every bag icon as PNG files, so the art can be
// looked at outside the game. Both return false if a file could not be written.

// Builds an atlas and writes its 256 × 256 image.
bool export_atlas(const std::string& png_path);

// Writes one PNG per id of the bag's block and prop tabs, named icon_<id>.png with the id in three
// digits (icon_068.png), and icons_sheet.png: both tabs in bag order on a grey background.
bool export_icons(const std::string& dir);

// Writes the home-screen icons of the web page, icon-192.png and icon-512.png: the title's
// smiling grass block, scaled up pixel for pixel; and icon-maskable-192.png and -512.png, which a
// phone may cut to a circle or a rounded square: the block inside the safe circle, on sky.
bool export_app_icons(const std::string& dir);
