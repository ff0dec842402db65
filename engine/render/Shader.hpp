#pragma once
// A linked GLSL program, with its uniform setters.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace slipway {

// Compile and link errors are logged with the shader's name and the driver's message; a failed
// shader is simply not usable (IsValid() false) and draws nothing.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;

    // Needs a current context. Attribute locations come from layout qualifiers in the source.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    bool IsValid() const;
    void Use() const;
    unsigned Program() const { return m_program; }

    // -1 when the uniform does not exist (or was optimised away); setting -1 is a no-op in GL.
    int Uniform(const char* name) const;

    static void Set(int location, int value);
    static void Set(int location, float value);
    static void Set(int location, const glm::vec2& value);
    static void Set(int location, const glm::vec3& value);
    static void Set(int location, const glm::vec4& value);
    static void Set(int location, const glm::mat3& value);
    static void Set(int location, const glm::mat4& value);

private:
    void Release();
    unsigned m_program = 0;
    std::uint32_t m_generation = 0;
    std::string m_name;
};

}  // namespace slipway
