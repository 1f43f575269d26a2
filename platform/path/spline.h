#pragma once
// Spline: a path as a scene object. Its children, in hierarchy order, are the control points; the
// curve is built from their world positions when the object comes to life and again on Refresh().
// Listeners hear of every rebuild; each is tied to its owner's lifetime, so an owner that has been
// destroyed is never called (its entry is dropped at the next notification). A LineRenderer on the
// same object, if any, is given the sampled curve: the path's debug view.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/path/spline_curve.h"

namespace sky {

class Spline : public Component {
    SKY_COMPONENT(Spline)
public:
    /// Join the last control point back to the first.
    bool closedLoop = false;
    /// How finely each span between two control points is measured.
    int samplesPerSegment = 16;

    /// The curve as last built.
    const SplineCurve& curve() const { return curve_; }
    /// Rebuilds the curve from the children's world positions and notifies the listeners.
    void Refresh();
    /// Replaces the control points with `controls` (world units), without children, and notifies.
    void setControls(std::vector<glm::vec3> controls);
    /// Calls `onChange` after every rebuild for as long as `owner` lives (an Object's or a
    /// Component's lifetime()).
    void subscribe(const Lifetime& owner, std::function<void()> onChange);
    /// Listeners whose owners are still alive.
    std::size_t listenerCount() const;

    void onCreate() override;
    void describe(Describer& d) override;

private:
    struct Listener {
        std::weak_ptr<char> owner;
        std::function<void()> onChange;
    };
    void build(std::vector<glm::vec3> controls);
    void rebuilt();

    SplineCurve curve_;
    float length_ = 0.0f;  // the curve's length, for dump and scripts
    std::vector<Listener> listeners_;
};

}  // namespace sky
