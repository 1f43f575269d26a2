/*
 * Draws small vector icons out of rectangles, circles, triangles and thick lines, found by name. A
 * lookup tries the engine's constant table first, then the list the game fills at run time, and
 * hands the painter a pen that maps the square from -1 to 1 onto the target. The cache runs the
 * same path once per name and size, in white at the origin, then copies the stored shapes with an
 * offset and a tint. Registrations bump a shared counter, which the cache compares on each draw to
 * drop outdated shapes.
 */
#include "engine/render/icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/draw_list_2d.h"

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;
// Icons the game registered, by name.
// Counts registrations, so caches of drawn icons know when to start afresh.
unsigned& registrationCount() {
    static unsigned n = 0;
    return n;
}

// Held in a function static, so registering from another file's static initialiser works whatever
// order those run in.
std::vector<std::pair<std::string, IconPainter>>& registered() {
    static std::vector<std::pair<std::string, IconPainter>> icons;
    return icons;
}

// The pointer leads into the vector, so it holds only until the next registration, which may move
// the elements.
const IconPainter* findRegistered(std::string_view name) {
    for (const auto& [n, paint] : registered())
        if (n == name) return &paint;
    return nullptr;
}

}  // namespace

// ---- the engine's own icons, one function each (in a square from -1 to 1, y up) ----------------

