// Feeds arbitrary text to the automation script parser, then resolves every word as an object
// path (references included) and compares it as a value. Any crash, leak, hang or large
// allocation is a bug: nothing a script holds may abort the runner.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

class Holder : public sky::Component {
    SKY_COMPONENT(Holder)
public:
    sky::Ref<sky::Object> one;
    std::vector<sky::Ref<sky::Object>> many;
    int count = 0;
    void describe(sky::Describer& d) override {
        d.field("one", one);
        d.field("many", many);
        d.field("count", count);
    }
};

// One small scene for the whole run: /A (a Holder with references) / B / C.
sky::World& world() {
    static sky::World w;
    static const bool built = [] {
        auto& root = w.createObject("A");
        auto& child = w.createObject("B", &root);
        w.createObject("C", &child);
        auto& h = root.addComponent<Holder>();
        h.one = sky::Ref<sky::Object>(&child);
        h.many = {sky::Ref<sky::Object>(&child), {}, sky::Ref<sky::Object>(&root)};
        return true;
    }();
    (void)built;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = app::parseScript(source, error);
    if (!commands) return 0;
    for (const auto& c : *commands) {
        if (!c.entry || !c.entry->check || !c.entry->run) __builtin_trap();
        for (const auto& word : c.args) {
            (void)app::resolvePath(world(), word);
            std::string got;
            for (const char* op : {"==", "<"}) {
                (void)app::compareValue(nlohmann::json(1.5), op, word, got);
                (void)app::compareValue(nlohmann::json::array({1, 2, 3}), op, word, got);
            }
        }
    }
    return 0;
}
