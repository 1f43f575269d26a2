/*
 * Keeps integer and string preferences in memory and mirrors them to one JSON file. Construction
 * loads the file; setters and deletions then change the maps and mark the store dirty, and the
 * whole contents are written out by an explicit save, by tick once changes have waited long
 * enough, or by the destructor. A file that cannot be used is moved aside or saving is turned off,
 * so it is not written over. With saving off, reads and changes still work in memory.
 */
#include "engine/storage/preference_store.h"
#include "engine/core/json_text.h"

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace sky {

// All or nothing: one bad entry refuses the whole text, so the caller never gets half of the
// preferences. A missing section counts as empty, and other top-level members are ignored.
std::optional<PreferenceValues> parsePreferences(std::string_view json, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<PreferenceValues> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // With exceptions off, malformed text gives a discarded value instead of a throw, so it is
    // reported through `why` like the other refusals.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    PreferenceValues out;
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return fail("\"ints\" is not an object");
        for (const auto& [key, v] : it->items()) {
            if (!v.is_number_integer()) return fail("int \"" + key + "\" is not an integer");
            // Large unsigned numbers must be caught before the signed conversion below:
            // 18446744073709551615 would become -1 there and pass the range check.
            if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return fail("int \"" + key + "\" is out of range");
            const auto n = v.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return fail("int \"" + key + "\" is out of range");
            out.ints.emplace(key, static_cast<int>(n));
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        if (!it->is_object()) return fail("\"strings\" is not an object");
        for (const auto& [key, v] : it->items()) {
            if (!v.is_string()) return fail("string \"" + key + "\" is not a string");
            // The setters keep each key in one map only, and the loaded values must start out that
            // way too.
            if (out.ints.count(key)) return fail("key \"" + key + "\" is both an int and a string");
            out.strings.emplace(key, v.get<std::string>());
        }
    }
    return out;
}

std::string formatPreferences(const PreferenceValues& values) {
    // Both sections are written even when empty.
    nlohmann::json doc = {{"ints", nlohmann::json::object()}, {"strings", nlohmann::json::object()}};
    for (const auto& [k, v] : values.ints) doc["ints"][k] = v;
    for (const auto& [k, v] : values.strings) doc["strings"][k] = v;
    // Replace invalid UTF-8 rather than fail: a save must never be lost to one odd string.
    return jsonText(doc, 2) + "\n";
}

// Returns an empty string when the sizes are acceptable, otherwise the line to log. Sizes are in
// bytes, and one exactly at the limit passes. Integers have no value to measure, so setInt leaves
// `value` out.
std::string preferenceTooLong(std::string_view key, const std::string_view* value) {
    if (key.size() > kMaxPreferenceKeyBytes)
        return fmt::format("preference key of {} bytes refused: a key holds at most {}", key.size(), kMaxPreferenceKeyBytes);
    if (value && value->size() > kMaxPreferenceValueBytes)
        return fmt::format("preference {}: a value of {} bytes refused: a value holds at most {}", key, value->size(),
                           kMaxPreferenceValueBytes);
    return "";
}

PreferenceStore::PreferenceStore(std::filesystem::path file, std::string noSavingBecause) : file_(std::move(file)) {
    // Must come before load(), which moves a bad file aside only while saving is on.
    if (!noSavingBecause.empty()) stopSaving(std::move(noSavingBecause));
    if (!file_.empty()) load();
}

void PreferenceStore::load() {
    using Status = FileRead::Status;
    FileRead read = readFileLimited(file_, kMaxPreferenceBytes);
    std::string why;
    switch (read.status) {
        // No file yet is a normal first start: the store is empty, and saving stays on so the
        // first change creates it.
        case Status::Missing: return;
        case Status::Failed:
            // Unreadable is not empty: writing over it would lose every coin and unlock in it.
            stopSaving(fmt::format("cannot read preferences {} ({}); saving is off so it is not overwritten",
                                   file_.string(), read.why));
            return;
        case Status::NotAFile: why = "not a regular file"; break;
        case Status::TooLarge: why = fmt::format("larger than {} bytes", kMaxPreferenceBytes); break;
        case Status::Ok:
            // On failure parsePreferences has put its reason in `why`, and control falls to the
            // handling shared with the other unusable files.
            if (auto parsed = parsePreferences(read.bytes, &why)) {
                values_ = std::move(*parsed);
                return;
            }
            break;
    }
    if (!saving()) {  // read-only: say what is wrong, move nothing
        logWarning("preferences {} cannot be used ({}); starting empty", file_.string(), why);
        return;
    }
    // When the file cannot be moved aside, saving is off instead; keepAsCorrupt's line says so.
    if (!keepAsCorrupt(file_, why)) noSavingBecause_ = file_.string() + " cannot be kept aside";
}

void PreferenceStore::stopSaving(std::string why) {
    // The first reason is kept: once saving is off, later calls neither log nor replace it.
    if (!saving()) return;
    logWarning("{}", why);
    noSavingBecause_ = std::move(why);
}

PreferenceStore::~PreferenceStore() {
    if (dirty_ && saving()) save();
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    auto it = values_.ints.find(key);
    return it == values_.ints.end() ? def : it->second;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    auto it = values_.strings.find(key);
    return it == values_.strings.end() ? std::string(def) : it->second;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    if (const std::string why = preferenceTooLong(key); !why.empty()) return logError("{}", why);
    // Setting an int over a string changes the key's type, so the old entry goes first.
    if (auto s = values_.strings.find(key); s != values_.strings.end()) values_.strings.erase(s);
    auto it = values_.ints.find(key);
    if (it != values_.ints.end()) {
        // An unchanged value does not mark the store dirty, so setting it repeatedly costs no disk
        // writes. No erase above goes unrecorded here, since a key found among the ints was not
        // among the strings.
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.ints.emplace(std::string(key), value);
    }
    touch();
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    if (const std::string why = preferenceTooLong(key, &value); !why.empty()) return logError("{}", why);
    if (auto i = values_.ints.find(key); i != values_.ints.end()) values_.ints.erase(i);
    auto it = values_.strings.find(key);
    if (it != values_.strings.end()) {
        if (it->second == value) return;
        it->second = std::string(value);
    } else {
        values_.strings.emplace(std::string(key), std::string(value));
    }
    touch();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.ints.find(key) != values_.ints.end() || values_.strings.find(key) != values_.strings.end();
}

void PreferenceStore::deleteKey(std::string_view key) {
    bool removed = false;
    if (auto i = values_.ints.find(key); i != values_.ints.end()) values_.ints.erase(i), removed = true;
    if (auto s = values_.strings.find(key); s != values_.strings.end()) values_.strings.erase(s), removed = true;
    if (removed) touch();
}

void PreferenceStore::deleteAll() {
    if (values_.ints.empty() && values_.strings.empty()) return;
    values_ = {};
    touch();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.ints.size() + values_.strings.size());
    for (const auto& [k, v] : values_.ints) out.push_back(k);
    for (const auto& [k, v] : values_.strings) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

// True when nothing is left to write, false when changes remain unsaved; they then stay dirty.
bool PreferenceStore::save() {
    if (!dirty_) return true;
    if (file_.empty()) {  // a store without a file (worlds in tests) lives in memory only
        dirty_ = false;
        return true;
    }
    if (!saving()) return false;
    // Reset before the attempt, so after a failure tick waits a full autosaveDelay before retrying
    // instead of trying on every call.
    dirtySeconds_ = 0.0f;
    auto failed = [this](const std::string& why) {
        if (!failing_) logError("{} (retrying; further failures are not logged)", why);
        else logDebug("{}", why);
        failing_ = true;
        return false;
    };
    // What the next start would refuse to read is never written: the last good file stays.
    const std::string bytes = formatPreferences(values_);
    if (bytes.size() > kMaxPreferenceBytes)
        return failed(fmt::format("cannot save {}: it would be {} bytes, over the {} the game reads back; the file keeps "
                                  "what was saved last",
                                  file_.string(), bytes.size(), kMaxPreferenceBytes));
    // A failed folder sync counts as a failure even though the new file is in place, so the same
    // contents are written again later.
    if (const WriteResult written = writeFileAtomic(file_, bytes); !written) return failed(written.error);
    if (failing_) logInfo("preferences {} saved again", file_.string());
    failing_ = false;
    dirty_ = false;
    return true;
}

void PreferenceStore::tick(float realSeconds) {
    if (!dirty_ || !saving()) return;
    dirtySeconds_ += realSeconds;
    if (dirtySeconds_ >= autosaveDelay) save();
}

void PreferenceStore::touch() {
    // The wait runs from the first unsaved change, and later ones do not restart it, so steady
    // changes cannot put off a save forever. With a delay of 2 seconds, changes at 0 and 1.5 are
    // both written at about 2.
    if (!dirty_) dirtySeconds_ = 0.0f;
    dirty_ = true;
}

}  // namespace sky
