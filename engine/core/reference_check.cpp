/*
 * Lists the required reference fields that are empty, by having each component describe its fields
 * to a visitor. Walk gathers two things on the way: the messages for empty fields and the
 * templates the fields point to. The Object overload checks one subtree and leaves its templates
 * unopened. The World overload goes on to instantiate each distinct template and walks the
 * instance too.
 */
#include "engine/core/reference_check.h"

#include <set>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {
namespace {

// Walks a subtree's described fields: the empty must-be-set ones, and every template met.
struct Walk {
    std::string prefix;
    std::vector<std::string> unset;
    std::vector<Template> templates;

    void object(const Object& o) {
        for (const auto& c : o.components()) component(o, *c);
        for (const auto& child : o.children()) object(*child);
    }

    void component(const Object& o, Component& c) {
        struct Fields : Describer {
            Walk* walk;
            const Object* owner;
            Component* comp;
            bool wantsOps() const override { return false; }
            void onField(std::string_view name, const FieldRef& f) override {
                // Runs before the required test, so templates held by optional fields are still
                // collected.
                if (f.templates)
                    for (const Template& t : f.templates()) {
                        if (t) walk->templates.push_back(t);
                    }
                if (!f.required) return;
                const std::string where = walk->prefix + owner->path() + " " + std::string(comp->typeName()) + "." + std::string(name);
                if (f.object && !f.object()) walk->unset.push_back(where);
                if (f.count)
                    for (std::size_t i = 0; i < f.count(); ++i)
                        if (!f.objectAt(i)) walk->unset.push_back(where + "[" + std::to_string(i) + "]");
                if (f.templates) {
                    const std::vector<Template> all = f.templates();
                    // A lone template is reported by field name only; with several, the empty
                    // second one ends in "[1]".
                    for (std::size_t i = 0; i < all.size(); ++i)
                        if (!all[i]) walk->unset.push_back(all.size() == 1 ? where : where + "[" + std::to_string(i) + "]");
                }
            }
        } fields;
        fields.walk = this;
        fields.owner = &o;
        fields.comp = &c;
        c.describe(fields);
    }
};

}  // namespace

std::vector<std::string> unsetReferences(const Object& root) {
    Walk w;
    w.object(root);
    return w.unset;
}

std::vector<std::string> unsetReferences(World& world) {
    Walk w;
    for (const Object* r : world.roots()) w.object(*r);

    // Created after the roots are walked, so it is not checked itself. Being inactive, it keeps
    // the instances below it inactive in the hierarchy.
    Object& holder = world.createObject("ReferenceCheck");
    holder.setActive(false);
    std::set<const TemplateDef*> seen;
    for (std::size_t i = 0; i < w.templates.size(); ++i) {  // grows as instances reach more templates
        // Copied, and the loop runs by index, because walking the instance can append to the
        // vector and move its elements.
        const Template t = w.templates[i];
        // Visiting each definition once also ends the loop when templates refer to each other in a
        // circle.
        if (!seen.insert(t.get()).second) continue;
        w.prefix = "template " + t->name + ": ";
        w.object(world.instantiate(t, &holder));
    }
    // The instances are children of the holder, so they go with it.
    world.destroy(holder);
    return w.unset;
}

}  // namespace sky
