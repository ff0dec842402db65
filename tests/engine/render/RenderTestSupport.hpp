#pragma once
// Shared by the render tests: one offscreen GL context for the whole test binary (tests skip with
// the reason when none can be made) and pixel helpers that tolerate rasteriser differences.
#include "engine/core/Log.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Screenshot.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace slipway::test {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct SharedGpu {
    std::unique_ptr<GpuContext> context;
    std::string reason;
    bool tried = false;
};

inline SharedGpu& Gpu() {
    static SharedGpu gpu;
    return gpu;
}

// Leak checking only scans memory of libraries that are still loaded. SDL unloads the GL driver
// when video shuts down, and the driver's allocations, still referenced from its own globals, would
// then be reported as leaks. Holding an extra reference keeps the driver mapped until exit.
inline void KeepGlDriverLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"/dri/", "libEGL", "libGLX", "libgallium", "libglapi"})
                if (name.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    break;
                }
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

inline GpuContext* AcquireContext() {
    SharedGpu& gpu = Gpu();
    if (!gpu.tried) {
        gpu.tried = true;
        // Picture tests never need a display; SDL reads this when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GpuContextSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.hidden = true;
        settings.debugOutput = true;
        gpu.context = GpuContext::Create(settings, gpu.reason);
        if (gpu.context) KeepGlDriverLoaded();
    }
    return gpu.context.get();
}

// Closes the context before SDL and the GL driver unload at exit.
class GpuEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Gpu().context.reset(); }
};

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_context = AcquireContext();
        if (!m_context) GTEST_SKIP() << "no offscreen OpenGL context: " << Gpu().reason;
        m_context->Resize(kWidth, kHeight);
        m_log = std::make_unique<LogCapture>();
        LeaveStrayState();
    }
    // Every test starts from GL state another pass might have left (the first frame of a process
    // starts from GL defaults instead), so nothing may rely on the state a previous draw set.
    static void LeaveStrayState() {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_NEVER);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(50.0f, 50.0f);
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
        glActiveTexture(GL_TEXTURE3);
        glUseProgram(0);
        glBindVertexArray(0);
    }
    void TearDown() override {
        if (!m_context) return;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        for (const auto& line : m_log->Lines())
            EXPECT_EQ(line.text.rfind("GL:", 0), std::string::npos) << line.text;
    }

    GpuContext& Context() { return *m_context; }
    RenderTarget Frame() { return m_context->Frame(); }
    Image Capture() { return Screenshot::Capture(m_context->Frame()); }
    const LogCapture& Logged() const { return *m_log; }

    // Writes the picture next to the build for a look when a test fails or is being developed.
    static std::string OutputPath(const std::string& name) {
        const std::filesystem::path dir =
            std::filesystem::path(SLIPWAY_BINARY_DIR) / "test-output" / "render";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

private:
    GpuContext* m_context = nullptr;
    std::unique_ptr<LogCapture> m_log;
};

inline glm::vec4 ToFloat(glm::u8vec4 p) {
    return glm::vec4(p) / 255.0f;
}

inline bool Near(glm::u8vec4 pixel, glm::vec4 expected, float tolerance = 0.08f) {
    const glm::vec4 d = glm::abs(ToFloat(pixel) - expected);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

// Pixel at a continuous screen position (as WorldToScreenPoint returns), clamped to the image.
inline glm::u8vec4 PixelAt(const Image& image, glm::vec2 screen) {
    const int x = std::clamp(int(std::floor(screen.x)), 0, image.Width() - 1);
    const int y = std::clamp(int(std::floor(screen.y)), 0, image.Height() - 1);
    return image.At(x, y);
}

inline ::testing::AssertionResult PixelNear(const Image& image, glm::vec2 screen, glm::vec4 expected,
                                            float tolerance = 0.08f) {
    const glm::u8vec4 p = PixelAt(image, screen);
    if (Near(p, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel at (" << screen.x << ", " << screen.y << ") is (" << int(p.r) << ", " << int(p.g) << ", "
           << int(p.b) << "), expected about (" << expected.r * 255 << ", " << expected.g * 255 << ", "
           << expected.b * 255 << ")";
}

inline float Luminance(glm::u8vec4 p) {
    return (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) / 255.0f;
}

}  // namespace slipway::test
