#pragma once
// The persisted map from string keys to ints or strings that holds the player's progress.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

/// File name of the preference store inside the data directory.
inline constexpr std::string_view kPreferenceFileName = "preferences.json";
/// A larger preference file is not the game's (a full one holds a few kilobytes); it is not even
/// read, so save() never writes one.
inline constexpr std::uintmax_t kMaxPreferenceBytes = 1 << 20;
/// The longest key and string value the store takes (a profile name is a few dozen bytes).
inline constexpr std::size_t kMaxPreferenceKeyBytes = 256;
inline constexpr std::size_t kMaxPreferenceValueBytes = 4096;

/// "" when `key` (and a string `value`, when given) fit the limits above, else one line saying
/// which does not.
std::string preferenceTooLong(std::string_view key, const std::string_view* value = nullptr);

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
    /// Loads `file` (an empty path keeps the store in memory only). A missing file gives an empty
    /// store. A file that cannot be parsed, is over kMaxPreferenceBytes or is not a regular file
    /// (a FIFO, a device, a folder) is renamed to `<name>.corrupt` (one log line) and the store
    /// starts empty. A file that is there but cannot be read (permission, I/O error), or cannot be
    /// moved aside, is never written over: the store keeps what it could read and saving is off.
    /// A non-empty `noSavingBecause` opens the store read-only from the start (nothing is moved
    /// aside either) and is the one line said about it.
    explicit PreferenceStore(std::filesystem::path file, std::string noSavingBecause = {});
    /// Flushes unsaved changes (a failure logs one line).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int at `key`; `def` when absent or when the key holds a string.
    int getInt(std::string_view key, int def = 0) const;
    /// The string at `key`; `def` when absent or when the key holds an int.
    std::string getString(std::string_view key, std::string_view def = "") const;
    /// Sets `key` to an int (replacing a string of the same key). A key over
    /// kMaxPreferenceKeyBytes is refused with one error line and nothing changes.
    void setInt(std::string_view key, int value);
    /// Sets `key` to a string (replacing an int of the same key). A key or value over the limits
    /// is refused with one error line and the key keeps what it held.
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
    /// On failure keeps the changes and stays dirty; the first failure of a run of them logs one
    /// line (a retry every few seconds must not flood the log). A file the constructor would
    /// refuse (over kMaxPreferenceBytes) is not written: that is a failure too, and the file on
    /// disk keeps what was last saved. False when saving is off.
    bool save();
    /// True unless saving is off for this run (see the constructor and stopSaving()).
    bool saving() const { return noSavingBecause_.empty(); }
    /// Why saving is off; empty while it is on.
    const std::string& noSavingBecause() const { return noSavingBecause_; }
    /// Turns saving off for the rest of the run; logs `why` once (later calls are quiet).
    void stopSaving(std::string why);
    /// True when there are changes not yet written.
    bool dirty() const { return dirty_; }
    /// True when the last save() failed (or was refused) and nothing has been saved since.
    bool failing() const { return failing_; }
    /// Advances the autosave timer by `realSeconds` (unscaled); saves once the store has been
    /// dirty for `autosaveDelay` seconds (a failed save retries after another delay).
    void tick(float realSeconds);
    /// The backing file.
    const std::filesystem::path& file() const { return file_; }

    /// Seconds a change waits before tick() writes it; batches bursts of writes into one save.
    float autosaveDelay = 2.0f;

private:
    void touch();

    void load();

    std::filesystem::path file_;
    PreferenceValues values_;
    std::string noSavingBecause_;
    bool failing_ = false;  // the last save failed (and said so)
    bool dirty_ = false;
    float dirtySeconds_ = 0.0f;
};

}  // namespace sky
