#include "engine/render/Shader.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <utility>

namespace slipway {
namespace {
GLuint Compile(GLenum stage, std::string_view source, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("render: {} shader '{}' does not compile: {}",
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

Shader::~Shader() {
    Release();
}

Shader::Shader(Shader&& other) noexcept {
    *this = std::move(other);
}

// Frees the program held so far, then takes the other's and leaves it with program 0, so only one
// of the two deletes it.
Shader& Shader::operator=(Shader&& other) noexcept {
    if (this != &other) {
        Release();
        m_program = std::exchange(other.m_program, 0u);
        m_generation = std::exchange(other.m_generation, 0u);
        m_name = std::move(other.m_name);
    }
    return *this;
}

void Shader::Release() {
    if (m_program && m_generation == GpuContext::Generation()) glDeleteProgram(m_program);
    m_program = 0;
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    // Releasing first means a failed rebuild leaves the shader invalid instead of still holding
    // its old program.
    Release();
    m_name = std::string(name);
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages have been compiled by now, so one failed build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render: shader '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    m_generation = GpuContext::Generation();
    return true;
}

bool Shader::IsValid() const {
    return m_program != 0 && m_generation == GpuContext::Generation();
}

void Shader::Use() const {
    glUseProgram(m_program);
}

int Shader::Uniform(const char* name) const {
    return IsValid() ? glGetUniformLocation(m_program, name) : -1;
}

void Shader::Set(int location, int value) {
    glUniform1i(location, value);
}
void Shader::Set(int location, float value) {
    glUniform1f(location, value);
}
void Shader::Set(int location, const glm::vec2& value) {
    glUniform2fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::vec3& value) {
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::vec4& value) {
    glUniform4fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::mat3& value) {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::mat4& value) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace slipway
