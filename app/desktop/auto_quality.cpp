/*
 * Counts slow frames window by window and drops the level from High to Low, with no way back up.
 */
#include "app/desktop/auto_quality.h"

#include "engine/core/log.h"

namespace app {

sky::GraphicsQuality AutoQuality::addFrame(float seconds) {
    if (level_ == sky::GraphicsQuality::Low || ++seen_ <= warmupFrames) return level_;
    ++inWindow_;
    if (seconds > slowFrameSeconds) ++slow_;
    if (inWindow_ >= windowFrames) {
        // With the defaults, 30 slow frames of 120 keep High and 31 drop it.
        if (float(slow_) > slowShare * float(inWindow_)) {
            level_ = sky::GraphicsQuality::Low;
            sky::logInfo("graphics: high quality does not hold the frame rate here ({} of {} frames slow); low for this run",
                         slow_, inWindow_);
        }
        inWindow_ = slow_ = 0;
    }
    return level_;
}

}  // namespace app
