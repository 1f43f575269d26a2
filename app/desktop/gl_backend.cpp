/*
 * Draws a RenderFrame with OpenGL: shadow map, camera passes, optional edge smoothing, then the 2D
 * layer, in that order. Meshes and render textures are uploaded when first drawn and own their GL
 * copies, while fonts, programs and streaming buffers belong to the backend; a shared registry
 * lets either side be destroyed first. Model matrices travel through one float texture that is
 * refilled for the shadow map and again for the camera pass, so a draw must follow its own upload.
 * Surface and sky shaders are compiled as variants chosen by an integer key. Helpers assume
 * texture unit 0 is active and that culling, depth writes and blending are at their opaque
 * defaults, and they put these back when they finish.
 */
#include "app/desktop/gl_backend.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2: the same ES 3.0 calls
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/desktop/gl_shaders.h"
#include "app/desktop/noise_texture.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/render_texture.h"
#include "engine/core/saturate.h"

namespace app {

namespace {

using namespace sky;

// Texels in a row of the instance matrices' texture (four a matrix).
constexpr int kInstanceRow = 1024;

// Builds one shader stage from pieces and returns its GL name, or 0 after logging the driver's
// message. The macros come before the shared snippets and the body because GLSL expands a macro
// only after its definition. NOISE_CELLS and INSTANCE_ROW are taken from the C++ constants, so the
// shader's addressing cannot drift from the texture sizes used here.
GLuint compile(GLenum kind, bool es, const std::string& defines, const char* body, const char* name) {
    const std::string src = shaders::glslPrefix(es) + defines + "#define NOISE_CELLS " + std::to_string(kNoiseCells) +
                            "\n#define INSTANCE_ROW " + std::to_string(kInstanceRow) + "\n" + shaders::kNoise +
                            shaders::kDistanceFog + (kind == GL_VERTEX_SHADER ? shaders::kInstances : "") + body;
    const char* p = src.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        logError("shader {} does not compile: {}", name, buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked program with what is known of its uniforms. GL keeps uniform values in the program
// object, so the cached values stay true while other programs are in use. A uniform sent through
// set() must not also be sent with a direct glUniform call, or the cache would hold a stale value
// and skip a needed update.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    std::unordered_map<GLint, glm::vec4> values;  // what set() last gave each uniform
    int pass = -1;  // the draw list whose shared uniforms it holds
    GLint u(const char* name) {
        // A name the program does not have is cached as -1 too, so it is looked up once. GL
        // silently ignores glUniform calls on location -1, which lets callers set uniforms that a
        // variant has compiled out.
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
    // A float uniform of `n` (1, 2 or 4) components of the program in use, sent only when it
    // changes: materials share most values, and every call costs a browser a validation step.
    void set(const char* name, glm::vec4 v, int n) {
        const GLint at = u(name);
        if (at < 0) return;
        // The first value is sent even though try_emplace has already stored it; later ones go out
        // only when they differ. All four components are compared whatever `n` is, so callers fill
        // the unused ones with a constant, here zero.
        auto [it, fresh] = values.try_emplace(at, v);
        if (!fresh && it->second == v) return;
        it->second = v;
        if (n == 1) glUniform1f(at, v.x);
        else if (n == 2) glUniform2fv(at, 1, &v.x);
        else glUniform4fv(at, 1, &v.x);
    }
};

// Both stages are compiled before either is checked, so one run logs the errors of both. If a
// stage fails, prog.id stays 0; if linking fails, prog.id still names the broken program and the
// caller, or ~Impl, has to delete it.
bool link(Program& prog, bool es, const char* vs, const char* fs, const char* name, const std::string& defines = {}) {
    GLuint v = compile(GL_VERTEX_SHADER, es, defines, vs, name);
    GLuint f = compile(GL_FRAGMENT_SHADER, es, defines, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    prog.id = glCreateProgram();
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    glLinkProgram(prog.id);
    // Deleting an attached shader only marks it: GL frees it together with the program. Doing it
    // here leaves the program as the single thing to clean up.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(prog.id, sizeof buf, nullptr, buf);
        logError("shader program {} does not link: {}", name, buf);
        return false;
    }
    return true;
}

// Declared ahead because the copies point to the registry and the registry points back to them.
// Their destructors are defined below LiveCopies, since they need its members.
struct LiveCopies;

// A mesh's buffers, owned by the mesh: they go when it does.
struct GpuMesh : GpuCopy {
    // The vertex array records the attribute layout and the index buffer, so binding `vao` alone
    // prepares the mesh for drawing.
    GLuint vao = 0, vbo = 0, ibo = 0;
    bool flat = false;  // see flatShaded
    std::weak_ptr<LiveCopies> live;  // expired once the backend is gone
    ~GpuMesh() override;
    void release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// A render texture's framebuffer, owned by the texture.
struct GpuTarget : GpuCopy {
    // Colour is a texture because the UI samples it later; depth is a renderbuffer because nothing
    // reads it back.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::weak_ptr<LiveCopies> live;
    ~GpuTarget() override;
    void release() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

// The copies this backend made that are still alive, so it can free them when it goes first.
struct LiveCopies {
    // Plain pointers, owned by the meshes and textures. A copy is inserted when it is made and
    // erases itself in its destructor, so no entry outlives its object.
    std::unordered_set<GpuMesh*> meshes;
    std::unordered_set<GpuTarget*> targets;
};

// When the lock succeeds the backend still exists, so the GL names are deleted and the entry
// removed. When it fails, ~Impl has already released them, and no GL call is made, as the context
// may be gone too.
GpuMesh::~GpuMesh() {
    if (auto l = live.lock()) {
        release();
        l->meshes.erase(this);
    }
}

GpuTarget::~GpuTarget() {
    if (auto l = live.lock()) {
        release();
        l->targets.erase(this);
    }
}

// A font's atlas texture and the atlas version it was filled from; fontTexture compares versions
// to decide on a new upload.
struct GpuFont {
    GLuint tex = 0;
    std::uint64_t version = 0;
};

// The line vertex array reads the colour at byte 12, straight after the three position floats. A
// field added or moved here needs the same change in init().
struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
};

struct WorldTextVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The surface program's pattern numbers (TEX_KIND in gl_shaders.h) are the enum's.
static_assert(int(ProceduralTexture::Checker) == 1 && int(ProceduralTexture::Grass) == 2 &&
              int(ProceduralTexture::Asphalt) == 3 && int(ProceduralTexture::Water) == 4 &&
              int(ProceduralTexture::Concrete) == 5 && int(ProceduralTexture::Sand) == 6 &&
              int(ProceduralTexture::Stripes) == 7);

// An RGBA image of `size`² texels at half the size, each texel the mean of four.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& px, int size) {
    // Adding 2 before dividing by 4 rounds to nearest: 10, 20, 30 and 42 sum to 102, and (102 + 2)
    // / 4 gives 26 where plain division would give 25. A 1-texel image has nothing below it, so it
    // returns a single zeroed texel without reading neighbours.
    const int half = std::max(size / 2, 1);
    std::vector<std::uint8_t> out(std::size_t(half) * half * 4);
    if (size < 2) return out;
    const auto at = [&](int x, int y, int c) { return int(px[(std::size_t(y) * size + x) * 4 + c]); };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c)
                out[(std::size_t(y) * half + x) * 4 + c] =
                    std::uint8_t((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4);
    return out;
}

// The texture units the baked noise, the sun's depth map and the instance matrices stay bound to;
// the others bind unit 0.
constexpr int kNoiseUnit = 1;
// Units 1 to 3 keep their textures between draws. Code that binds one of them must switch back to
// unit 0 afterwards: the upload helpers bind to whichever unit is active and would otherwise
// replace the noise, the shadow map or the matrices.
constexpr int kShadowUnit = 2;
constexpr int kInstanceUnit = 3;
// How far (metres, along the light) a surface must lie behind the nearest one to read as shadowed:
// the casters' back faces go into the map, so this only keeps their own far sides clean.
constexpr float kShadowBiasMetres = 0.2f;

// The strength of a material's highlight at its peak, as a fraction of the light.
float specularK(const Material& m) { return m.glossiness() * (0.12f + (1.0f - 0.12f) * m.metallic()); }
// Below this peak (under 1/100 of the light) a highlight is not worth its per-pixel cost.
constexpr float kFaintSpecular = 0.01f;

// The variant of the surface program a material is drawn with on a mesh (see gl_shaders.h);
// `flatMesh` says every triangle of the mesh has one normal.
// `flatMesh` says every triangle of the mesh has one normal; `shadow` that the sun's depth map is read.
int meshVariant(const Material& m, bool fog, bool light, bool flatMesh, bool shadow) {
    const bool lit = m.shader == ShaderKind::Standard;
    // Packs the choices into one key: bits 0-3 the texture, then 16 lit, 32 fog, 64 light, 128
    // flat, 256 highlight, 512 shadow. A lit Checker (1) with fog, light and glossiness 0.5 gives
    // 1 + 16 + 32 + 64 + 256 = 369. At glossiness 0.08 and no metal the peak is 0.08 * 0.12 =
    // 0.0096, under the limit, so bit 256 stays off. A double-sided material never takes the flat
    // variant.
    return static_cast<int>(m.texture) | (lit ? 16 : 0) | (fog ? 32 : 0) | (light ? 64 : 0) |
           (lit && flatMesh && !m.doubleSided ? 128 : 0) | (lit && specularK(m) >= kFaintSpecular ? 256 : 0) |
           (lit && light && shadow ? 512 : 0);
}
std::string meshDefines(int key) {
    // Unpacks the bits of meshVariant; the two must change together. Each macro is always defined,
    // as 0 or 1 (TEX_KIND as 0 to 15), so the shader can test its value with #if.
    return "#define TEX_KIND " + std::to_string(key & 15) + "\n#define LIT " + std::to_string((key >> 4) & 1) +
           "\n#define FOG " + std::to_string((key >> 5) & 1) + "\n#define LIGHT " + std::to_string((key >> 6) & 1) +
           "\n#define FLAT " + std::to_string((key >> 7) & 1) + "\n#define SPECULAR " + std::to_string((key >> 8) & 1) +
           "\n#define SHADOW " + std::to_string((key >> 9) & 1) + "\n";
}

// Whether each triangle of the mesh has the same normal at its three corners.
bool flatShaded(const Mesh& m) {
    // Normals are compared exactly, so a tiny difference counts as smooth. A mesh without
    // triangles counts as flat. It walks the whole index list, which is why gpuMesh runs it once
    // and keeps the answer.
    const auto v = m.vertices();
    const auto idx = m.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 n = v[idx[i]].normal;
        if (v[idx[i + 1]].normal != n || v[idx[i + 2]].normal != n) return false;
    }
    return true;
}
int skyVariant(const Environment& env) {
    // Bit 1 is the sun, 2 the stars, 4 the clouds. With a light, sun 1, stars 0 and clouds 0.4 the
    // key is 1 | 4 = 5. Without a light the sun is left out whatever its strength says.
    return (env.hasLight && env.sky.sun > 0.0f ? 1 : 0) | (env.sky.stars > 0.0f ? 2 : 0) | (env.sky.clouds > 0.0f ? 4 : 0);
}
std::string skyDefines(int key) {
    return "#define SUN " + std::to_string(key & 1) + "\n#define STARS " + std::to_string((key >> 1) & 1) +
           "\n#define CLOUDS " + std::to_string((key >> 2) & 1) + "\n";
}

void setBlend(BlendMode b) {
    // Blended surfaces are tested against depth but do not write it, so one does not hide another
    // drawn after it. The Opaque branch also turns depth writing back on, which a later glClear of
    // the depth buffer relies on, because glClear obeys the depth mask.
    if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Alpha has its own factors so that blending leaves an opaque target opaque. Additive
        // keeps the target's alpha; the other mode gives src + dst * (1 - src), so 0.5 drawn over
        // 1 yields 0.5 + 0.5 = 1.
        if (b == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

// The screen's picture off screen at High (a colour texture and a depth buffer), smoothed into the
// window by the edge pass. Multisampling would cost a software rasteriser its work four times over.
struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    void release() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        size = glm::ivec2(0);
    }
    // Made again when the screen's size changes; false when the driver cannot draw into it.
    bool ensure(glm::ivec2 want) {
        // Compares only the name and the size, so after a failed attempt the caller must call
        // release(), as beginScene does; otherwise the next call would take the unusable
        // framebuffer for a good one.
        if (fbo && size == want) return true;
        release();
        size = want;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, want.x, want.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Needed even apart from smoothing: GL's default minifying filter expects mipmaps, and
        // with only level 0 present the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, want.x, want.y);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Leaves the window's framebuffer bound. Whoever draws next has to bind its own target, so
        // this must run before that bind.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }
};

// The GL objects and per-frame state behind GlRenderBackend. Names start at 0, which GL's delete
// calls ignore, so the destructor also works on an object whose init() stopped halfway.
struct GlRenderBackend::Impl {
    bool es = false;
    std::unordered_map<int, Program> meshPrograms, skyPrograms;  // by variant, linked when first used
    Program particle, line, worldText, shadowDepth;
    // High quality: the screen's passes draw into `scene`, smoothed into the window by `edges`.
    SceneTarget scene;
    Program edges;
    bool sceneFailed = false;  // said once; frames are then drawn straight to the window
    bool shadowFailed = false;  // the depth program does not build: said once, no shadows
    // Either the scene texture's framebuffer or 0 for the window, chosen by draw() before the
    // passes run.
    GLuint screenFbo = 0;     // where this frame's screen passes draw
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    const ShadowView* shadow = nullptr;  // this frame's, while its casters' pass draws
    Program ui[3];  // by UI_KIND: shapes, glyphs, images
    // Counts drawItems calls and is not reset between frames. A program whose `pass` equals it
    // already holds the current list's shared uniforms.
    int drawList = 0;
    // Bound for draws that take no vertex data, where the shader makes the triangle from the
    // vertex number. It has no attributes enabled, so nothing is fetched from buffers left by
    // other draws.
    GLuint emptyVao = 0;
    GLuint instanceTex = 0;  // on kInstanceUnit: the matrices of the pass being drawn
    // Rows the instance texture has storage for, which can be more than the current upload fills.
    int instanceRows = 0;
    GLuint particleVao = 0, particleCornerVbo = 0, particleVbo = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLuint textVao = 0, textVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint white = 0;
    GLuint noise = 0;  // on kNoiseUnit for every surface and sky program
    // Identifies this backend's copies inside a mesh or render texture, so that each backend finds
    // its own and not another's.
    const std::uint64_t key = GpuCopies::newBackendKey();
    std::shared_ptr<LiveCopies> live = std::make_shared<LiveCopies>();
    std::unordered_map<const Font*, GpuFont> fonts;
    // These three vectors are scratch space, cleared and refilled for each use. They are members
    // so that their capacity carries over from frame to frame.
    std::vector<glm::mat4> instances;
    std::vector<LineVertex> lineVerts;
    std::vector<WorldTextVertex> textVerts;
    BackendStats stats;

    ~Impl() {
        // Meshes and textures that outlive the backend keep inert copies.
        for (GpuMesh* m : live->meshes) m->release();
        // The objects themselves stay with their owners; only their GL names are freed and set to
        // 0. `live` is destroyed after this body has run, and from then on their weak pointers no
        // longer lock.
        for (GpuTarget* t : live->targets) t->release();
        for (auto& [f, t] : fonts) glDeleteTextures(1, &t.tex);
        for (auto* variants : {&meshPrograms, &skyPrograms})
            for (auto& [key, p] : *variants)
                if (p.id) glDeleteProgram(p.id);
        for (Program* p : {&particle, &line, &ui[0], &ui[1], &ui[2], &worldText, &shadowDepth, &edges})
            if (p->id) glDeleteProgram(p->id);
        scene.release();
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        GLuint vaos[] = {emptyVao, particleVao, lineVao, uiVao, textVao};
        glDeleteVertexArrays(GLsizei(std::size(vaos)), vaos);
        glDeleteTextures(1, &instanceTex);
        GLuint bufs[] = {particleCornerVbo, particleVbo, lineVbo, uiVbo, uiIbo, textVbo};
        glDeleteBuffers(GLsizei(std::size(bufs)), bufs);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &noise);
    }

    // A variant of the surface or sky program; null when it does not build (said once in the log).
    Program* variant(std::unordered_map<int, Program>& cache, int key, bool surface) {
        // The entry is made before linking and stays after a failure with id 0, so a broken
        // variant is tried and logged once. Callers may keep the returned pointer while other
        // variants are added, since an unordered_map does not move its elements when it grows.
        auto [it, fresh] = cache.try_emplace(key);
        if (fresh && !(surface ? link(it->second, es, shaders::kMeshVs, shaders::kMeshFs, "mesh", meshDefines(key))
                               : link(it->second, es, shaders::kSkyVs, shaders::kSkyFs, "sky", skyDefines(key)))) {
            if (it->second.id) glDeleteProgram(it->second.id);
            it->second.id = 0;
        } else if (fresh) {
            // Sampler uniforms keep their value for the program's life, so setting them once is
            // enough. This leaves the new program in use; drawItems still calls use() on it
            // because it differs from the one it had recorded.
            glUseProgram(it->second.id);
            glUniform1i(it->second.u("uNoise"), kNoiseUnit);
            glUniform1i(it->second.u("uInstances"), kInstanceUnit);
            if (surface && (key & 512)) glUniform1i(it->second.u("uShadowMap"), kShadowUnit);
        }
        return it->second.id ? &it->second : nullptr;
    }

    // A program only High draws with, linked when High first needs it: a software rasteriser
    // starts at Low, and every program linked before the first frame delays it. False (and not
    // tried again) when it does not build; link() has said why.
    bool linkWhenFirstUsed(Program& p, bool& failed, const char* vs, const char* fs, const char* name) {
        // `failed` belongs to the caller and stays set, so later frames return here at once
        // instead of compiling again.
        if (p.id) return true;
        if (failed) return false;
        if (!link(p, es, vs, fs, name)) {
            if (p.id) glDeleteProgram(p.id);
            p.id = 0;
            failed = true;
        }
        return !failed;
    }

    bool init(bool gles) {
        es = gles;
        // The plainest and the fullest unshadowed variants, so a shader that does not build fails
        // here; the shadowed ones, the depth pass and the edge pass are High's, linked when first used.
        const Material lit("Lit", glm::vec4(1.0f));
        // Keys 0 and 7 are the sky with nothing and with everything. The three UI programs share
        // one source and differ in UI_KIND, matching their place in `ui`. Any failure ends init()
        // at once; what was built so far is freed by ~Impl.
        if (!variant(meshPrograms, 0, true) || !variant(meshPrograms, meshVariant(lit, true, true, false, false), true) ||
            !variant(meshPrograms, meshVariant(lit, true, true, true, false), true) ||
            !variant(skyPrograms, 0, false) || !variant(skyPrograms, 7, false) ||
            !link(particle, es, shaders::kParticleVs, shaders::kParticleFs, "particle") ||
            !link(line, es, shaders::kLineVs, shaders::kLineFs, "line") ||
            !link(ui[0], es, shaders::kUiVs, shaders::kUiFs, "ui", "#define UI_KIND 0\n") ||
            !link(ui[1], es, shaders::kUiVs, shaders::kUiFs, "ui", "#define UI_KIND 1\n") ||
            !link(ui[2], es, shaders::kUiVs, shaders::kUiFs, "ui", "#define UI_KIND 2\n") ||
            !link(worldText, es, shaders::kWorldTextVs, shaders::kWorldTextFs, "world text"))
            return false;
        glUseProgram(particle.id);
        glUniform1i(particle.u("uNoise"), kNoiseUnit);
        glGenVertexArrays(1, &emptyVao);
        glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
        glGenTextures(1, &instanceTex);
        glBindTexture(GL_TEXTURE_2D, instanceTex);
        // The texture holds matrix numbers, not a picture: blending neighbouring texels would mix
        // unrelated columns, and ES 3.0 does not offer linear filtering of 32-bit float textures
        // by itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);

        // Particles: a unit quad per instance.
        glGenVertexArrays(1, &particleVao);
        glBindVertexArray(particleVao);
        glGenBuffers(1, &particleCornerVbo);
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        // Two triangles, six corners, centred on the origin with sides of 1. They are stored as
        // plain vertices, so no index buffer is needed.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glGenBuffers(1, &particleVbo);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const GLsizei ps = sizeof(ParticleInstance);
        static_assert(sizeof(ParticleInstance) == 48, "particle instances are three vec4s");
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(1 + i);
            glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(std::uintptr_t(i * 16)));
            // A divisor of 1 advances these attributes once per particle, while attribute 0 runs
            // through the six corners for each. The offsets set here are for a first particle of
            // 0; drawParticles sets them again for each batch.
            glVertexAttribDivisor(1 + i, 1);
        }

        glGenVertexArrays(1, &lineVao);
        glBindVertexArray(lineVao);
        glGenBuffers(1, &lineVbo);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(12));

