/*
 * Creates the two progress objects, the first sized by the fixed star-slot constant and the second
 * by storyLevelCount(), so adding story levels does not enlarge the first.
 */
#include "content/progress_stores.h"

#include "content/story/story_levels.h"
#include "game/progress/DataPersistance.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"

namespace content {

void placeProgressStores(sky::World& world) {
    world.createObject("DataPersistance").addComponent<DataPersistance>(kEnvironmentStarSlots);
    world.createObject("DataPersistanceForLevelCompStars")
        .addComponent<DataPersistanceForLevelCompStars>(storyLevelCount());
}

}  // namespace content
