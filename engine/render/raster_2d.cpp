/*
 * Draws a 2D draw list on the CPU by supersampling. rasterise() walks the triangles in index
 * order, interpolates colour and uv at each covered sample, scales alpha by shapeAlpha() and
 * blends into a premultiplied buffer. Only after the last triangle are the samples averaged into
 * pixels, converted to straight alpha and flipped so that the top row comes first.
 */
#include "engine/render/raster_2d.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/draw_list_2d.h"

namespace sky {

namespace {

// The coverage the UI shader gives a shape at a point (the vertex's interpolated uv).
float shapeAlpha(const glm::vec4& shape, glm::vec2 uv) {
    const float mode = shape.x;
    if (mode < 0.5f) return 1.0f;
    if (mode < 1.5f || (mode > 2.5f && mode < 9.5f)) return 0.0f;  // glyphs and textures: not drawn
    // The shape is a rounded rectangle around uv (0, 0) with half extents y, z and corner radius
    // w; d is the signed distance to its edge, negative inside. With half extents 10 x 5 and
    // radius 2, the point (10, 0) gives q = (2, -3), d = 0 and a coverage of 0.5.
    const glm::vec2 q = glm::abs(uv) - glm::vec2(shape.y, shape.z) + shape.w;
    const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - shape.w;
    float a = std::clamp(0.5f - d, 0.0f, 1.0f);
    // The part of the mode above 10 is the ring's thickness, measured inward from the edge. Mode
    // 13 keeps d from -3 to 0, with a one-pixel ramp at both borders.
    if (mode > 9.5f) a *= std::clamp(0.5f + d + (mode - 10.0f), 0.0f, 1.0f);
    return a;
}

// "Over" blending of a straight-alpha colour into a premultiplied accumulator.
void blend(glm::vec4& dst, glm::vec4 src) {
    const glm::vec3 rgb = glm::vec3(src) * src.a;
    dst = glm::vec4(rgb + glm::vec3(dst) * (1.0f - src.a), src.a + dst.a * (1.0f - src.a));
}

}  // namespace

std::vector<std::uint8_t> rasterise(const DrawList2D& list, int width, int height, int samples) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || samples < 1 || samples > 8) return {};
    const int sw = width * samples, sh = height * samples;
    // Premultiplied colour at every sample, origin bottom-left as the draw list counts.
    std::vector<glm::vec4> acc(std::size_t(sw) * sh, glm::vec4(0.0f));
    const auto verts = list.vertices();
    const auto idx = list.indices();
    const float k = float(samples);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex2D& a = verts[idx[t]];
        const Vertex2D& b = verts[idx[t + 1]];
        const Vertex2D& c = verts[idx[t + 2]];
        const glm::vec2 pa = a.position * k, pb = b.position * k, pc = c.position * k;
        // Signed, so dividing by it makes the weights below positive inside for either winding.
        const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({pa.x, pb.x, pc.x}))));
        const int x1 = std::min(sw - 1, int(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({pa.y, pb.y, pc.y}))));
        const int y1 = std::min(sh - 1, int(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float wa = ((pb.x - p.x) * (pc.y - p.y) - (pc.x - p.x) * (pb.y - p.y)) / area;
                const float wb = ((pc.x - p.x) * (pa.y - p.y) - (pa.x - p.x) * (pc.y - p.y)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                // The shape's uv is in pixels of the final image, as the shader sees it.
                const glm::vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
                glm::vec4 col = a.color * wa + b.color * wb + c.color * wc;
                // The shape is read from the first vertex only, so a triangle's three vertices
                // must agree on it.
                col.a *= shapeAlpha(a.shape, uv);
                // Later triangles cover earlier ones, so index order is drawing order.
                if (col.a > 0.0f) blend(acc[std::size_t(y) * sw + x], col);
            }
    }
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4);
    const float n = float(samples * samples);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) sum += acc[std::size_t(y * samples + sy) * sw + x * samples + sx];
            sum /= n;
            // Dividing after the average keeps empty samples from darkening edges: one opaque red
            // sample out of 16 gives pure red with alpha 1/16, stored as 16.
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* px = &out[(std::size_t(height - 1 - y) * width + x) * 4];  // top row first
            for (int i = 0; i < 3; ++i) px[i] = std::uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
            px[3] = std::uint8_t(std::lround(std::clamp(sum.a, 0.0f, 1.0f) * 255.0f));
        }
    return out;
}

}  // namespace sky
