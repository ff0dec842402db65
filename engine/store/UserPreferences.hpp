#pragma once
// UserPreferences: the player's choices of how the game runs (graphics, window, controls, key bindings),
// kept apart from the game's progress in a human-readable JSON file in the config directory. Every key is
// declared with its kind, default and range; a missing file or key reads as the default, and a bad value
// is logged with the file and key and falls back to its default without touching the others. Writes are
// atomic (temporary file, fsync, rename, fsync of the folder), so a crash leaves the previous file whole.
// A value set for the run only (from the command line) overrides the file and is never written.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace slipway {

class UserPreferences {
public:
    using Value = std::variant<bool, int, double, std::string>;

    // Declarations: call before Load. `choices` limits a string to those values (empty: any string).
    void DeclareBool(const std::string& key, bool fallback);
    void DeclareInt(const std::string& key, int fallback, int min, int max);
    void DeclareFloat(const std::string& key, double fallback, double min, double max);
    void DeclareString(const std::string& key, std::string fallback, std::vector<std::string> choices = {});
    // A map of string lists under one key (e.g. action -> bound keys); any names, validated by the user.
    void DeclareBindings(const std::string& key);

    // Reads `path`; returns false when the file exists but could not be used at all (logged). Keys that are
    // not declared are kept and written back untouched, so an older game leaves a newer one's keys alone.
    bool Load(const std::string& path);
    // Writes every declared key (and the kept unknown ones) to the loaded path. False, logged, on failure;
    // the previous file is then untouched.
    bool Save() const;
    const std::string& Path() const { return m_path; }

    bool GetBool(const std::string& key) const;
    int GetInt(const std::string& key) const;
    double GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    std::map<std::string, std::vector<std::string>> GetBindings(const std::string& key) const;

    // Stored values (written by the next Save). A value outside the declared range is clamped; an
    // undeclared key or a wrong kind asserts (programmer error). Returns whether the stored value changed.
    bool Set(const std::string& key, Value value);
    void SetBindings(const std::string& key, std::map<std::string, std::vector<std::string>> bindings);
    // For this run only: read back by the getters, never written.
    void Override(const std::string& key, Value value);
    void Reset(const std::string& key);  // back to the default (and no override)

    // Every line logged while loading (tests read them; each is also in the log).
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    struct Entry {
        Value fallback;
        Value value;
        std::optional<Value> runOnly;
        double min = 0, max = 0;
        std::vector<std::string> choices;
        bool bindings = false;
        std::map<std::string, std::vector<std::string>> bound;
    };
    const Entry& Find(const std::string& key) const;
    Value Clamp(const Entry& e, Value v) const;
    const Value& Current(const Entry& e) const { return e.runOnly ? *e.runOnly : e.value; }
    void Error(std::string line);

    std::map<std::string, Entry> m_entries;
    std::map<std::string, std::string> m_unknown;  // key -> JSON text, kept as found
    std::string m_path;
    std::vector<std::string> m_errors;
};

}  // namespace slipway
