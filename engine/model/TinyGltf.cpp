// tinygltf's implementation, compiled once. Images are decoded by our own callback (Image, on the system
// stb_image) and never written, so tinygltf's stb paths are left out; JSON is the system nlohmann json.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
