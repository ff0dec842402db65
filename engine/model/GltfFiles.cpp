#include "engine/model/GltfFiles.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "engine/content/ContentFile.hpp"
#include "engine/scene/Content.hpp"

namespace slipway::gltf {
namespace {

// tinygltf joins the uri to the base folder ("" here) or to "."; undo that to see what the file named.
std::string Uri(const std::string& joined) {
    if (joined.rfind("./", 0) == 0) return joined.substr(2);
    return joined;
}

bool PlainRelative(const std::string& uri) {
    if (uri.empty() || uri[0] == '/' || uri[0] == '\\' || uri.find(':') != std::string::npos ||
        uri.find('\\') != std::string::npos)
        return false;
    for (const auto& part : std::filesystem::path(uri))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ModelDirFile(const std::string& joined, FileAccess& fs) {
    const std::string uri = Uri(joined);
    if (!PlainRelative(uri)) {
        if (std::find(fs.rejected.begin(), fs.rejected.end(), uri) == fs.rejected.end())
            fs.rejected.push_back(uri);
        return std::nullopt;
    }
    return Content::Resolve(fs.dir.empty() ? uri : fs.dir + "/" + uri);
}

}  // namespace

bool FileExists(const std::string& path, void* user) {
    const auto full = ModelDirFile(path, *static_cast<FileAccess*>(user));
    std::error_code ec;
    return full && std::filesystem::is_regular_file(*full, ec);
}

std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto full = ModelDirFile(path, *static_cast<FileAccess*>(user));
    if (!full) {
        if (err) *err = "not a plain relative file inside the content folder";
        return false;
    }
    std::string bytes, why;
    if (!ContentFile::Read(*full, ContentFile::kMaxMeshBytes, bytes, why)) {
        if (err) *err = why;
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are read only";
    return false;
}

bool DecodeImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
    auto& store = *static_cast<DecodedImages*>(user);
    Image decoded;
    std::string error;
    if (Image::Decode(std::span<const unsigned char>(bytes, size_t(std::max(size, 0))), "image", decoded,
                      error)) {
        image->width = decoded.Width();
        image->height = decoded.Height();
        image->component = 4;
        image->bits = 8;
        store.images[index] = std::move(decoded);
    } else {
        store.errors[index] = error;
    }
    return true;  // a bad picture costs its texture, not the model
}

}  // namespace slipway::gltf
