#pragma once
#include <string>

// GLSL of every program, written once for GLSL ES 3.00; `header` puts the dialect's first lines
// in front (a desktop GL 3.3 core context gets "#version 330 core" instead).
namespace shaders {

std::string header(bool gles);
// What a vertex shader of tiled quads (TILED) puts first: how a corner's word is read, with
// the fractions of a cell it may add.
std::string tiled_corner();

extern const char* const WORLD_VS;  // chunk meshes, node meshes and instanced boxes
extern const char* const WORLD_FS;
extern const char* const DEPTH_VS;  // sun shadow maps
extern const char* const DEPTH_FS;
extern const char* const SKY_VS;  // full-screen triangle with the view ray
extern const char* const SKY_FS;
extern const char* const LABEL_VS;
extern const char* const LABEL_FS;
extern const char* const SCREEN_VS;       // full-screen triangle for the post passes
extern const char* const SCREEN_QUAD_VS;  // the window as two triangles, for the stretch
extern const char* const BRIGHT_FS;       // glow: what lies above the threshold, at half size
extern const char* const BLUR_FS;         // glow: one direction of a Gaussian blur
extern const char* const FINAL_FS;        // glow, exposure, filmic curve, colour adjustment
extern const char* const COPY_FS;         // the finished picture stretched to the window
extern const char* const UI_VS;           // the 2D interface
extern const char* const UI_FS;

}  // namespace shaders
