/*
 * Turns a TrueType file into glyphs in one distance-field atlas and gives the advances and kerning
 * used to measure text. Loading only reads the file and its metrics; a glyph is rasterised and
 * packed the first time it is asked for, then served from a cache. A helper thread can compute
 * distance fields ahead of time, but it only hands them over under a mutex: the atlas and the
 * caches have no lock, so glyph lookup, kerning and measuring belong on one thread.
 */
#include "engine/render/font.h"

#include <atomic>
#include <cmath>
#include <optional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stb_truetype.h>
#include <thread>

#include "engine/core/log.h"

namespace sky {

// One glyph's distance field, not yet in the atlas.
struct GlyphField {
    int index = 0;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> pixels;
};

struct Font::Impl {
    stbtt_fontinfo info{};  // only read after loading: fields can be made on any thread
    std::mutex guard;
    std::unordered_map<char32_t, GlyphField> prepared;  // made by `helper`, taken by glyph()
    std::thread helper;
    bool helperStarted = false;
    std::atomic<bool> stop{false};

    // Reads only `info` and its arguments, so the helper and glyph() can both run it without the
    // lock. A glyph with no outline, such as a space, comes back with empty `pixels` but a usable
    // index.
    GlyphField field(char32_t cp, float scale, int padding) const {
        GlyphField f;
        f.index = stbtt_FindGlyphIndex(&info, int(cp));
        // The outline sits at 128 and the value falls by 128 / padding per pixel outwards: with a
        // padding of 8 that is 16 a pixel, reaching 0 at the padding's edge.
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, f.index, padding, 128, 128.0f / float(padding), &f.width,
                                               &f.height, &f.xoff, &f.yoff);
        if (sdf && f.width > 0 && f.height > 0) f.pixels.assign(sdf, sdf + std::size_t(f.width) * std::size_t(f.height));
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        return f;
    }
};

// Decodes the UTF-8 sequence at `i` and moves `i` past it; `i` must be below s.size(). A bad lead
// byte, a cut-off sequence or a wrong continuation byte gives U+FFFD and advances one byte, so a
// caller's loop always ends.
char32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask 0x1f, leaving 3;
    // the next byte makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7f >> len);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    i += len;
    return cp;
}

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("font {}: cannot be read", file.string());
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stb_truetype keeps pointing into these bytes, so they must stay in place for as long as
    // `info` is used.
    f->fileData_.assign(std::istreambuf_iterator<char>(in), {});
    f->impl_ = std::make_unique<Impl>();
    const int offset = f->fileData_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->fileData_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->fileData_.data(), offset)) {
        logError("font {}: not a TrueType font", file.string());
        return nullptr;
    }
    f->scale_ = stbtt_ScaleForPixelHeight(&f->impl_->info, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &asc, &desc, &gap);
    f->ascent_ = float(asc) * f->scale_;
    f->descent_ = float(desc) * f->scale_;
    f->lineGap_ = float(gap) * f->scale_;
    f->atlas_.assign(std::size_t(kAtlasSize) * kAtlasSize, 0);
    return f;
}

// The helper holds a raw pointer to `impl_` and reads the font's bytes, so it must be joined
// before the members go. It checks `stop` between glyphs, so the wait is at most about one glyph.
Font::~Font() {
    if (impl_ && impl_->helper.joinable()) {
        impl_->stop = true;
        impl_->helper.join();
    }
}

void Font::prepareInBackground(std::u32string codepoints) {
#ifdef __EMSCRIPTEN__
    (void)codepoints;
#else
    // Only the first call has an effect; code points passed later are ignored.
    if (impl_->helperStarted) return;
    impl_->helperStarted = true;
    impl_->helper = std::thread([impl = impl_.get(), scale = scale_, cps = std::move(codepoints)] {
        for (const char32_t cp : cps) {
            if (impl->stop) return;
            // Computed before taking the lock, so glyph() never waits for a rasterisation here.
            GlyphField f = impl->field(cp, scale, kPadding);
            const std::lock_guard lock(impl->guard);
            impl->prepared.emplace(cp, std::move(f));
        }
    });
#endif
}

