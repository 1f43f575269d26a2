#pragma once
// The moving parts of a plane and its destruction: the retractable gear played on the plane's
// animator, the control surfaces stepping after the joystick, and the crash that breaks the model
// into burnt debris, throws the pilot out and fails the level 3 s later.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

class RotateParts : public sky::Component {
    SKY_COMPONENT(RotateParts)
public:
    // Control-surface steps per unit of joystick deflection.
    static constexpr float kStepsPerAxis = 35.0f;
    // Seconds between the explosion and the failure report.
    static constexpr float kFailDelay = 3.0f;
    // Mass of the fuselage debris, thrown up by jetExplosionForce.
    static constexpr float kBodyDebrisMass = 20.0f;

    std::vector<sky::Ref<sky::Object>> verticalRotatingParts;
    std::vector<sky::Ref<sky::Object>> leftSideVerticalRotatingParts;
    std::vector<sky::Ref<sky::Object>> rightSideVerticalRotatingParts;
    std::vector<sky::Ref<sky::Object>> horizontalRotatingParts;
    glm::vec3 postiveAngle{0.0f};
    glm::vec3 negativeAngle{0.0f};
    glm::vec3 positiveHorizontalAngle{0.0f};
    glm::vec3 negativeHorizontalAngle{0.0f};
    bool shouldRotate = false;
    int ietrationsVertical = 0;
    int iterationsLeft = 0;
    int iterationsRight = 0;
    int iterationsHorizontal = 0;
    float rotationVal = 0.0f;
    bool canTyersFold = false;
    bool open = true;
    float ragDollExplosionForce = 0.0f;
    float jetExplosionForce = 0.0f;
    /// The burnt debris: its colour and gloss (pure black with no gloss unless content sets a
    /// charred look that still shows its shading and edges).
    glm::vec4 burntColor{0.0f, 0.0f, 0.0f, 1.0f};
    float burntGlossiness = 0.0f;
    /// Each piece lands somewhere between burntColor and this (the same for every crash), so a
    /// wreck reads as charred metal and ash rather than one flat silhouette.
    glm::vec4 burntAshColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool jetExploded = false;

    void OpenCloseTyres();
    void CloseTyres();
    /// Plays a gear state at a playback speed; reversing half-way continues from the mirrored point.
    void ChangeTyresState(float speed, const std::string& name);
    void TyresClosed();
    void TyresOpened();
    void ExplodeTheJet();
    void jetExplode();
    void delayForLevelFailed();

    void onActivate() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;

    /// One frame of a control-surface group: the counter chases steps x N x axis, each part moving
    /// at most one step (`down` when the counter falls, `up` when it rises).
    static void stepGroup(const std::vector<sky::Ref<sky::Object>>& parts, float axis, int& counter,
                          float& rotationVal, glm::vec3 down, glm::vec3 up);

private:
    void throwPilot();
    void breakModel();
};
