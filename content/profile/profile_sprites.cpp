/*
 * Paints avatars, flags and airline logos out of simple shapes, so the pictures need no image
 * files. registerProfileSprites goes through the three tables and gives the render system one
 * painter per row; nothing is drawn until a painter is called with a draw list, a rectangle and a
 * tint. The rectangle is x, y, width, height with y growing upwards. Sizes are fractions of that
 * rectangle, so one painter serves any size, and later shapes cover earlier ones, which makes the
 * drawing order part of each picture.
 */
#include "content/profile/profile_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/profile/profile_table.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/icons.h"
#include "engine/render/render_system.h"

namespace content {

namespace {

// Angles here are in radians, counted anticlockwise from the right, so 0 to kPi sweeps over the
// top.
constexpr float kPi = 3.14159265f;

// Multiplies channel by channel, alpha included: a tint of (1, 1, 1, 0.5) keeps the colours and
// halves the opacity. Each colour must pass through here, or that part would ignore the tint.
glm::vec4 tinted(glm::vec4 c, glm::vec4 tint) { return c * tint; }

// The upper half of a circle (a cap of hair), as a fan.
void halfDisc(sky::DrawList2D& d, glm::vec2 c, float r, float from, float to, glm::vec4 color) {
    // The centre comes first, then the rim points, so the polygon closes back through the centre.
    std::vector<glm::vec2> pts{c};
    const int steps = 18;
    // Runs to steps inclusive, giving 19 rim points for 18 slices; with < the arc would stop one
    // slice short of `to`. From 0 to kPi each slice is 10 degrees.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / steps;
        pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    d.polygon(pts, color);
}

void paintAvatar(sky::DrawList2D& d, glm::vec4 r, glm::vec4 tint, const AvatarRow& a) {
    // The shorter side sets the radius: a 100 x 80 rectangle gives R = 40, a face radius of 16 and
    // a head centre 4.8 above the middle.
    const float R = std::min(r.z, r.w) * 0.5f;
    const glm::vec2 c{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    d.circle(c, R, tinted(a.background, tint));
    const glm::vec4 hair = tinted(a.hair, tint);
    const glm::vec2 head = c + glm::vec2(0.0f, 0.12f * R);
    const float hr = 0.40f * R;
    // Long hair hangs behind the face, so its back part has to be painted before the shoulders,
    // neck and head; the switch below adds the top.
    if (a.style == Hair::Long) d.rect({head.x - hr * 1.1f, head.y - hr * 1.3f, hr * 2.2f, hr * 2.1f}, hair, hr * 0.6f);
    // Shoulders.
    d.rect({c.x - 0.62f * R, c.y - 0.92f * R, 1.24f * R, 0.62f * R}, tinted(a.shirt, tint), 0.3f * R);
    // Spans -0.42R to -0.02R from the centre. The shoulders end at -0.30R and the face begins at
    // -0.28R, so the neck overlaps both and leaves no gap.
    d.rect({c.x - 0.12f * R, head.y - hr * 1.35f, 0.24f * R, 0.4f * R}, tinted(a.skin, tint));  // neck
    d.circle(head, hr, tinted(a.skin, tint));
    switch (a.style) {
        case Hair::Short:
        case Hair::Long: halfDisc(d, head + glm::vec2(0.0f, 0.08f * hr), hr * 1.05f, 0.05f, kPi - 0.05f, hair); break;
        // The knot reaches down to 0.73 hr above the head centre while the hair rises to 1.13 hr,
        // so the two join.
        case Hair::Bun:
            halfDisc(d, head + glm::vec2(0.0f, 0.08f * hr), hr * 1.05f, 0.05f, kPi - 0.05f, hair);
            d.circle(head + glm::vec2(0.0f, hr * 1.15f), hr * 0.42f, hair);
            break;
        case Hair::Curly:
            for (int i = 0; i < 7; ++i) {
                // Seven curls from 27 to 153 degrees, 21 degrees apart; dividing by 6 puts the
                // last one exactly on the far end.
                const float ang = 0.15f * kPi + 0.7f * kPi * static_cast<float>(i) / 6.0f;
                d.circle(head + hr * 0.95f * glm::vec2(std::cos(ang), std::sin(ang)), hr * 0.33f, hair);
            }
            break;
        // For this style the row's hair colour paints the crown of the cap, and no hair is drawn.
        case Hair::Cap: {
            // A pilot's cap: crown, dark band, brim and a gold badge.
            halfDisc(d, head + glm::vec2(0.0f, 0.25f * hr), hr * 1.08f, 0.0f, kPi, hair);
            const glm::vec4 band = tinted({0.08f, 0.1f, 0.2f, 1.0f}, tint);
            d.rect({head.x - hr * 1.1f, head.y + 0.12f * hr, hr * 2.2f, hr * 0.28f}, band);
            // Reaches from -1.2 hr to +0.4 hr, so the brim sticks out on the left only, and it
            // overlaps the band's lower edge slightly.
            d.rect({head.x - hr * 1.2f, head.y + 0.02f * hr, hr * 1.6f, hr * 0.14f}, band, hr * 0.07f);
            d.circle(head + glm::vec2(0.0f, hr * 0.62f), hr * 0.16f, tinted({1.0f, 0.8f, 0.2f, 1.0f}, tint));
            break;
        }
        case Hair::Bald: break;
    }
    const glm::vec4 eye = tinted({0.1f, 0.08f, 0.08f, 1.0f}, tint);
    d.circle(head + glm::vec2(-0.38f * hr, -0.05f * hr), hr * 0.11f, eye);
    d.circle(head + glm::vec2(0.38f * hr, -0.05f * hr), hr * 0.11f, eye);
    // The mouth is never thinner than 1 unit, which takes effect once hr drops below about 11.
    d.line(head + glm::vec2(-0.3f * hr, -0.45f * hr), head + glm::vec2(0.3f * hr, -0.45f * hr), std::max(1.0f, hr * 0.09f),
           tinted({0.55f, 0.2f, 0.2f, 1.0f}, tint));
}

void paintFlag(sky::DrawList2D& d, glm::vec4 r, glm::vec4 tint, const CountryRow& f) {
    // Flags keep 3:2 inside their rect.
    float w = r.z, h = r.z / 1.5f;
    // Width is tried first and height limits it if needed: 90 x 90 gives a 90 x 60 flag, while 120
    // x 60 would need a height of 80 and so becomes 90 x 60. The spare space is split evenly on
    // both sides.
    if (h > r.w) {
        h = r.w;
        w = r.w * 1.5f;
    }
    const float x = r.x + (r.z - w) * 0.5f, y = r.y + (r.w - h) * 0.5f;
    const auto col = [&](int i) { return tinted(f.colors[static_cast<std::size_t>(i)], tint); };
    switch (f.pattern) {
        case FlagPattern::VerticalThree:
            // The extra half unit runs under the next stripe, so rounding can't open a seam
            // between them.
            for (int i = 0; i < 3; ++i) d.rect({x + w * static_cast<float>(i) / 3.0f, y, w / 3.0f + 0.5f, h}, col(i));
            break;
        case FlagPattern::HorizontalThree:  // top first
            // Index 0 gets the highest y because y grows upwards, which turns the table's
            // top-to-bottom order into positions.
            for (int i = 0; i < 3; ++i) d.rect({x, y + h * static_cast<float>(2 - i) / 3.0f, w, h / 3.0f + 0.5f}, col(i));
            break;
        case FlagPattern::HorizontalTwo:
            d.rect({x, y + h * 0.5f, w, h * 0.5f}, col(0));
            d.rect({x, y, w, h * 0.5f + 0.5f}, col(1));
            break;
        case FlagPattern::Disc:
            d.rect({x, y, w, h}, col(0));
            d.circle({x + w * 0.5f, y + h * 0.5f}, h * 0.3f, col(1));
            break;
        case FlagPattern::NordicCross: {
            d.rect({x, y, w, h}, col(0));
            // The upright sits left of the middle: on a 90 x 60 flag the bars are 14.4 wide and
            // the upright is centred at 32.4.
            const float bar = h * 0.24f, cx = x + w * 0.36f;
            d.rect({cx - bar * 0.5f, y, bar, h}, col(1));
            d.rect({x, y + (h - bar) * 0.5f, w, bar}, col(1));
            // Rows without an inner cross repeat colour 1 as colour 2, which skips this step.
            if (f.colors[2] != f.colors[1]) {
                const float in = bar * 0.5f;
                d.rect({cx - in * 0.5f, y, in, h}, col(2));
                d.rect({x, y + (h - in) * 0.5f, w, in}, col(2));
            }
            break;
        }
        case FlagPattern::Plus: {
            d.rect({x, y, w, h}, col(0));
            const float arm = h * 0.2f, len = h * 0.62f;
            const glm::vec2 c{x + w * 0.5f, y + h * 0.5f};
            d.rect({c.x - arm * 0.5f, c.y - len * 0.5f, arm, len}, col(1));
            d.rect({c.x - len * 0.5f, c.y - arm * 0.5f, len, arm}, col(1));
            break;
        }
    }
    // Drawn last, so the fills can't cover it; it gives white stripes an edge on a pale page.
    d.rectOutline({x, y, w, h}, tinted({0.0f, 0.0f, 0.0f, 0.35f}, tint), 1.0f);
}

void paintLogo(sky::DrawList2D& d, glm::vec4 r, glm::vec4 tint, const AirlineRow& l) {
    const float s = std::min(r.z, r.w);
    const glm::vec4 sq{r.x + (r.z - s) * 0.5f, r.y + (r.w - s) * 0.5f, s, s};
    const glm::vec2 c{sq.x + s * 0.5f, sq.y + s * 0.5f};
    const glm::vec4 e = tinted(l.emblem, tint);
    d.rect(sq, tinted(l.field, tint), s * 0.22f);
    // Half the side, so a factor of 1 reaches the edge of the square; emblem offsets stay below
    // that.
    const float u = s * 0.5f;
    switch (l.shape) {
        case Emblem::Plane: sky::drawIcon(d, "plane", {c.x - u * 0.7f, c.y - u * 0.7f, u * 1.4f, u * 1.4f}, e); break;
        case Emblem::Wings:
            d.triangle(c + glm::vec2(-0.75f * u, 0.1f * u), c + glm::vec2(-0.05f * u, -0.35f * u), c + glm::vec2(-0.1f * u, 0.15f * u), e);
            d.triangle(c + glm::vec2(0.75f * u, 0.1f * u), c + glm::vec2(0.05f * u, -0.35f * u), c + glm::vec2(0.1f * u, 0.15f * u), e);
            d.circle(c + glm::vec2(0.0f, 0.3f * u), 0.16f * u, e);
            break;
        case Emblem::Sun:
            for (int i = 0; i < 12; ++i) {
                // Twelve rays, 30 degrees apart. They start at 0.42u and the disc ends near 0.34u,
                // which leaves a gap between them.
                const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
                const glm::vec2 dir(std::cos(a), std::sin(a));
                d.line(c + dir * 0.42f * u, c + dir * 0.72f * u, 0.09f * u, e);
            }
            d.circle(c, 0.34f * u, e);
            break;
        case Emblem::Fin: {
            // Corners are listed in turn around the outline; swapping two would make the edges
            // cross.
            const glm::vec2 fin[] = {c + glm::vec2(-0.55f * u, -0.6f * u), c + glm::vec2(0.55f * u, -0.6f * u),
                                     c + glm::vec2(0.2f * u, 0.7f * u), c + glm::vec2(-0.05f * u, 0.7f * u)};
            d.polygon(fin, e);
            break;
        }
        case Emblem::Star: sky::drawIcon(d, "star", {c.x - u * 0.75f, c.y - u * 0.75f, u * 1.5f, u * 1.5f}, e); break;
        case Emblem::Stripes:
            for (int i = -1; i <= 1; ++i) {
                const glm::vec2 off(static_cast<float>(i) * 0.38f * u, 0.0f);
                d.line(c + off + glm::vec2(-0.3f * u, -0.55f * u), c + off + glm::vec2(0.3f * u, 0.55f * u), 0.18f * u, e);
            }
            break;
        case Emblem::Ring:
            d.ring(c, 0.6f * u, 0.14f * u, e);
            d.circle(c, 0.22f * u, e);
            break;
        case Emblem::Diamond: {
            const glm::vec2 dia[] = {c + glm::vec2(0.0f, 0.7f * u), c + glm::vec2(0.5f * u, 0.0f), c + glm::vec2(0.0f, -0.7f * u),
                                     c + glm::vec2(-0.5f * u, 0.0f)};
            d.polygon(dia, e);
            break;
        }
    }
}

}  // namespace

void registerProfileSprites(sky::World& world) {
    auto* rs = world.system<sky::RenderSystem>();
    // A world without a render system skips registration, so callers needn't check first.
    if (!rs) return;
    // Each painter captures its own copy of the row, so it doesn't depend on the loop index after
    // registration.
    for (std::size_t i = 0; i < kAvatars.size(); ++i)
        rs->setSprite(avatarSprite(i), [row = kAvatars[i]](sky::DrawList2D& d, glm::vec4 r, glm::vec4 c) { paintAvatar(d, r, c, row); });
    for (std::size_t i = 0; i < kCountries.size(); ++i)
        rs->setSprite(flagSprite(i), [row = kCountries[i]](sky::DrawList2D& d, glm::vec4 r, glm::vec4 c) { paintFlag(d, r, c, row); });
    for (std::size_t i = 0; i < kAirlines.size(); ++i)
        rs->setSprite(logoSprite(i), [row = kAirlines[i]](sky::DrawList2D& d, glm::vec4 r, glm::vec4 c) { paintLogo(d, r, c, row); });
}

}  // namespace content
