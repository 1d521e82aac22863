/*
 * Defines the GL entry points as function pointers, null until load() fills them, and wraps the
 * draw calls so that each is counted. load() has to come before the wrappers and has_extension(),
 * which call through those pointers.
 */
#include "engine/renderer/gl_api.h"

#include <cstring>

namespace gl {

#define BW_GL_DEFINE(type, name, symbol) type name = nullptr;
// The same list expands here and in load(), so an entry added to it is both defined and fetched.
BW_GL_FUNCTIONS(BW_GL_DEFINE)
#undef BW_GL_DEFINE

namespace {

int g_draw_calls = 0;

}  // namespace

bool load(ProcLoader loader) {
    bool ok = true;
#define BW_GL_LOAD(type, name, symbol)              \
    name = reinterpret_cast<type>(loader(#symbol)); \
    ok = ok && name != nullptr;
    // A missing symbol does not stop the loop: the rest are still fetched, and the result is
    // false.
    BW_GL_FUNCTIONS(BW_GL_LOAD)
#undef BW_GL_LOAD
    return ok;
}

void draw_arrays(GLenum mode, GLint first, GLsizei count) {
    ++g_draw_calls;
    DrawArrays(mode, first, count);
}

void draw_elements(GLenum mode, GLsizei count, GLenum type, std::size_t byte_offset) {
    ++g_draw_calls;
    DrawElements(mode, count, type, reinterpret_cast<const void*>(byte_offset));
}

void draw_elements_instanced(GLenum mode, GLsizei count, GLenum type, std::size_t byte_offset,
                             GLsizei instances) {
    // Counts as one call however many instances it draws.
    ++g_draw_calls;
    DrawElementsInstanced(mode, count, type, reinterpret_cast<const void*>(byte_offset), instances);
}

int draw_call_count() {
    return g_draw_calls;
}
void reset_draw_call_count() {
    g_draw_calls = 0;
}

bool has_extension(const char* name) {
    GLint count = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* ext = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, i));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

}  // namespace gl
