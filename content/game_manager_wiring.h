#pragma once
// Content sets GameManager's private scene references here, the way a scene editor would. One
// accessor per field; add the ones a scene part needs.
#include <vector>

#include "engine/core/template.h"
#include "game/gameplay/GameManager.h"

struct GameManagerWiring {
    static std::vector<sky::Ref<sky::Object>>& Planes(GameManager& g) { return g.Planes; }
    static std::vector<sky::Template>& planesDummy(GameManager& g) { return g.planesDummy; }
    static std::vector<sky::Ref<sky::Object>>& planesBtns(GameManager& g) { return g.planesBtns; }
    static sky::Ref<sky::Text>& SpeedText(GameManager& g) { return g.SpeedText; }
    static sky::Ref<sky::Text>& totalStarsCollectedText1(GameManager& g) { return g.totalStarsCollectedText1; }
    static sky::Ref<sky::Text>& totalStarsCollectedText2(GameManager& g) { return g.totalStarsCollectedText2; }
    static bool& isEnteredInPlane(GameManager& g) { return g.isEnteredInPlane; }
    static float& distanceTravelled(GameManager& g) { return g.distanceTravelled; }
    static glm::vec3& vehiclePosForFlightReward(GameManager& g) { return g.vehiclePosForFlightReward; }
};
