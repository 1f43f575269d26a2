#pragma once
// The check behind ref(): every reference a component lists as must-be-set, found empty.
#include <string>
#include <vector>

namespace sky {

class Object;
class World;

/// "PATH Component.field" (or "field[i]" for a list element) for each reference listed with ref()
/// that is empty in `root`'s subtree, inactive objects and disabled components included.
std::vector<std::string> unsetReferences(const Object& root);

/// The same over every root of the world and over one instance of every template a described field
/// reaches ("template NAME: ..." lines). The instances are built under an inactive holder, so none
/// comes to life, and are destroyed at the end of the frame.
std::vector<std::string> unsetReferences(World& world);

}  // namespace sky
