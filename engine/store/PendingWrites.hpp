#pragma once
// The pending-writes file beside the store (`settings.db.pending`): the writes a lock or a full disk still
// held back when the game closed, applied by the next start. Text, one write a line, oldest first:
//
//   slipway pending settings 1
//   i <key as hex bytes> <decimal int>
//   f <key as hex bytes> <float bits as 8 hex digits>
//
// Keys are hex so that any bytes survive; floats as their bits so that every value (NaN, -0) comes back
// exactly. Parse refuses the whole file on any malformed line: a half-understood file is not applied.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

struct PendingWrite {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0.0f;
};

class PendingWrites {
public:
    static std::string Serialize(const std::vector<PendingWrite>& writes);
    // nullopt with `error` (naming the line) when the text is not such a file.
    static std::optional<std::vector<PendingWrite>> Parse(std::string_view text, std::string& error);
    // Writes `text` to `path` through a synced temporary file and a rename, then syncs the directory.
    static bool WriteDurably(const std::string& path, const std::string& text, std::string& error);
};

}  // namespace slipway