namespace {

void pause(const IconPen& k) {
    k.rect(-0.55f, -0.7f, -0.15f, 0.7f, 0.08f);
    k.rect(0.15f, -0.7f, 0.55f, 0.7f, 0.08f);
}

void play(const IconPen& k) { k.tri({-0.45f, -0.7f}, {-0.45f, 0.7f}, {0.7f, 0.0f}); }

void retry(const IconPen& k) {
    k.arc(0.6f, 0.35f * kPi, 2.0f * kPi, 0.2f);
    k.tri({0.35f, 0.65f}, {0.85f, 0.45f}, {0.55f, 0.95f});
}

// A camera seen from the front: body, lens, viewfinder hump (reads as "the view", not "again").
void camera(const IconPen& k) {
    k.rect(-0.9f, -0.6f, 0.9f, 0.5f, 0.15f);
    k.rect(-0.35f, 0.4f, 0.35f, 0.7f, 0.08f);
    k.d.circle(k.p(0.0f, -0.05f), 0.4f * k.r, {0, 0, 0, 0.45f * k.col.a});
    k.ring(0.0f, -0.05f, 0.4f, 0.12f);
    k.circle(0.0f, -0.05f, 0.16f);
}

void home(const IconPen& k) {
    k.tri({-0.85f, 0.05f}, {0.85f, 0.05f}, {0.0f, 0.85f});
    k.rect(-0.6f, -0.8f, 0.6f, 0.1f);
    // The list takes a corner and a size in pixels: the door spans x from -0.18 to 0.18 and y from
    // -0.8, the wall's foot, to -0.3.
    k.d.rect({k.c.x - 0.18f * k.r, k.c.y - 0.8f * k.r, 0.36f * k.r, 0.5f * k.r}, {0, 0, 0, 0.35f * k.col.a});
}

void settings(const IconPen& k) { k.cog(); }

// A map folded in three slanted panels, with a location pin: nothing like two bars.
void map(const IconPen& k) {
    const glm::vec4 color = k.col;
    const float xs[4] = {-0.9f, -0.3f, 0.3f, 0.9f};
    for (int i = 0; i < 3; ++i) {
        // Odd panels slant the other way so that neighbours share an edge: panel 0 rises from
        // -0.75 to -0.55, and panel 1 starts at -0.55 and falls back to -0.75.
        const float lo0 = i % 2 ? -0.55f : -0.75f, lo1 = i % 2 ? -0.75f : -0.55f;
        const float hi0 = lo0 + 1.2f, hi1 = lo1 + 1.2f;
        const glm::vec4 shade = i % 2 ? glm::vec4(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a) : color;
        k.d.triangle(k.p(xs[i], lo0), k.p(xs[i + 1], lo1), k.p(xs[i + 1], hi1), shade);
        k.d.triangle(k.p(xs[i], lo0), k.p(xs[i + 1], hi1), k.p(xs[i], hi0), shade);
    }
    const glm::vec4 pin = glm::vec4(0.9f, 0.2f, 0.15f, 1.0f) * color;  // tinted like the rest, so the cache's copy matches
    k.d.circle(k.p(0.05f, 0.42f), 0.3f * k.r, pin);
    k.d.triangle(k.p(-0.2f, 0.3f), k.p(0.3f, 0.3f), k.p(0.05f, -0.2f), pin);
    k.d.circle(k.p(0.05f, 0.42f), 0.11f * k.r, color);
}

void star(const IconPen& k) { k.star(0.95f, 0.42f); }

void lock(const IconPen& k) {
    k.rect(-0.6f, -0.85f, 0.6f, 0.15f, 0.12f);
    k.arc(0.38f, 0.0f, kPi, 0.18f);
    k.line(-0.38f, 0.15f, -0.38f, 0.0f, 0.18f);
    k.line(0.38f, 0.15f, 0.38f, 0.0f, 0.18f);
}

void speaker(const IconPen& k) {
    k.rect(-0.8f, -0.3f, -0.4f, 0.3f);
    k.tri({-0.45f, 0.0f}, {0.15f, 0.75f}, {0.15f, -0.75f});
}

void sound(const IconPen& k) {
    speaker(k);
    k.arc(0.45f, -0.8f, 0.8f, 0.12f, 8);
    k.arc(0.75f, -0.8f, 0.8f, 0.12f, 10);
}

void mute(const IconPen& k) {
    speaker(k);
    k.line(0.35f, -0.35f, 0.85f, 0.35f, 0.15f);
    k.line(0.35f, 0.35f, 0.85f, -0.35f, 0.15f);
}

void close(const IconPen& k) {
    k.line(-0.6f, -0.6f, 0.6f, 0.6f, 0.25f);
    k.line(-0.6f, 0.6f, 0.6f, -0.6f, 0.25f);
}

void check(const IconPen& k) {
    k.line(-0.7f, 0.0f, -0.2f, -0.5f, 0.25f);
    k.line(-0.28f, -0.5f, 0.75f, 0.6f, 0.25f);
}

// The arrow pointing left, its corners turned by `turn`.
template <class Turn>
void arrow(const IconPen& k, Turn turn) {
    k.tri(turn(glm::vec2{0.55f, 0.75f}), turn(glm::vec2{0.55f, -0.75f}), turn(glm::vec2{-0.6f, 0.0f}));
}
void left(const IconPen& k) { arrow(k, [](glm::vec2 v) { return v; }); }
void right(const IconPen& k) { arrow(k, [](glm::vec2 v) { return glm::vec2(-v.x, v.y); }); }
// A quarter turn takes the tip from (-0.6, 0) to (0, 0.6). The lambdas for right and down mirror
// instead, so their corners run in the opposite winding.
void up(const IconPen& k) { arrow(k, [](glm::vec2 v) { return glm::vec2(v.y, -v.x); }); }
void down(const IconPen& k) { arrow(k, [](glm::vec2 v) { return glm::vec2(v.y, v.x); }); }

void minus(const IconPen& k) { k.rect(-0.7f, -0.13f, 0.7f, 0.13f, 0.05f); }

void plus(const IconPen& k) {
    minus(k);
    k.rect(-0.13f, -0.7f, 0.13f, 0.7f, 0.05f);
}

void menu(const IconPen& k) {
    for (int i = -1; i <= 1; ++i) k.rect(-0.7f, i * 0.5f - 0.1f, 0.7f, i * 0.5f + 0.1f, 0.08f);
}

void user(const IconPen& k) {
    k.circle(0, 0.4f, 0.38f);
    k.rect(-0.7f, -0.85f, 0.7f, -0.05f, 0.35f);
}

void trophy(const IconPen& k) {
    k.rect(-0.55f, -0.05f, 0.55f, 0.8f, 0.25f);
    k.rect(-0.12f, -0.55f, 0.12f, 0.0f);
    k.rect(-0.45f, -0.85f, 0.45f, -0.55f, 0.08f);
    k.ring(-0.55f, 0.45f, 0.25f, 0.1f);
    k.ring(0.55f, 0.45f, 0.25f, 0.1f);
}

struct BuiltInIcon {
    std::string_view name;
    void (*paint)(const IconPen&);
};

// A new engine icon is one function and one row; iconNames() lists them in this order.
constexpr BuiltInIcon kBuiltIn[] = {
    {"pause", pause}, {"play", play},   {"retry", retry}, {"home", home},   {"settings", settings}, {"map", map},
    {"star", star},   {"lock", lock},   {"sound", sound}, {"mute", mute},   {"close", close},       {"check", check},
    {"left", left},   {"right", right}, {"up", up},       {"down", down},   {"plus", plus},         {"minus", minus},
    {"menu", menu},   {"user", user},   {"trophy", trophy}, {"camera", camera},
};

const BuiltInIcon* builtIn(std::string_view name) {
    for (const BuiltInIcon& b : kBuiltIn)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace

// Two corners become a corner and a size, so (x0, y0) must be the lower left one. With r = 50 the
// left bar of pause, -0.55 to -0.15, comes out 20 pixels wide.
void IconPen::rect(float x0, float y0, float x1, float y1, float round) const {
    d.rect({c.x + x0 * r, c.y + y0 * r, (x1 - x0) * r, (y1 - y0) * r}, col, round * r);
}
void IconPen::circle(float x, float y, float rad) const { d.circle(p(x, y), rad * r, col); }
void IconPen::ring(float x, float y, float rad, float w) const { d.ring(p(x, y), rad * r, w * r, col); }
void IconPen::tri(glm::vec2 a, glm::vec2 b, glm::vec2 e) const { d.triangle(p(a.x, a.y), p(b.x, b.y), p(e.x, e.y), col); }
void IconPen::line(float x0, float y0, float x1, float y1, float w) const { d.line(p(x0, y0), p(x1, y1), w * r, col); }

// Approximates the curve with straight strokes. Each ends at the angle the next starts from,
// computed by the same formula, so the joints coincide. Angles run anticlockwise from the x axis;
// a step count of zero or less draws nothing.
void IconPen::arc(float rad, float from, float to, float w, int steps) const {
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * float(i) / steps, a1 = from + (to - from) * float(i + 1) / steps;
        line(rad * std::cos(a0), rad * std::sin(a0), rad * std::cos(a1), rad * std::sin(a1), w);
    }
}

void IconPen::star(float outer, float inner) const {
    std::array<glm::vec2, 10> pts;  // on the stack: icons are drawn every frame
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up: even ones lie on the outer radius,
        // odd ones on the inner.
        const float a = kPi / 2 + float(i) * kPi / 5;
        const float rad = (i % 2 ? inner : outer) * r;
        pts[i] = c + glm::vec2(std::cos(a), std::sin(a)) * rad;
    }
    // The corners are already in pixels, so tri() would map them twice; the modulo joins corner 9
    // back to corner 0.
    for (int i = 0; i < 10; ++i) d.triangle(c, pts[i], pts[(i + 1) % 10], col);
}

