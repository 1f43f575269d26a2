#pragma once
#include <functional>
#include <memory>
#include <string>

namespace sky {

class Object;

/// A factory that builds a fresh object tree under a given root object. Content defines them;
/// World::instantiate names the instance "<name>(Clone)".
struct TemplateDef {
    std::string name;
    std::function<void(Object& root)> build;
};
/// Templates are shared, immutable and cheap to copy.
using Template = std::shared_ptr<const TemplateDef>;

/// Makes a template from a name and a builder.
inline Template makeTemplate(std::string name, std::function<void(Object&)> build) {
    return std::make_shared<const TemplateDef>(TemplateDef{std::move(name), std::move(build)});
}

}  // namespace sky
