#pragma once
// The game's analytics funnel: the event names and the one call that sends them.
#include <string_view>

namespace sky {
class World;
}

namespace AnalyticsEvents {

inline constexpr std::string_view UserEnteredGamePlay = "UserEnteredGamePlay";
inline constexpr std::string_view UserClickedPlay = "UserClickedPlay";
inline constexpr std::string_view UserClickedPause = "UserClickedPause";
inline constexpr std::string_view UserClickedResume = "UserClickedResume";
inline constexpr std::string_view UserClickedMenu = "UserClickedMenu";
inline constexpr std::string_view UserCompletedLevel = "UserCompletedLevel";
inline constexpr std::string_view UserCompletedOneOFSmallLevels = "UserCompletedOneOFSmallLevels";
inline constexpr std::string_view UserFailedTheLevel = "UserFailedTheLevel";

/// Sends the event `name` (no parameters) to the analytics service. Without a service in the
/// world (or with it switched off) the event is dropped; an empty name is logged and dropped.
void SendEvent(sky::World& world, std::string_view name);

}  // namespace AnalyticsEvents
