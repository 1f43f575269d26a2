#pragma once
// Font: a TrueType face rasterised on demand into a signed-distance glyph atlas (stb_truetype),
// so text stays crisp at any size from one small atlas.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sky {

/// Decodes one UTF-8 code point at `i` and advances it; bad bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view s, std::size_t& i);

class Font {
public:
    /// Where a glyph sits in the atlas and how to place it, at the atlas's base pixel size.
    struct Glyph {
        glm::vec2 uv0{0.0f}, uv1{0.0f};  // atlas corners (uv0 top-left, v down)
        glm::vec2 offset{0.0f};          // top-left corner from the pen position, y up, base pixels
        glm::vec2 size{0.0f};            // quad size, base pixels
        float advance = 0.0f;            // pen advance, base pixels
        bool visible = false;            // false for spaces and glyphs the atlas had no room for
        int index = 0;                   // the face's glyph index (kerning is looked up by it)
    };

    /// Loads a .ttf file; null and one log line when it cannot be read or parsed.
    static std::unique_ptr<Font> load(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph for `cp`, rasterised into the atlas on first use (missing glyphs use the face's fallback).
    const Glyph& glyph(char32_t cp);
    /// Rasterises the glyphs of `codepoints` on a thread of its own, so that glyph() only has to
    /// place them in the atlas (the first screens' text, readied while the window opens). Once per
    /// font; nothing where there are no threads.
    void prepareInBackground(std::u32string codepoints);
    /// Extra advance between two code points, base pixels (looked up once per pair).
    float kerning(char32_t a, char32_t b);
    /// Pixel size the atlas is made at; glyph metrics scale by size / baseSize().
    float baseSize() const { return kBaseSize; }
    /// Ascent, descent (negative) and line gap at `size` pixels.
    float ascent(float size) const { return ascent_ * size / kBaseSize; }
    float descent(float size) const { return descent_ * size / kBaseSize; }
    float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / kBaseSize; }
    /// Width of one line of UTF-8 text at `size` pixels.
    float measure(std::string_view utf8, float size);

    /// The atlas: one byte per pixel (distance, 128 = on the outline), atlasSize() square.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasSize() const { return kAtlasSize; }
    /// Changes whenever glyphs are added (backends re-upload then).
    std::uint64_t atlasVersion() const { return version_; }
    /// Distance, in atlas pixels, that the 0..255 range spans on each side of the outline.
    float sdfSpread() const { return kPadding; }

private:
    Font() = default;
    static constexpr float kBaseSize = 48.0f;
    static constexpr int kAtlasSize = 1024;
    static constexpr int kPadding = 6;
    static constexpr int kQuadMargin = 3;  // atlas pixels of padding a glyph's quad keeps
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::uint8_t> fileData_;
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;  // by (first << 32 | second) code point
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    std::uint64_t version_ = 1;
    bool fullLogged_ = false;
};

/// The game's two faces; loaded on first use from the font directory.
class FontSet {
public:
    /// Directory holding DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    std::filesystem::path directory = "/usr/share/fonts/truetype/dejavu";
    /// The regular and bold faces; null (logged once) when the file is missing.
    Font* regular();
    Font* bold();

private:
    std::unique_ptr<Font> regular_, bold_;
    bool triedRegular_ = false, triedBold_ = false;
};

}  // namespace sky
