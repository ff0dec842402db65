#pragma once
// Private to engine/model: the file and image callbacks the glTF reader hands to tinygltf. A model may only
// name plain relative files inside the content folder (tinygltf itself would open any path a file names),
// and its pictures are decoded by the renderer's Image and kept by index for the materials.
#include <map>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"

namespace tinygltf {
struct Image;
}

namespace slipway::gltf {

struct FileAccess {
    std::string dir;                    // content-relative folder of the model file
    std::vector<std::string> rejected;  // uris refused, for the error message
};

struct DecodedImages {
    std::map<int, Image> images;
    std::map<int, std::string> errors;
};

bool FileExists(const std::string& path, void* user);
std::string ExpandFilePath(const std::string& path, void*);
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user);
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*);
bool DecodeImage(tinygltf::Image* image, int index, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user);

}  // namespace slipway::gltf
