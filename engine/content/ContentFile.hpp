#pragma once
// Reading a file of outside bytes (content, settings beside the store) without trusting what the path
// names: it is opened without blocking (a FIFO would otherwise hang the caller until a writer comes),
// only a regular file is read (not a FIFO, a device such as /dev/zero, a socket or a directory; a symlink
// is followed to what it names and judged by that), and never more than a stated cap, so a file that
// never ends or grows while read cannot take the process's memory.
#include <cstddef>
#include <string>

namespace slipway {

class ContentFile {
public:
    // Caps by kind of file. Each is far above what the game ships (its largest file of each kind is under
    // a tenth of its cap) and far below what would hurt a player's machine.
    static constexpr size_t kMaxJsonBytes = size_t(16) << 20;    // scenes, prefabs, clips, input, scripts
    static constexpr size_t kMaxImageBytes = size_t(64) << 20;   // PNG/JPEG before decoding
    static constexpr size_t kMaxMeshBytes = size_t(64) << 20;    // OBJ and model files
    static constexpr size_t kMaxAudioBytes = size_t(128) << 20;  // WAV/Ogg
    static constexpr size_t kMaxFontBytes = size_t(32) << 20;    // TrueType
    static constexpr size_t kMaxSmallBytes = size_t(1) << 20;    // the store's pending-writes file

    // Reads all of `path` into `out`. False with `error` saying why ("is a FIFO, not a regular file",
    // "is 20 MiB, more than the 16 MiB allowed", "cannot be opened: ...") otherwise.
    static bool Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
    // True when `path` exists and is a regular file (after symlinks), without opening it.
    static bool IsRegular(const std::string& path);
};

}  // namespace slipway