const Font::Glyph& Font::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    std::optional<GlyphField> ready;
    if (impl_->helperStarted) {
        const std::lock_guard lock(impl_->guard);
        if (auto it = impl_->prepared.find(cp); it != impl_->prepared.end()) {
            ready = std::move(it->second);
            impl_->prepared.erase(it);
        }
    }
    const GlyphField field = ready ? std::move(*ready) : impl_->field(cp, scale_, kPadding);
    Glyph g;
    g.index = field.index;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, field.index, &adv, &lsb);
    g.advance = float(adv) * scale_;
    const int w = field.width, h = field.height, xoff = field.xoff, yoff = field.yoff;
    const unsigned char* sdf = field.pixels.data();
    if (!field.pixels.empty()) {
        // Glyphs fill rows from left to right with a pixel between them; a row is as tall as its
        // tallest glyph, and the next starts below that.
        if (shelfX_ + w + 1 > kAtlasSize) {  // next shelf
            shelfX_ = 1;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + h + 1 > kAtlasSize) {
            if (!fullLogged_) logWarning("font atlas is full; further glyphs are not drawn");
            // The glyph is still cached with its advance, so text keeps its spacing and the
            // warning appears once.
            fullLogged_ = true;
        } else {
            for (int y = 0; y < h; ++y)
                std::memcpy(&atlas_[std::size_t(shelfY_ + y) * kAtlasSize + shelfX_], sdf + std::size_t(y) * w, std::size_t(w));
            // The quad keeps only kQuadMargin of the distance field's padding around the outline:
            // enough for the antialiased edge, without drawing the rest of the empty margin.
            const float in = float(kPadding - kQuadMargin);
            g.uv0 = {(float(shelfX_) + in) / kAtlasSize, (float(shelfY_) + in) / kAtlasSize};
            g.uv1 = {(float(shelfX_ + w) - in) / kAtlasSize, (float(shelfY_ + h) - in) / kAtlasSize};
            // stb measures yoff downwards from the baseline while this offset points up: a yoff of
            // -40 with `in` at 2 gives a top edge at 38.
            g.offset = {float(xoff) + in, float(-yoff) - in};
            g.size = {float(w) - 2.0f * in, float(h) - 2.0f * in};
            g.visible = true;
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            ++version_;
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

float Font::kerning(char32_t a, char32_t b) {
    // The face's kerning lookup walks its tables: far too slow to repeat for every pair of every
    // label each frame.
    const std::uint64_t key = (std::uint64_t(a) << 32) | std::uint64_t(b);
    // The pair is ordered, left character in the high half, so "AV" and "VA" have separate
    // entries.
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const int ia = glyph(a).index, ib = glyph(b).index;
    const float k = float(stbtt_GetGlyphKernAdvance(&impl_->info, ia, ib)) * scale_;
    return kerning_.emplace(key, k).first->second;
}

float Font::measure(std::string_view s, float size) {
    float x = 0.0f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = nextCodepoint(s, i);
        // Zero marks the start of the text, where there is no pair to kern.
        if (prev) x += kerning(prev, cp);
        x += glyph(cp).advance;
        prev = cp;
    }
    // Advances and kerning are in pixels at kBaseSize, so half that size halves the width.
    return x * size / kBaseSize;
}

Font* FontSet::regular() {
    if (!triedRegular_) {
        // Set before loading, so a missing file is tried and logged once, and later calls return
        // null.
        triedRegular_ = true;
        regular_ = Font::load(directory / "DejaVuSans.ttf");
    }
    return regular_.get();
}

Font* FontSet::bold() {
    if (!triedBold_) {
        triedBold_ = true;
        bold_ = Font::load(directory / "DejaVuSans-Bold.ttf");
    }
    // Falls back to the regular face, which may itself be null.
    return bold_ ? bold_.get() : regular();
}

}  // namespace sky
