#include "app/progress_command.h"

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

Json preferencesJson(const std::filesystem::path& dataDir) {
    const auto file = dataDir / sky::kPreferenceFileName;
    Json out;
    out["file"] = file.filename().string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out["keys"] = Json::object();  // first run: nothing set
        return out;
    }
    const auto bytes = sky::readFile(file);
    if (!bytes) {
        out["error"] = "cannot be read";
        return out;
    }
    std::string why;
    const auto values = sky::parsePreferences(*bytes, &why);
    if (!values) {
        out["error"] = "cannot be parsed: " + why + " (the game keeps it aside and starts empty)";
        return out;
    }
    auto put = [&](Json& keys, const std::string& key) {
        if (auto i = values->ints.find(key); i != values->ints.end()) keys[key] = i->second;
        if (auto s = values->strings.find(key); s != values->strings.end()) keys[key] = s->second;
    };
    Json keys = Json::object();
    for (const auto& k : ProgressKeys::fixedKeys()) put(keys, std::string(k.name));
    // Built keys in index order ("Jet2" before "Jet10"), planes first.
    std::vector<std::pair<std::string, std::string>> built;  // (prefix, key)
    auto collect = [&](const auto& m) {
        for (const auto& [key, v] : m)
            if (ProgressKeys::isBuiltKey(key)) built.emplace_back(key.substr(0, key.find_first_of("0123456789")), key);
    };
    collect(values->ints);
    collect(values->strings);
    std::sort(built.begin(), built.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first == ProgressKeys::JetPrefix;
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
    std::string add(const Json& value) {
        std::string key = "@@compact" + std::to_string(lines.size()) + "@@";
        lines.emplace_back("\"" + key + "\"", value.dump());
        return key;
    }
    std::string apply(std::string text) const {
        for (const auto& [key, json] : lines)
            // From the end: the records come last, after any player-chosen text.
            if (auto at = text.rfind(key); at != std::string::npos) text.replace(at, key.size(), json);
        return text;
    }
};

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
            out["error"] = r.detail + " (every slot reads 0; the next save keeps it as " +
                           sky::corruptPath(file.pathIn(dataDir)).filename().string() + ")";
            break;
    }
    return out;
}
}  // namespace

int runProgressCommand(const std::filesystem::path& dataDir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        sky::logError("progress: data directory {} does not exist", dataDir.string());
        return 1;
    }
    Json doc;
    doc["dataDir"] = dataDir.string();
    doc["preferences"] = preferencesJson(dataDir);
    Json records;
    const StarRecordFile shared{std::string(DataPersistance::kFileName), std::string(DataPersistance::kClassName)};
    const StarRecordFile levels{std::string(DataPersistanceForLevelCompStars::kFileName),
                                std::string(DataPersistanceForLevelCompStars::kClassName)};
    Compact compact;
    records[shared.fileName()] = recordJson(shared, dataDir, compact);
    records[levels.fileName()] = recordJson(levels, dataDir, compact);
    doc["records"] = std::move(records);
    // Replace bad UTF-8 (a damaged name) instead of failing the whole report.
    out << compact.apply(doc.dump(2, ' ', false, Json::error_handler_t::replace)) << '\n';
    return 0;
}
