/*
 * Declares one function pointer per GL entry point in namespace gl, with helpers for loading,
 * drawing and extension checks beside them. A single macro table names the entry points, so the
 * list is written once. A context has to be current and load has to return true before the rest is
 * used, since the pointers come from that call. Callers then write gl::Clear for glClear, but draw
 * through the lower-case draw functions, whose running count is read with draw_call_count and
 * cleared with reset_draw_call_count.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time from the current context, so the same
// code runs on an OpenGL ES 3.0 context and on a desktop GL 3.3 core context.
#include <cstddef>

// Must stand before the include: at 0 the GL header gives the types, constants and PFNGL pointer
// types but no function prototypes, so a stray direct call to glClear fails to compile instead of
// needing a GL library at link time. A source file that includes the GL header earlier keeps its
// prototypes, because the header's guard skips the second pass.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// Each row hands X a pointer type, the name inside namespace gl and the full GL symbol; whoever
// expands the table defines X, so a new entry point needs just one row. Add only functions found
// in both ES 3.0 and GL 3.3 core, since one missing symbol makes load fail: glClearDepthf, for
// example, is in ES 3.0 but joined desktop core in 4.1. The table is one logical line, so a row
// before the last must end in a backslash, and a line comment inside would swallow the rows after
// it.
#define BW_GL_FUNCTIONS(X)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                  \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                            \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                        \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                            \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                            \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)                      \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)       \
    X(PFNGLCLEARPROC, Clear, glClear)                                                          \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                           \
    X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                  \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                     \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                  \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                  \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)                \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                   \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                              \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                              \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                    \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                           \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                                        \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                     \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced)          \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)    \
    X(PFNGLFINISHPROC, Finish, glFinish)                                                       \
    X(PFNGLFLUSHPROC, Flush, glFlush)                                                          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer)    \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)             \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                              \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                           \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                            \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                         \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                            \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                      \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                         \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                        \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                              \
    X(PFNGLGETSTRINGIPROC, GetStringi, glGetStringi)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                        \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                        \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                           \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)                \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                  \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                              \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                              \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                              \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                              \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                              \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                         \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                           \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)                \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer, glVertexAttribIPointer)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)

namespace gl {

// The row for Clear becomes extern PFNGLCLEARPROC Clear; which declares a pointer variable without
// storage. One source file has to define these variables, or code using them doesn't link. The
// symbol column goes unused in this expansion.
#define BW_GL_DECLARE(type, name, symbol) extern type name;
// The namespace keeps short names such as Enable, Finish and Flush from clashing with other code.
// BW_GL_FUNCTIONS stays defined afterwards for further expansions.
BW_GL_FUNCTIONS(BW_GL_DECLARE)
#undef BW_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Fetches every entry point from the current context; false (and nothing usable) if one is
// missing.
bool load(ProcLoader loader);

// Every draw goes through these, so a frame's draw calls can be counted.
void draw_arrays(GLenum mode, GLint first, GLsizei count);
// The count is in indices but the offset is in bytes from the start of the index buffer bound in
// the current VAO. A run starting at index 60 of a 32-bit list needs byte_offset 60 * 4 = 240 with
// GL_UNSIGNED_INT; passing 60 would start at index 15.
void draw_elements(GLenum mode, GLsizei count, GLenum type, std::size_t byte_offset);
// Repeats one index run for each instance, with the offset again in bytes. Attributes with a
// non-zero divisor, set by VertexAttribDivisor, step per instance; an attribute whose array is off
// keeps its constant value throughout.
void draw_elements_instanced(GLenum mode, GLsizei count, GLenum type, std::size_t byte_offset,
                             GLsizei instances);
// The count runs on until it is reset, so a per-frame figure needs one reset per frame. The table
// also holds the raw DrawArrays, DrawElements and DrawElementsInstanced; a draw made straight
// through those bypasses the wrappers and their count.
int draw_call_count();
void reset_draw_call_count();

// The answer belongs to the current context, as extensions differ between drivers, so ask after
// load has succeeded and ask again once the context is replaced.
bool has_extension(const char* name);

}  // namespace gl
