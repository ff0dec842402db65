/*
 * Registers the GPU test environment with GoogleTest during static initialisation, before any test
 * runs.
 */
#include "engine/render/RenderTestSupport.hpp"

namespace {
[[maybe_unused]] ::testing::Environment* const g_gpuEnvironment =
    ::testing::AddGlobalTestEnvironment(new slipway::test::GpuEnvironment);
}
