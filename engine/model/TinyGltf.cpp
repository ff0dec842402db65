// tinygltf's implementation, compiled once. Images are decoded by our own callback (Image, on the system
// stb_image) and never written, so tinygltf's stb paths are left out. Its JSON goes through RapidJSON: a
// split model's JSON chunk holds a few thousand accessors and buffer views, which nlohmann json parsed at
// about eight times the cost, most of a cold start. Only this file sees the choice: tinygltf's declarations
// are the same either way.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_USE_RAPIDJSON
#define TINYGLTF_USE_RAPIDJSON_CRTALLOCATOR
#include <tiny_gltf.h>