        glGenVertexArrays(1, &textVao);
        glBindVertexArray(textVao);
        glGenBuffers(1, &textVbo);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        constexpr GLsizei ts = sizeof(WorldTextVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ts, reinterpret_cast<void*>(offsetof(WorldTextVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ts, reinterpret_cast<void*>(offsetof(WorldTextVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ts, reinterpret_cast<void*>(offsetof(WorldTextVertex, color)));

        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The index buffer binding is stored in the vertex array, so it has to be made while uiVao
        // is bound. The array buffer binding is not stored; each glVertexAttribPointer call
        // captures it instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        const GLsizei us = sizeof(Vertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(Vertex2D, shape)));
        glBindVertexArray(0);

        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        // One opaque white texel, bound by drawUi for commands that name neither a font nor a
        // render texture.
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        std::vector<std::uint8_t> texels = bakeNoise();
        glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
        glGenTextures(1, &noise);
        glBindTexture(GL_TEXTURE_2D, noise);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The smaller levels averaged here: glGenerateMipmap would build a blit shader first.
        for (int level = 0, size = kNoiseSize; size >= 1; ++level, size /= 2) {
            // The chain has to reach 1x1, or the mipmapped filter would find the texture
            // incomplete. A side of 256 would give nine levels, 256 down to 1. After the last one
            // halve() is called with size 1 and returns early, and size / 2 = 0 ends the loop.
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            texels = halve(texels, size);
        }
        // Mipmapped: far and grazing ground reads its average instead of shimmering. One level per
        // read, not a blend of two: half the texel reads on a software rasteriser, and the noise is
        // too soft for the step between levels to show.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glActiveTexture(GL_TEXTURE0);
        return true;
    }

    // Returns this backend's copy of the mesh, uploading it at first sight. Creating one ends with
    // no vertex array bound, so call this before binding the array to draw with.
    GpuMesh& gpuMesh(const Mesh& m) {
        if (auto* c = m.gpu().find(key)) return static_cast<GpuMesh&>(*c);
        // The mesh owns the new copy and the reference points into it. It is then registered in
        // `live`, so that ~Impl can free its buffers if the backend is destroyed before the mesh.
        auto& g = static_cast<GpuMesh&>(m.gpu().add(key, std::make_unique<GpuMesh>()));
        g.live = live;
        live->meshes.insert(&g);
        g.flat = flatShaded(m);
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices().size_bytes()), m.vertices().data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.ibo);
        // Must come while g.vao is bound, because the vertex array records it; unbinding the array
        // below then protects that record from later index buffer binds.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices().size_bytes()), m.indices().data(), GL_STATIC_DRAW);
        const GLsizei vs = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindVertexArray(0);
        return g;
    }

    // Same scheme as gpuMesh: found by key, otherwise made and registered. Creation rebinds the
    // framebuffer and ends on 0, so a pass has to call it before binding its own target.
    GpuTarget& gpuTarget(const RenderTexture& t) {
        if (auto* c = t.gpu().find(key)) return static_cast<GpuTarget&>(*c);
        auto& g = static_cast<GpuTarget&>(t.gpu().add(key, std::make_unique<GpuTarget>()));
        g.live = live;
        live->targets.insert(&g);
        g.width = t.width();
        g.height = t.height();
        glGenTextures(1, &g.color);
        glBindTexture(GL_TEXTURE_2D, g.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        // Logged and not retried: the copy stays registered, so later calls find it and return at
        // the top.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            logError("render texture '{}' ({}x{}) cannot be drawn into", t.name(), g.width, g.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return g;
    }

    // Returns the font's atlas texture, bringing it up to date first. When nothing has changed it
    // binds nothing, so the caller must bind the result itself.
    GLuint fontTexture(const Font& f) {
        GpuFont& g = fonts[&f];
        if (!g.tex) {
            glGenTextures(1, &g.tex);
            glBindTexture(GL_TEXTURE_2D, g.tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (g.version != f.atlasVersion()) {
            glBindTexture(GL_TEXTURE_2D, g.tex);
            // Atlas rows hold one byte per texel. With the usual alignment of 4, a row of 510
            // texels would be read as 512 bytes and each following row would shift; 1 means rows
            // are packed tightly.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f.atlasSize(), f.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE, f.atlas().data());
            g.version = f.atlasVersion();
        }
        return g.tex;
    }

    // Sets the fog of the line, particle and label programs, where it is switched by a uniform;
    // surfaces have it compiled in or out by their variant. The program must already be in use, as
    // glUniform acts on the current one.
    void setFog(Program& p, const Environment& env, const CameraPass& pass) {
        glUniform1i(p.u("uFog"), env.fog && pass.fog ? 1 : 0);
        glUniform3fv(p.u("uFogColor"), 1, &env.fogColor.x);
        glUniform1f(p.u("uFogDensity"), env.fogDensity);
    }

    void drawSky(const CameraPass& pass, const Environment& env) {
        Program* variantProgram = variant(skyPrograms, skyVariant(env), false);
        if (!variantProgram) return;
        Program& sky = *variantProgram;
        glUseProgram(sky.id);
        // The inverse takes screen positions back to world space, so the shader can find the view
        // direction of each pixel.
        const glm::mat4 inv = glm::inverse(pass.projection * pass.view);
        glUniformMatrix4fv(sky.u("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3fv(sky.u("uZenith"), 1, &env.sky.zenith.x);
        glUniform3fv(sky.u("uHorizon"), 1, &env.sky.horizon.x);
        glUniform3fv(sky.u("uGround"), 1, &env.sky.ground.x);
        glUniform1f(sky.u("uStars"), env.sky.stars);
        glUniform1f(sky.u("uClouds"), env.sky.clouds);
        glUniform1f(sky.u("uSun"), env.sky.sun);
        glUniform3fv(sky.u("uLightDir"), 1, &env.lightDirection.x);
        glUniform3fv(sky.u("uLightColor"), 1, &env.lightColor.x);
        glUniform1f(sky.u("uTime"), env.time);
        // On the far plane, behind everything drawn so far (depth test on, nothing written).
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // the screen triangle winds the other way
        glBindVertexArray(emptyVao);
        // Three vertices without buffers cover the screen. The pass gets through the depth test on
        // untouched pixels only because draw() sets GL_LEQUAL: the cleared depth and the far plane
        // are both 1.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    // The state drawItems last gave the faces' culling and the blending (unknown at its start): a
    // run of materials alike in them sets them once.
    struct FaceState {
        // -1 matches no real state, so the first material of a list sets both. Code that changes
        // culling or blending within the list must go through setMaterial, or these values stop
        // being true.
        int cull = -1, blend = -1;
    };

    // Applies a material to `mesh`, which must be the program in use. Values equal to the last
    // ones sent are skipped by set(), and the face state is skipped through `state`.
    void setMaterial(Program& mesh, const Material& m, FaceState& state) {
        const float metal = m.metallic(), gloss = m.glossiness();
        mesh.set("uColor", m.color, 4);
        mesh.set("uEmission", m.emission, 4);
        mesh.set("uMetallic", glm::vec4(metal, 0, 0, 0), 1);
        // Metal 0 and gloss 0.5 give (1, 1, 84, 0.06); metal 1 with the same gloss gives (0.5,
        // 0.4, 84, 0.5). The last component is the same specularK that meshVariant tests, so the
        // highlight's strength and the choice to compile it agree.
        mesh.set("uLightK", glm::vec4(1.0f - 0.5f * metal, 1.0f - 0.6f * metal, 8.0f + (160.0f - 8.0f) * gloss, specularK(m)), 4);
        mesh.set("uTexScale", glm::vec4(m.textureScale, 0, 0), 2);
        mesh.set("uTexOffset", glm::vec4(m.textureOffset, 0, 0), 2);
        mesh.set("uTexColor", m.textureColor, 4);
        if (const int cull = m.doubleSided ? 0 : 1; state.cull != cull) {
            state.cull = cull;
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        if (state.blend != int(m.blend)) {
            state.blend = int(m.blend);
            setBlend(m.blend);
        }
    }

    // `instances` into the instance texture, in whole rows (it grows when they do not fit).
    void uploadMatrices() {
        if (instances.empty()) return;
        constexpr std::size_t perRow = kInstanceRow / 4;
        // A row of 1024 texels holds 256 matrices, so 300 matrices take (300 + 255) / 256 = 2
        // rows.
        const int rows = int((instances.size() + perRow - 1) / perRow);
        // Pads the last row: glTexSubImage2D reads whole rows, and for 300 matrices it would read
        // past the vector's end without the 212 extra ones. No draw refers to the padding.
        instances.resize(std::size_t(rows) * perRow);
        glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
        glBindTexture(GL_TEXTURE_2D, instanceTex);
        if (rows > instanceRows) {
            // At least doubling keeps reallocations rare: with 2 rows in place, needing 3 makes 4.
            // New storage loses the old contents, which does not matter as the upload below
            // rewrites the rows in use.
            instanceRows = std::max(rows, 2 * instanceRows);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceRow, instanceRows, 0, GL_RGBA, GL_FLOAT, nullptr);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kInstanceRow, rows, GL_RGBA, GL_FLOAT, instances.data());
        glActiveTexture(GL_TEXTURE0);
    }

    // Uploads every instance matrix of the pass (opaque, then transparent) for drawItems.
    void uploadInstances(const CameraPass& pass) {
        // Transparent matrices follow the opaque ones directly, which is why drawPass gives the
        // transparent list a base of opaque.size(). The order within each list must match the
        // order drawItems walks.
        instances.clear();
        for (const auto* list : {&pass.opaque, &pass.transparent})
            for (const DrawItem& d : *list) instances.push_back(d.model);
        uploadMatrices();
    }

    // One list of the pass; `base` is its first instance in the uploaded buffer. Opaque runs of one
    // mesh and material become one instanced draw; transparent items keep their back-to-front order.
    void drawItems(const CameraPass& pass, const Environment& env, const std::vector<DrawItem>& list, std::size_t base) {
        if (list.empty()) return;
        // A new number makes each program's `pass` out of date, so use() sends the camera, light
        // and fog values again for this list.
        ++drawList;
        const glm::mat4 vp = pass.projection * pass.view;
        const bool fog = env.fog && pass.fog;
        const bool shadowed = shadow != nullptr;
        // Each variant in use gets the list's shared uniforms once, when first switched to.
        auto use = [&](Program& p) {
            glUseProgram(p.id);
            if (p.pass == drawList) return;
            p.pass = drawList;
            glUniformMatrix4fv(p.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
            glUniform3fv(p.u("uCameraPos"), 1, &pass.position.x);
            glUniform3fv(p.u("uLightDir"), 1, &env.lightDirection.x);
            glUniform3fv(p.u("uLightColor"), 1, &env.lightColor.x);
            glUniform3fv(p.u("uAmbient"), 1, &env.ambient.x);
            glUniform1f(p.u("uTime"), env.time);
            glUniform3fv(p.u("uFogColor"), 1, &env.fogColor.x);
            glUniform1f(p.u("uFogK"), env.fogDensity * env.fogDensity / 0.6931472f);
            if (shadowed) {
                glUniformMatrix4fv(p.u("uShadowMatrix"), 1, GL_FALSE, &shadow->viewProj[0][0]);
                // Clip-space z per metre along the light is the length of the matrix's z row; the
                // map's depth runs over half as much.
                const glm::mat4& m = shadow->viewProj;
                // If the matrix's z row has length 0.02 per metre, map depth changes by 0.01 per
                // metre, since clip z spans -1 to 1 and depth 0 to 1. The 0.2 m bias then becomes
                // 0.002, the same distance in the world however deep the light's volume is.
                const float perMetre = 0.5f * glm::length(glm::vec3(m[0][2], m[1][2], m[2][2]));
                glUniform1f(p.u("uShadowBias"), kShadowBiasMetres * perMetre);
                // One and a half map texels, in metres. A half width of 60 m on a 2048 map gives
                // texels of 120 / 2048 = 0.059 m and an offset of about 0.088 m, so it grows as
                // the map gets coarser.
                glUniform1f(p.u("uShadowNormalOffset"), 1.5f * 2.0f * shadow->halfWidth / float(shadow->size));
            }
        };

        // Compares addresses, so the caller has to pass the pass's own vector; a copy of the
        // opaque list would be drawn item by item.
        const bool merge = &list == &pass.opaque;
        GLuint boundVao = 0;
        FaceState faces;
        const Material* current = nullptr;
        int currentKey = -1;
        Program* program = nullptr;
        Program* inUse = nullptr;
        for (std::size_t i = 0; i < list.size();) {
            const DrawItem& d = list[i];
            std::size_t n = 1;
            // Only neighbours join: A A A B A becomes draws of 3, 1 and 1 instances. The fewest
            // draws therefore come from a list already sorted by mesh, submesh and material.
            while (merge && i + n < list.size() && list[i + n].mesh == d.mesh && list[i + n].material == d.material &&
                   list[i + n].submesh == d.submesh)
                ++n;
            GpuMesh& g = gpuMesh(*d.mesh);
            const int key = meshVariant(*d.material, fog, env.hasLight, g.flat, shadowed);
            // One material can need two keys, because `flat` depends on the mesh. Different
            // materials can also share a program; then use() is skipped and only the material's
            // values are sent.
            if (d.material != current || key != currentKey) {
                current = d.material;
                currentKey = key;
                program = variant(meshPrograms, key, true);
                // use() comes before setMaterial because uniforms go to the program in use. When a
                // variant does not build, inUse keeps the last good one, which is still current in
                // GL.
                if (program && program != inUse) use(*(inUse = program));
                if (program) setMaterial(*program, *current, faces);
            }
            if (!program) {
                i += n;
                continue;
            }
            if (boundVao != g.vao) glBindVertexArray(boundVao = g.vao);
            // gl_InstanceID starts at 0 in each draw, so the shader needs the run's first matrix.
            // With 5 opaque items, the transparent item at index 2 reads matrix 5 + 2 = 7.
            glUniform1i(program->u("uInstanceBase"), GLint(base + i));
            const Submesh& s = d.mesh->submeshes()[d.submesh];
            // The last pointer argument is a byte offset into the bound index buffer, four bytes
            // per 32-bit index.
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(std::uintptr_t(s.firstIndex) * 4), GLsizei(n));
            ++stats.drawCalls;
            stats.triangles += int(s.indexCount / 3 * n);
            i += n;
        }
        // Puts the defaults back for the sky, the lines and the next clear, which do not know what
        // the last material left.
        glEnable(GL_CULL_FACE);
        setBlend(BlendMode::Opaque);
    }

    // The depth map texture (re-made when its size changes); false when it cannot be drawn into.
    bool ensureShadowMap(int size) {
        if (shadowFbo && shadowSize == size) return true;
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a read return the result of comparing depths instead of the depth itself: 1 where
        // the reference is less than or equal to the stored value. With the linear filter, drivers
        // usually blend the neighbouring results, which softens the shadow's border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has depth only. Without turning off colour drawing and reading, some
        // desktop drivers call it incomplete. Both settings belong to this framebuffer and do not
        // affect others.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) logError("the sun's {}x{} depth map cannot be drawn into; no shadows", size, size);
        return ok;
    }

    // The casters drawn from the sun into its depth map. Their faces turned toward the sun are
    // culled: the map holds their far sides, so a lit surface never shadows itself, and the ground
    // (a surface facing the sun) costs nothing here.
    bool drawShadowMap(const ShadowView& s) {
        // Taken before linking, so that the sampler uniform is set once, in the frame the program
        // is built.
        const bool fresh = !shadowDepth.id;
        if (!linkWhenFirstUsed(shadowDepth, shadowFailed, shaders::kShadowVs, shaders::kShadowFs, "shadow depth"))
            return false;
        if (fresh) {
            glUseProgram(shadowDepth.id);
            glUniform1i(shadowDepth.u("uInstances"), kInstanceUnit);
        }
        if (!ensureShadowMap(s.size)) return false;
        // Reuses the scratch vector and the instance texture that the camera pass needs too, so
        // drawPass must call this before uploadInstances.
        instances.clear();
        for (const DrawItem& d : s.casters) instances.push_back(d.model);
        uploadMatrices();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, s.size, s.size);
        // glClear obeys the scissor rectangle and the depth mask. Left over from earlier drawing,
        // either could keep part of the map from being cleared and leave old shadows in it.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowDepth.id);
        glUniformMatrix4fv(shadowDepth.u("uViewProj"), 1, GL_FALSE, &s.viewProj[0][0]);
        const GLint instanceBase = shadowDepth.u("uInstanceBase");
        setBlend(BlendMode::Opaque);
        glCullFace(GL_FRONT);
        const auto& list = s.casters;
        GLuint boundVao = 0;
        int cullSet = -1;
        for (std::size_t i = 0; i < list.size();) {
            const DrawItem& d = list[i];
            std::size_t n = 1;
            // Depth does not depend on colour or texture, so runs may span different materials as
            // long as they agree on doubleSided, the one property that changes state here.
            while (i + n < list.size() && list[i + n].mesh == d.mesh && list[i + n].submesh == d.submesh &&
                   list[i + n].material->doubleSided == d.material->doubleSided)
                ++n;
            if (const int cull = d.material->doubleSided ? 0 : 1; cullSet != cull) {
                // Double-sided casters are drawn with both faces: a single sheet turned toward the
                // sun has no far side and would otherwise cast no shadow.
                cullSet = cull;
                if (cull) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            if (const GLuint vao = gpuMesh(*d.mesh).vao; boundVao != vao) glBindVertexArray(boundVao = vao);
            glUniform1i(instanceBase, GLint(i));
            const Submesh& sub = d.mesh->submeshes()[d.submesh];
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(std::uintptr_t(sub.firstIndex) * 4), GLsizei(n));
            ++stats.drawCalls;
            stats.triangles += int(sub.indexCount / 3 * n);
            i += n;
        }
        // draw() sets the culled side once a frame, so leaving GL_FRONT here would turn every
        // following mesh inside out.
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        // Bound again after each fill because ensureShadowMap may have made a new texture. The
        // surface programs read this unit for the pass that follows.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
        return true;
    }

    // Turns each line segment into a flat quad that faces the camera, so that widths are in world
    // units and may taper along the strip. Segments get their own quads; the corners between them
    // are not joined.
    void drawLines(const CameraPass& pass, const RenderFrame& f) {
        lineVerts.clear();
        const glm::vec3 camForward = glm::vec3(glm::inverse(pass.view)[2]);
        // An orthographic matrix has 1 in this corner and a perspective one has 0. Orthographic
        // view rays are parallel, so one direction serves all segments; in perspective it runs
        // from the segment's middle to the camera.
        const bool ortho = pass.projection[3][3] == 1.0f;
        for (const LineStrip& s : f.lines) {
            // The range is checked first because shifting a 32-bit mask by a negative amount or by
            // 32 and more is undefined. Layer 5 is drawn when bit 5 of the mask is set.
            if (s.layer < 0 || s.layer > 31 || !((pass.cullingMask >> s.layer) & 1u)) continue;
            // Written as i + 1 < count so that strips of 0 or 1 points draw nothing; count - 1
            // would wrap for 0. It also keeps the division below from being by zero. Three points
            // give t = 0, 0.5 and 1.
            for (std::uint32_t i = 0; i + 1 < s.count; ++i) {
                const glm::vec3 a = f.linePoints[s.first + i], b = f.linePoints[s.first + i + 1];
                const float ta = float(i) / float(s.count - 1), tb = float(i + 1) / float(s.count - 1);
                const glm::vec3 mid = (a + b) * 0.5f;
                const glm::vec3 toCam = ortho ? -camForward : pass.position - mid;
                glm::vec3 side = glm::cross(b - a, toCam);
                // The cross product vanishes when the two points coincide or the segment points
                // straight at the camera. Such a segment has no visible width, and normalising it
                // would produce NaN.
                if (glm::dot(side, side) < 1e-12f) continue;
                // Half a unit to each side, so a width of 0.2 reaches 0.1 either way and the quad
                // is 0.2 across.
                side = glm::normalize(side) * 0.5f;
                const float wa = s.startWidth + (s.endWidth - s.startWidth) * ta;
                const float wb = s.startWidth + (s.endWidth - s.startWidth) * tb;
                const glm::vec4 ca = s.startColor + (s.endColor - s.startColor) * ta;
                const glm::vec4 cb = s.startColor + (s.endColor - s.startColor) * tb;
                const LineVertex q[4] = {{a - side * wa, ca}, {b - side * wb, cb}, {b + side * wb, cb}, {a + side * wa, ca}};
                lineVerts.insert(lineVerts.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            }
        }
        if (lineVerts.empty()) return;
        glUseProgram(line.id);
        const glm::mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(line.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(line.u("uCameraPos"), 1, &pass.position.x);
        setFog(line, f.env, pass);
        glDisable(GL_CULL_FACE);
        setBlend(BlendMode::Transparent);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVerts.size() * sizeof(LineVertex)), lineVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(lineVerts.size()));
        ++stats.drawCalls;
        stats.triangles += int(lineVerts.size() / 3);
        glEnable(GL_CULL_FACE);
        setBlend(BlendMode::Opaque);
    }

    void drawParticles(const CameraPass& pass, const RenderFrame& f) {
        if (f.particles.empty()) return;
        glUseProgram(particle.id);
        glUniformMatrix4fv(particle.u("uView"), 1, GL_FALSE, &pass.view[0][0]);
        glUniformMatrix4fv(particle.u("uProj"), 1, GL_FALSE, &pass.projection[0][0]);
        setFog(particle, f.env, pass);
        // The particle shader is given the light in view space; mat3 drops the camera's
        // translation, as a direction has none. Without a light a downward direction keeps the
        // vector valid, and the black colour makes it add nothing.
        const glm::vec3 lightView = glm::mat3(pass.view) * (f.env.hasLight ? f.env.lightDirection : glm::vec3(0.0f, -1.0f, 0.0f));
        const glm::vec3 sunColor = f.env.hasLight ? f.env.lightColor : glm::vec3(0.0f);
        glUniform3fv(particle.u("uLightView"), 1, &lightView.x);
        glUniform3fv(particle.u("uLightColor"), 1, &sunColor.x);
        glUniform3fv(particle.u("uAmbient"), 1, &f.env.ambient.x);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        // All particles go up once per pass, and the batches below pick their ranges from this one
        // buffer.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.particles.size() * sizeof(ParticleInstance)), f.particles.data(), GL_STREAM_DRAW);
        glDisable(GL_CULL_FACE);
        for (const ParticleBatch& b : f.particleBatches) {
            if (b.layer < 0 || b.layer > 31 || !((pass.cullingMask >> b.layer) & 1u) || b.count == 0) continue;
            // Particles are always blended: a batch marked Opaque is drawn as Transparent, so it
            // writes no depth either.
            setBlend(b.blend == BlendMode::Opaque ? BlendMode::Transparent : b.blend);
            glUniform1i(particle.u("uLook"), static_cast<int>(b.look));
            glUniform1i(particle.u("uStreak"), b.look == ParticleLook::Streak ? 1 : 0);
            glUniform1i(particle.u("uAdditive"), b.blend == BlendMode::Additive ? 1 : 0);
            glUniform1i(particle.u("uLit"), b.lit ? 1 : 0);
            // ES 3.0 has no draw call with a first instance, so the attributes are pointed at the
            // batch's start instead. For first = 10 the offsets are 480, 496 and 512. This needs
            // particleVbo to be still bound as the array buffer.
            for (int k = 0; k < 3; ++k)
                glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                      reinterpret_cast<void*>(std::size_t(b.first) * sizeof(ParticleInstance) + std::size_t(k) * 16));
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(b.count));
            ++stats.drawCalls;
            stats.triangles += int(b.count * 2);
        }
        glEnable(GL_CULL_FACE);
        setBlend(BlendMode::Opaque);
    }

    // Labels as quads in world space: a billboard's plane is the camera's, a fixed label's its
    // object's. Tested against the scene's depth, written to none (they blend like glass).
    void drawWorldText(const CameraPass& pass, const RenderFrame& f) {
        if (f.worldTexts.empty()) return;
        // The rows of the view matrix's rotation are the camera's axes in world space, so no
        // inverse is needed.
        const glm::vec3 camRight(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
        const glm::vec3 camUp(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
        textVerts.clear();
        const Font* font = nullptr;
        for (const WorldText& t : f.worldTexts) {
            if (t.layer < 0 || t.layer > 31 || !((pass.cullingMask >> t.layer) & 1u)) continue;
            font = t.font;  // one face draws every label
            const glm::vec3 origin(t.model[3]);
            glm::vec3 right(t.model[0]), up(t.model[1]);
            // Only the directions are replaced; the lengths of the label's own axes carry its
            // scale, so a scaled billboard keeps its size.
            if (t.billboard) {
                right = camRight * glm::length(right);
                up = camUp * glm::length(up);
            }
            auto at = [&](float x, float y) { return origin + right * x + up * y; };
            for (const PlacedGlyph& g : t.glyphs) {
                const glm::vec2 a = g.min + t.offset, b = g.max + t.offset;
                // v is swapped between bottom and top: the corner at the lower y takes uv1.y,
                // because the atlas has its first row at the top of a glyph while world y grows
                // upward.
                const WorldTextVertex q[4] = {{at(a.x, a.y), {g.uv0.x, g.uv1.y}, g.color},
                                              {at(b.x, a.y), {g.uv1.x, g.uv1.y}, g.color},
                                              {at(b.x, b.y), {g.uv1.x, g.uv0.y}, g.color},
                                              {at(a.x, b.y), {g.uv0.x, g.uv0.y}, g.color}};
                textVerts.insert(textVerts.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            }
        }
        if (textVerts.empty() || !font) return;
        glUseProgram(worldText.id);
        const glm::mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(worldText.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(worldText.u("uCameraPos"), 1, &pass.position.x);
        glUniform1i(worldText.u("uTex"), 0);
        setFog(worldText, f.env, pass);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTexture(*font));
        glDisable(GL_CULL_FACE);
        setBlend(BlendMode::Transparent);
        glBindVertexArray(textVao);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(textVerts.size() * sizeof(WorldTextVertex)), textVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(textVerts.size()));
        ++stats.drawCalls;
        stats.triangles += int(textVerts.size() / 3);
        glEnable(GL_CULL_FACE);
        setBlend(BlendMode::Opaque);
    }

    void drawPass(const CameraPass& pass, const RenderFrame& f, bool receives) {
        if (pass.viewport.z <= 0 || pass.viewport.w <= 0) return;
        // The map is filled just before the one pass that reads it. If that fails, `shadow` is
        // null and drawItems picks variants without shadows, so the pass is still drawn.
        shadow = receives && drawShadowMap(f.shadow) ? &f.shadow : nullptr;
        uploadInstances(pass);
        // Looked up before the bind below, because making a new target changes the framebuffer
        // binding.
        const GLuint fbo = pass.target ? gpuTarget(*pass.target).fbo : screenFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport. The scissor keeps this camera's clear inside its own
        // rectangle, so cameras sharing a target do not wipe each other's picture.
        glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
        glDepthMask(GL_TRUE);
        switch (pass.clear) {
            case CameraClear::Skybox:  // the sky is drawn after the opaque scene, where it shows
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        // Opaque items go first so that their depth hides what lies behind. The blended stages
        // come after the sky and are drawn over it; since they write no depth, among themselves
        // the later one covers the earlier.
        drawItems(pass, f.env, pass.opaque, 0);
        // Only the pixels no opaque surface covers run the sky's shader.
        if (pass.clear == CameraClear::Skybox) drawSky(pass, f.env);
        drawItems(pass, f.env, pass.transparent, pass.opaque.size());  // back to front, over the sky
        drawLines(pass, f);
        drawParticles(pass, f);
        drawWorldText(pass, f);
        glDisable(GL_SCISSOR_TEST);
        shadow = nullptr;
    }

    // At High the screen's passes draw into the scene texture; false draws straight to the window.
    bool beginScene(glm::ivec2 screen) {
        if (sceneFailed) return false;
        if (!linkWhenFirstUsed(edges, sceneFailed, shaders::kEdgeVs, shaders::kEdgeFs, "edge smoothing")) return false;
        // A failure is remembered and the half-made target released, so later frames go straight
        // to the window without trying or logging again.
        if (!scene.ensure(screen)) {
            logError("a {}x{} picture cannot be drawn off screen; edges stay jagged", screen.x, screen.y);
            sceneFailed = true;
            scene.release();
            return false;
        }
        return true;
    }

    // The scene texture into the window with its edges smoothed, before the 2D layer goes on top.
    void smoothIntoWindow() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, scene.size.x, scene.size.y);
        glDisable(GL_SCISSOR_TEST);
        // The full-screen triangle has to reach each pixel whatever the window's depth buffer
        // holds; with the test off, depth is not written either.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        setBlend(BlendMode::Opaque);
        glUseProgram(edges.id);
        const glm::vec2 texel = 1.0f / glm::vec2(scene.size);
        glUniform2fv(edges.u("uTexel"), 1, &texel.x);
        glUniform1i(edges.u("uScene"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    void drawUi(const DrawList2D& list, glm::ivec2 screen) {
        // An empty list returns before any state is touched. Otherwise the UI is drawn straight
        // into the window after smoothing, so text and thin shapes are not softened by the edge
        // pass.
        if (list.commands().empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        setBlend(BlendMode::Transparent);
        const glm::vec2 s(screen);
        for (Program& p : ui) {
            glUseProgram(p.id);
            glUniform2fv(p.u("uScreen"), 1, &s.x);
            glUniform1i(p.u("uTex"), 0);
        }
        // The loop above ends with ui[2] in use, and this has to say the same. If the order of
        // `ui` or the loop changes, the first command could otherwise draw with the wrong program.
        const Program* inUse = &ui[2];
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size_bytes()), list.vertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices().size_bytes()), list.indices().data(), GL_STREAM_DRAW);
        // Commands run in list order, since with no depth test the later one covers the earlier.
        // State is changed between them, but the vertex and index buffers stay the same
        // throughout.
        for (const DrawCommand2D& c : list.commands()) {
            if (c.indexCount == 0) continue;
            GLuint tex = white;
            const Program* p = &ui[0];
            if (c.texture.font) {
                tex = fontTexture(*c.texture.font);
                p = &ui[1];
            } else if (c.texture.target) {
                tex = gpuTarget(*c.texture.target).color;
                p = &ui[2];
            }
            if (p != inUse) glUseProgram((inUse = p)->id);
            glBindTexture(GL_TEXTURE_2D, tex);
            // A negative width means no clipping, while a width of 0 is a real rectangle that
            // hides everything. saturateCast limits values too large for an integer, whose plain
            // conversion from float would be undefined.
            if (c.clip.z >= 0.0f) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(sky::saturateCast<GLint>(c.clip.x), sky::saturateCast<GLint>(c.clip.y), sky::saturateCast<GLsizei>(c.clip.z),
                          sky::saturateCast<GLsizei>(c.clip.w));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(c.firstIndex) * 4));
            ++stats.drawCalls;
            stats.triangles += int(c.indexCount / 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        setBlend(BlendMode::Opaque);
    }
};

// Needs a current GL context. Returns null when a required shader does not build; the half-made
// backend is then destroyed and its GL objects are freed with it.
std::unique_ptr<GlRenderBackend> GlRenderBackend::create(bool es) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    b->impl_ = std::make_unique<Impl>();
    if (!b->impl_->init(es)) return nullptr;
    return b;
}

// Defined here because Impl is complete only in this file, and unique_ptr needs the full type to
// delete it. The GL context must still be current when this runs.
GlRenderBackend::~GlRenderBackend() = default;

void GlRenderBackend::draw(const RenderFrame& f) {
    Impl& m = *impl_;
    m.stats = {};
    glEnable(GL_DEPTH_TEST);
    // Also lets a surface at exactly the depth already stored be drawn, which plain GL_LESS would
    // reject; the sky on the far plane depends on it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's triangles wind clockwise as seen from their front

    const bool offScreen = f.quality == GraphicsQuality::High && m.beginScene(f.screen);
    // Set before the loop because the clears below and drawPass both read it.
    m.screenFbo = offScreen ? m.scene.fbo : 0;
    bool screenDrawn = false;
    // Passes run in the frame's order, so a pass that fills a render texture should precede its
    // use. The whole screen is cleared once, before the first pass without a target, so several
    // screen cameras can share it.
    for (std::size_t i = 0; i < f.passes.size(); ++i) {
        const CameraPass& p = f.passes[i];
        if (!p.target && !screenDrawn) {
            // Whatever no screen camera covers stays black, not last frame's picture.
            glBindFramebuffer(GL_FRAMEBUFFER, m.screenFbo);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenDrawn = true;
        }
        // `receivers` is an index into the passes: with receivers 1, only the second pass gets
        // shadows, and the map is not drawn for the others.
        m.drawPass(p, f, f.shadow.on && f.shadow.receivers == int(i));
    }
    // Reached when no pass drew to the screen, so that the UI still lands on black.
    if (!screenDrawn) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.screenFbo);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (offScreen) m.smoothIntoWindow();
    m.drawUi(f.ui, f.screen);
    stats_ = m.stats;
}

// Reads the window's picture as RGBA rows, top row first. Call it after draw() and before the
// buffers are swapped, as the back buffer's contents are undefined after a swap. It leaves
// framebuffer 0 bound.
std::vector<std::uint8_t> GlRenderBackend::readPixels(int width, int height) const {
    // Negative sizes count as 0 and give an empty result, returned before any GL call.
    std::vector<std::uint8_t> px(std::size_t(std::max(0, width)) * std::max(0, height) * 4);
    if (px.empty()) return px;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom-up; images run top-down.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in and stops at the middle. With 5 rows it swaps 0 with 4 and 1
    // with 3, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = px.data() + std::size_t(y) * row;
        std::uint8_t* b = px.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

}  // namespace app
