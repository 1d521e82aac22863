#pragma once
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/renderer/gl_api.h"

// A linked GL program with its uniform locations looked up once. Sources are written without a
// #version line: the header for the context's dialect (GLSL ES 3.00 or GLSL 3.30) is put first.
class ShaderProgram {
  public:
    // Attribute slots every vertex shader binds by name.
    enum Attribute : GLuint {
        POSITION = 0,
        NORMAL = 1,
        UV = 2,
        COLOR = 3,
        MODEL0 = 4,  // instance model matrix, columns 4–7
        ALBEDO = 8,
        EMISSION = 9,
        CORNER = 10,  // a tiled quad's corner word, read as an unsigned integer
    };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's message in `error()` when the program does not build.
    bool build(const std::string& header, const char* vertex_source, const char* fragment_source);
    // build() in two halves: begin() hands the sources to the driver and links without waiting
    // for either, finish() waits for the result. Programs begun together compile together where
    // the driver can (a browser's GPU process, more so with KHR_parallel_shader_compile), so a
    // start begins every program it needs before it finishes the first one.
    void begin(const std::string& header, const char* vertex_source, const char* fragment_source);
    bool finish();
    void release();
    // Forgets the GL object without deleting it (the context that owned it is gone).
    void forget();
    void use() const { gl::UseProgram(_program); }
    bool valid() const { return _program != 0; }
    const std::string& error() const { return _error; }

    void set(const char* name, int value);
    void set(const char* name, float value);
    void set(const char* name, glm::vec2 value);
    void set(const char* name, glm::vec3 value);
    void set(const char* name, glm::vec4 value);
    void set(const char* name, const glm::mat4& value);
    void set_array(const char* name, const glm::vec4* values, int count);
    void set_array(const char* name, const glm::mat4* values, int count);

  private:
    GLint _location(const char* name);
    GLuint _compile(GLenum stage, const std::string& source);

    struct Pending {
        GLuint vertex = 0, fragment = 0, program = 0;
    };
    void _drop_pending();

    GLuint _program = 0;
    Pending _pending;
    std::unordered_map<std::string, GLint> _locations;
    std::string _error;
};
