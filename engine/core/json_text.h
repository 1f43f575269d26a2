#pragma once
// Every JSON the game writes (saves, logs, dumps) goes through here: a text holding bytes that are
// not UTF-8 (a damaged name, a stray byte from a script) is written with replacement characters
// instead of aborting the write.
#include <nlohmann/json.hpp>
#include <string>

namespace sky {

/// `j` (a json or an ordered_json) as text: compact with `indent` -1, else indented by that many spaces.
template <class Json>
std::string jsonText(const Json& j, int indent = -1) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace sky
