/*
 * Turns live world objects into JSON trees, walking depth first from each root and copying names,
 * flags, transforms and component fields into new values.
 */
#include "app/dump.h"

namespace app {

namespace {
// The brace list of three numbers becomes a JSON array such as [1.0, 2.0, 3.0].
nlohmann::json vec(glm::vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

nlohmann::json dumpObject(sky::Object& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["path"] = o.path();
    j["tag"] = o.tag;
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["position"] = vec(o.transform().position());
    j["eulerAngles"] = vec(o.transform().eulerAngles());
    j["localScale"] = vec(o.transform().localScale());
    // Made an array explicitly: a default json is null, so an object without components would
    // otherwise dump null instead of [].
    auto comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        cj["fields"] = sky::fieldsJson(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    auto kids = nlohmann::json::array();
    for (const auto& ch : o.children()) kids.push_back(dumpObject(*ch));
    j["children"] = std::move(kids);
    return j;
}

nlohmann::json dumpWorld(sky::World& w) {
    auto arr = nlohmann::json::array();
    for (sky::Object* r : w.roots()) arr.push_back(dumpObject(*r));
    return arr;
}

}  // namespace app
