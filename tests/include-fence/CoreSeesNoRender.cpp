// Must not compile: engine/core uses no other engine folder, so the renderer's headers are not on its
// include path.
#include "engine/render/Mesh.hpp"
