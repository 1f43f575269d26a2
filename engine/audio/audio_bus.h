#pragma once
// AudioBus: the volumes a player sets. Every source belongs to one bus; each bus has its gain under
// the master.
#include <cstdint>

namespace sky {

enum class AudioBus : std::uint8_t {
    /// Engines, wind, crashes, clicks, coins: everything that is not music or a voice.
    Effects,
    /// Menu and result music (ducked while a voice speaks).
    Music,
    /// The tower's radio calls and the instruction line's typing.
    Voices,
};

}  // namespace sky
