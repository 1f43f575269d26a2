#pragma once
// The persisted map from string keys to ints or strings that holds the player's progress.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

/// File name of the preference store inside the data directory.
inline constexpr std::string_view kPreferenceFileName = "preferences.json";

/// Every value of a preference file; a key lives in exactly one of the two maps.
struct PreferenceValues {
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
};

/// Parses the store's JSON ({"ints":{...},"strings":{...}}); nullopt and `why` when it is not
/// such a document (ints must be integers in int range, strings strings, no key in both).
std::optional<PreferenceValues> parsePreferences(std::string_view json, std::string* why = nullptr);

/// Serialises `values` as parsePreferences reads them (keys sorted, indented).
std::string formatPreferences(const PreferenceValues& values);

/// String keys to ints or strings, backed by one JSON file written atomically.
/// Flushed by save(), by tick() a short delay after a change, and on destruction.
class PreferenceStore {
public:
    /// Loads `file` (an empty path keeps the store in memory only). A missing file gives an empty store; a file that cannot be parsed is renamed
    /// to `<name>.corrupt` (one log line) and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);
    /// Flushes unsaved changes (a failure logs one line).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int at `key`; `def` when absent or when the key holds a string.
    int getInt(std::string_view key, int def = 0) const;
    /// The string at `key`; `def` when absent or when the key holds an int.
    std::string getString(std::string_view key, std::string_view def = "") const;
    /// Sets `key` to an int (replacing a string of the same key).
    void setInt(std::string_view key, int value);
    /// Sets `key` to a string (replacing an int of the same key).
    void setString(std::string_view key, std::string_view value);
    /// True when `key` holds an int or a string.
    bool hasKey(std::string_view key) const;
    /// Removes `key`; nothing happens when it is absent.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();
    /// Every key, sorted.
    std::vector<std::string> keys() const;
    /// Everything the store holds.
    const PreferenceValues& values() const { return values_; }

    /// Writes the file now (atomically); true on success or when there was nothing to write.
    /// On failure logs one line, keeps the changes and stays dirty.
    bool save();
    /// True when there are changes not yet written.
    bool dirty() const { return dirty_; }
    /// Advances the autosave timer by `realSeconds` (unscaled); saves once the store has been
    /// dirty for `autosaveDelay` seconds (a failed save retries after another delay).
    void tick(float realSeconds);
    /// The backing file.
    const std::filesystem::path& file() const { return file_; }

    /// Seconds a change waits before tick() writes it; batches bursts of writes into one save.
    float autosaveDelay = 2.0f;

private:
    void touch();

    std::filesystem::path file_;
    PreferenceValues values_;
    bool dirty_ = false;
    float dirtySeconds_ = 0.0f;
};

}  // namespace sky
