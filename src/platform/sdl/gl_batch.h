#pragma once
// The GPU side of drawing: one shader, one growing batch of quads flushed when the texture or the stencil
// mode changes, textures behind small checked ids, and render targets that can be read back. Everything
// is in reference pixels (1920 x 1080, origin top left); the viewport places the picture in the target.
// Internal to the front end; a GL context must be current on the calling thread.
//
//   gl::Batch batch;
//   if (!batch.Init(device.es(), error)) ...;
//   batch.Begin(target, width, height, bars, clear);
//   batch.Quad(texture, corners, gl::Stencil::Off);
//   batch.End();
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_api.h"

namespace cc::gl {

/// A texture handle: an index with a generation, so a stale handle is detected, never used.
struct TextureId {
    std::uint32_t index = 0;  ///< 0 is no texture
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const TextureId&) const = default;
};

/// How a quad meets the sprite masks written into the stencil buffer this frame.
enum class Stencil : std::uint8_t {
    Off,      ///< drawn everywhere
    Inside,   ///< only inside the union of the masks
    Outside,  ///< only outside every mask
    Write,    ///< adds its area to the masks (no colour is drawn)
};

/// Shader-side cut-outs of a quad, computed on its own 0..1 coordinates (`Vertex::sx, sy`, v down).
enum class Cut : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, Radial = 3, Ellipse = 4 };

struct Vertex {
    float x, y;               ///< reference pixels
    float u, v;               ///< texture coordinates
    float sx, sy;             ///< the point in the quad's own 0..1 square (fills, round masks)
    std::uint8_t r, g, b, a;  ///< tint, straight alpha
    float amount;             ///< fill amount 0..1
    float cut;                ///< Cut * 4 + fill origin
};

/// A framebuffer of its own (colour + depth/stencil), or the default one (fbo 0) of a window.
struct Target {
    GLuint fbo = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
    /// Makes (or remakes, when the size changes) an off-screen target. False with a message.
    bool Ensure(int width, int height, std::string& error);
    void Free();
};

class Batch {
  public:
    Batch() = default;
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    /// Compiles the shader and makes the buffers; `es` picks the shading language (ES 3.00 or GL 3.30).
    bool Init(bool es, std::string& error);

    /// An RGBA8 texture of premultiplied pixels, filtered linearly, clamped at its edges. Empty on failure.
    TextureId CreateTexture(int width, int height);
    /// Writes premultiplied RGBA rows (top first) into a texture. False for a stale handle.
    bool Upload(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels);
    void DestroyTexture(TextureId id);
    int liveTextures() const { return live_; }

    /// Starts a frame into `target` (`width` x `height` pixels): bars, the picture's background colour,
    /// an empty stencil, the letterboxed viewport.
    void Begin(const Target& target, Color bars, Color clear);
    /// Adds a quad (corners in order: top left, top right, bottom right, bottom left).
    void Quad(TextureId texture, const Vertex (&corners)[4], Stencil stencil);
    /// Draws what is batched and leaves the target bound.
    void End();
    /// Number of draw calls of the last frame, for the benchmark.
    int drawCalls() const { return lastDrawCalls_; }

    /// Reads the target's pixels as straight RGBA rows, top row first, into `out` (reused).
    bool Read(const Target& target, std::vector<std::uint8_t>& out);
    /// Copies an off-screen target into the window's framebuffer.
    void BlitToWindow(const Target& target, int windowWidth, int windowHeight);

  private:
    void Flush();
    void SetStencil(Stencil s);
    GLuint NameOf(TextureId id) const;

    struct Slot {
        GLuint name = 0;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_{Slot{}};  // index 0 stays empty
    std::vector<std::uint32_t> free_;
    int live_ = 0;

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint scaleLoc_ = -1;
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    Stencil stencil_ = Stencil::Off;
    bool begun_ = false;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    static constexpr std::size_t kMaxQuads = 8192;
};

}  // namespace cc::gl
