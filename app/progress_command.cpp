/*
 * Prints one JSON report on a data folder: its preferences, then its two star record files. A file
 * the game cannot use is described inside the report and sets a shared flag, so the rest is still
 * printed and only the exit code turns to 1; a missing file is normal. Star arrays take a detour:
 * Compact keeps each as one-line text and puts a marker in the document, and the markers are
 * swapped out once the whole report has been laid out.
 */
#include "app/progress_command.h"
#include "engine/core/json_text.h"

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preference_store.h"
#include "game/progress/DataPersistance.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/StarRecordFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

namespace {
using Json = nlohmann::ordered_json;

// Sets `bad` when the file is there but the game cannot use it.
Json preferencesJson(const std::filesystem::path& dataDir, bool& bad) {
    const auto file = dataDir / sky::kPreferenceFileName;
    Json out;
    out["file"] = file.filename().string();
    using Status = sky::FileRead::Status;
    const sky::FileRead read = sky::readFileLimited(file, sky::kMaxPreferenceBytes);
    // Returns the report built so far, with the file name and the error but no "keys", so each
    // failing case can return it directly.
    auto error = [&](std::string why) {
        bad = true;
        out["error"] = std::move(why);
        return out;
    };
    switch (read.status) {
        case Status::Missing: out["keys"] = Json::object(); return out;  // first run: nothing set
        case Status::Failed: return error("cannot be read: " + read.why + " (the game does not save over it)");
        case Status::NotAFile: return error("not a regular file (the game keeps it aside and starts empty)");
        case Status::TooLarge: return error("larger than 1 MiB (the game keeps it aside and starts empty)");
        case Status::Ok: break;
    }
    std::string why;
    const auto values = sky::parsePreferences(read.bytes, &why);
    if (!values) return error("cannot be parsed: " + why + " (the game keeps it aside and starts empty)");
    // A key absent from both maps adds nothing. If a key is in both, the string is written last
    // and is the one shown.
    auto put = [&](Json& keys, const std::string& key) {
        if (auto i = values->ints.find(key); i != values->ints.end()) keys[key] = i->second;
        if (auto s = values->strings.find(key); s != values->strings.end()) keys[key] = s->second;
    };
    // Starts as an object so that a file without known keys prints as {} and not as null. The JSON
    // type keeps insertion order, so the order of the put() calls is the order printed.
    Json keys = Json::object();
    for (const auto& k : ProgressKeys::fixedKeys()) put(keys, std::string(k.name));
    // Built keys in index order ("Jet2" before "Jet10"), planes first.
    std::vector<std::pair<std::string, std::string>> built;  // (prefix, key)
    // The prefix is the text before the first digit, "Jet" for "Jet10". A key found in both maps
    // is collected twice, which only writes the same entry again.
    auto collect = [&](const auto& m) {
        for (const auto& [key, v] : m)
            if (ProgressKeys::isBuiltKey(key)) built.emplace_back(key.substr(0, key.find_first_of("0123456789")), key);
    };
    collect(values->ints);
    collect(values->strings);
    std::sort(built.begin(), built.end(), [](const auto& a, const auto& b) {
        // Gives a valid sort order only while there is at most one prefix besides JetPrefix; a
        // third would need a real comparison between prefixes.
        if (a.first != b.first) return a.first == ProgressKeys::JetPrefix;
        // With equal prefixes, the shorter key has fewer digits and so the smaller index, which
        // avoids parsing the number.
        if (a.second.size() != b.second.size()) return a.second.size() < b.second.size();
        return a.second < b.second;
    });
    for (const auto& [prefix, key] : built) put(keys, key);
    out["keys"] = std::move(keys);
    return out;
}

// Star arrays are printed on one line each; they stand in the document as placeholders.
struct Compact {
    std::vector<std::pair<std::string, std::string>> lines;  // placeholder, compact JSON
    // The caller stores the returned marker as an ordinary JSON string. Once printed it has quotes
    // around it, so the saved search text includes them; replacing "@@compact0@@" with its quotes
    // leaves a bare array such as [3,0,1].
    std::string add(const Json& value) {
        std::string key = "@@compact" + std::to_string(lines.size()) + "@@";
        lines.emplace_back("\"" + key + "\"", sky::jsonText(value));
        return key;
    }
    // Has to run on the finished text, since indenting the document would spread an array over
    // many lines.
    std::string apply(std::string text) const {
        for (const auto& [key, json] : lines)
            // From the end: the records come last, after any player-chosen text.
            if (auto at = text.rfind(key); at != std::string::npos) text.replace(at, key.size(), json);
        return text;
    }
};

// Describes the state without judging it: a missing file gets an error text too, and the caller
// decides which states count as bad.
Json recordJson(const StarRecordFile& file, const std::filesystem::path& dataDir, Compact& compact) {
    const StarRecord r = file.read(dataDir);
    Json out;
    out["class"] = file.className();
    switch (r.state) {
        case StarRecord::State::Ok:
            out["status"] = "ok";
            out["stars"] = compact.add(r.stars);
            break;
        case StarRecord::State::Missing:
            out["status"] = "missing";
            out["error"] = "no such file (every slot reads 0)";
            break;
        case StarRecord::State::OtherClass:
            out["status"] = "other class";
            out["error"] = "the root object is " + r.detail + " (every slot reads 0)";
            break;
        case StarRecord::State::Undecodable:
            out["status"] = "undecodable";
            out["error"] = r.detail + " (every slot reads 0; the game keeps it aside)";
            break;
        case StarRecord::State::Unreadable:
            out["status"] = "unreadable";
            out["error"] = r.detail + " (every slot reads 0; the game does not write over it)";
            break;
    }
    return out;
}
}  // namespace

int runProgressCommand(const std::filesystem::path& dataDir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        sky::logError("progress: data directory {} {}", dataDir.string(),
                      std::filesystem::exists(dataDir, ec) ? "is not a folder" : "does not exist");
        return 1;
    }
    Json doc;
    doc["dataDir"] = dataDir.string();
    bool bad = false;
    doc["preferences"] = preferencesJson(dataDir, bad);
    Json records;
    const StarRecordFile shared{std::string(DataPersistance::kFileName), std::string(DataPersistance::kClassName)};
    const StarRecordFile levels{std::string(DataPersistanceForLevelCompStars::kFileName),
                                std::string(DataPersistanceForLevelCompStars::kClassName)};
    Compact compact;
    for (const StarRecordFile* file : {&shared, &levels}) {
        records[file->fileName()] = recordJson(*file, dataDir, compact);
        // Read at once, because adding the next record can move the stored entries and leave this
        // reference dangling.
        const auto& status = records[file->fileName()]["status"];
        bad = bad || (status != "ok" && status != "missing");
    }
    // Records go in last because Compact::apply() searches from the end: marker-like text in the
    // folder name or a preference comes earlier and is left alone.
    doc["records"] = std::move(records);
    // Replace bad UTF-8 (a damaged name) instead of failing the whole report.
    out << compact.apply(sky::jsonText(doc, 2)) << '\n';
    return bad ? 1 : 0;
}