void IconPen::cog() const {
    ring(0, 0, 0.55f, 0.25f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        line(0.5f * std::cos(a), 0.5f * std::sin(a), 0.85f * std::cos(a), 0.85f * std::sin(a), 0.22f);
    }
}

void registerIcon(std::string name, IconPainter paint) {
    // Counted for a replacement too: the cache may hold shapes from the old painter, or a
    // remembered failure for a name that was unknown until now.
    ++registrationCount();
    for (auto& [n, p] : registered())
        if (n == name) {
            p = std::move(paint);
            return;
        }
    registered().emplace_back(std::move(name), std::move(paint));
}

std::vector<std::string> iconNames() {
    std::vector<std::string> names;
    for (const BuiltInIcon& b : kBuiltIn) names.emplace_back(b.name);
    for (const auto& [n, paint] : registered()) names.push_back(n);
    return names;
}

bool drawIcon(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color) {
    const BuiltInIcon* own = builtIn(name);
    // An engine icon wins over a registered one of the same name.
    const IconPainter* game = own ? nullptr : findRegistered(name);
    if (!own && !game) return false;
    const float side = std::min(rect.z, rect.w);
    // The name is checked first, so an empty rectangle still reports whether the icon exists.
    if (side <= 0.0f) return true;
    // A rectangle of 100 by 40 at (10, 20) gives side 40, so r = 20 and the centre is (60, 40).
    const IconPen k{d, {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f}, side * 0.5f, color};
    if (own) own->paint(k);
    else (*game)(k);
    return true;
}

bool IconCache::draw(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color) {
    if (registrations_ != registrationCount()) {
        entries_.clear();
        registrations_ = registrationCount();
    }
    // Position and colour are left out of the key, as they are applied while copying; sizes must
    // match exactly.
    const glm::vec2 size(rect.z, rect.w);
    Entry* e = nullptr;
    for (Entry& x : entries_)
        if (x.size == size && x.name == name) e = &x;
    if (!e) {
        if (entries_.size() < kSize) e = &entries_.emplace_back();
        else e = &*std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
        e->name.assign(name);
        e->size = size;
        e->shapes.clear();
        // An unknown name is kept as well, with known false, so repeated draws skip the lookup.
        e->known = drawIcon(e->shapes, name, {0.0f, 0.0f, size.x, size.y}, glm::vec4(1.0f));
    }
    // The clock rises on every draw, so no two entries share a stamp and the smallest marks the
    // one unused longest.
    e->used = ++clock_;
    if (color.a > 0.0f) d.shapes(e->shapes, {rect.x, rect.y}, color);
    return e->known;
}

}  // namespace sky
