/*
 * Compiles and links a vertex and a fragment shader into one GL program, collects the outcome
 * later, and uploads uniforms by name. begin() parks the new objects in _pending; finish() asks
 * how they fared and either moves the program to _program or leaves a message in _error and
 * deletes them. Uniform locations belong to one linked program, so release() and forget() empty
 * their cache together with _program.
 */
#include "engine/renderer/shader_program.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program)
        gl::GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        gl::GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // One char more than the driver reports, so the text ends in a zero even when the length is 0
    // because there is no log.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (is_program)
        gl::GetProgramInfoLog(object, length, nullptr, text.data());
    else
        gl::GetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    release();
}

// Deletes before forget(), which only clears the names: the other way round the GL objects would
// leak.
void ShaderProgram::release() {
    if (_program != 0) gl::DeleteProgram(_program);
    _drop_pending();
    forget();
}

void ShaderProgram::forget() {
    _program = 0;
    _pending = Pending{};
    _locations.clear();
}

// A zero name means not made or already handed on; finish() relies on this to keep its program.
void ShaderProgram::_drop_pending() {
    if (_pending.vertex) gl::DeleteShader(_pending.vertex);
    if (_pending.fragment) gl::DeleteShader(_pending.fragment);
    if (_pending.program) gl::DeleteProgram(_pending.program);
    _pending = Pending{};
}

GLuint ShaderProgram::_compile(GLenum stage, const std::string& source) {
    GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    // The compile status is not asked for here, since the question would wait for the driver.
    return shader;
}

bool ShaderProgram::build(const std::string& header, const char* vertex_source,
                          const char* fragment_source) {
    begin(header, vertex_source, fragment_source);
    return finish();
}

void ShaderProgram::begin(const std::string& header, const char* vertex_source,
                          const char* fragment_source) {
    // The former program goes first, so valid() is false until finish() succeeds, and a failed
    // rebuild leaves no program.
    release();
    _error.clear();
    _pending.vertex = _compile(GL_VERTEX_SHADER, header + vertex_source);
    _pending.fragment = _compile(GL_FRAGMENT_SHADER, header + fragment_source);
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, _pending.vertex);
    gl::AttachShader(program, _pending.fragment);
    const std::pair<GLuint, const char*> slots[] = {
        {POSITION, "a_position"}, {NORMAL, "a_normal"}, {UV, "a_uv"},
        {COLOR, "a_color"},       {MODEL0, "a_model"},  {ALBEDO, "a_albedo"},
        {EMISSION, "a_emission"}, {CORNER, "a_corner"},
    };
    // Bindings take effect at the next link, so they come before it. A name the shader does not
    // have is ignored.
    for (auto [slot, name] : slots) gl::BindAttribLocation(program, slot, name);
    gl::LinkProgram(program);
    _pending.program = program;
}

bool ShaderProgram::finish() {
    // With nothing pending, a repeated call just tells whether there is a program.
    if (!_pending.program) return _program != 0;
    // A stage that did not compile says why; the link's own message is only read when both did.
    for (auto [shader, stage] : {std::pair{_pending.vertex, "vertex shader: "},
                                 std::pair{_pending.fragment, "fragment shader: "}}) {
        GLint ok = GL_FALSE;
        gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == GL_TRUE) continue;
        _error = stage + info_log(shader, false);
        _drop_pending();
        return false;
    }
    GLint ok = GL_FALSE;
    gl::GetProgramiv(_pending.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        _error = "link: " + info_log(_pending.program, true);
        _drop_pending();
        return false;
    }
    _program = _pending.program;
    // Cleared so that _drop_pending() deletes the two shaders but not the program just kept.
    _pending.program = 0;
    _drop_pending();  // the shaders go with the program now
    return true;
}

GLint ShaderProgram::_location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    GLint loc = gl::GetUniformLocation(_program, name);
    // A missing uniform's -1 is kept too; GL ignores uploads to it, so callers may set names that
    // a variant lacks.
    _locations.emplace(name, loc);
    return loc;
}

// Like the other setters, writes to the program in use, so use() comes first.
void ShaderProgram::set(const char* name, int value) {
    gl::Uniform1i(_location(name), value);
}
void ShaderProgram::set(const char* name, float value) {
    gl::Uniform1f(_location(name), value);
}
void ShaderProgram::set(const char* name, glm::vec2 v) {
    gl::Uniform2f(_location(name), v.x, v.y);
}
void ShaderProgram::set(const char* name, glm::vec3 v) {
    gl::Uniform3f(_location(name), v.x, v.y, v.z);
}
void ShaderProgram::set(const char* name, glm::vec4 v) {
    gl::Uniform4f(_location(name), v.x, v.y, v.z, v.w);
}
void ShaderProgram::set(const char* name, const glm::mat4& m) {
    gl::UniformMatrix4fv(_location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::set_array(const char* name, const glm::vec4* values, int count) {
    gl::Uniform4fv(_location(name), count, glm::value_ptr(values[0]));
}
void ShaderProgram::set_array(const char* name, const glm::mat4* values, int count) {
    gl::UniformMatrix4fv(_location(name), count, GL_FALSE, glm::value_ptr(values[0]));
}
