/*
 * Turns quads into as few GL draw calls as it can and manages the textures and off-screen targets
 * they use. Init comes first; then, for each frame, Begin sets the whole GL state, Quad collects
 * vertices and End draws the rest. Batched vertices carry no texture or stencil mode, so whatever
 * changes either must call Flush first. The cached boundTexture_ and stencil_ mirror the GL state
 * and decide when Quad has to flush, so code that touches that state must keep them in step.
 */
#include "platform/sdl/gl_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/scene/handle.h"
#include "platform/sdl/geometry.h"
#include "platform/units.h"

namespace cc::gl {
namespace {

// One shader serves everything: a texture times the tint, with fills and round masks cut out on the
// quad's own coordinates. Textures hold premultiplied colour, so edges filter without dark fringes.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aSquare;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aCut;
uniform vec2 uScale;
out vec2 vUv;
out vec2 vSquare;
out vec4 vColor;
flat out vec2 vCut;
void main() {
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
    vUv = aUv;
    vSquare = aSquare;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vCut = aCut;
}
)";

// Unpacks Vertex::cut: 13 gives cut 3 (radial) and origin 1 (right), and the added 0.5 absorbs
// interpolation error before truncation. Since v runs down, atan(d.x, -d.y) is 0 at the top and
// grows clockwise, so amount 0.25 with origin 0 keeps the top right quarter. The test !(amount >
// 0.0) also discards the edge at zero and a NaN amount. A radial amount of 1 skips the angle test,
// so rounding cannot leave a seam.
constexpr const char* kFragmentBody = R"(
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vSquare;
in vec4 vColor;
flat in vec2 vCut;
out vec4 outColor;
const float kTau = 6.28318530718;
void main() {
    float amount = vCut.x;
    int code = int(vCut.y + 0.5);
    int cut = code / 4;
    int origin = code - cut * 4;
    if (cut == 1) {  // horizontal: origin 0 from the left, 1 from the right
        float x = origin == 1 ? 1.0 - vSquare.x : vSquare.x;
        if (!(amount > 0.0) || x > amount) discard;
    } else if (cut == 2) {  // vertical: origin 0 from the bottom, 1 from the top
        float y = origin == 1 ? vSquare.y : 1.0 - vSquare.y;
        if (!(amount > 0.0) || y > amount) discard;
    } else if (cut == 3) {  // radial: clockwise from the top, right, bottom or left
        vec2 d = vSquare - vec2(0.5);
        float a = atan(d.x, -d.y);
        a = mod(a - float(origin) * (kTau / 4.0) + 2.0 * kTau, kTau);
        if (!(amount > 0.0) || (amount < 1.0 && a > amount * kTau)) discard;
    } else if (cut == 4) {  // the ellipse inside the square
        vec2 d = (vSquare - vec2(0.5)) * 2.0;
        if (dot(d, d) > 1.0) discard;
    }
    outColor = texture(uTexture, vUv) * vColor;
}
)";

/// Whether a shader compiled or a program linked; else the driver's log in `error`.
template <class GetStatus, class GetLog>
bool Succeeded(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* step,
               std::string& error) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return true;
    // Zero-filled, so the message still ends properly if the driver writes no log; a longer log is
    // cut to 1023 characters.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    error = std::string("drawing: the shader does not ") + step + ": " + log;
    return false;
}

// Returns 0 on failure, which GL never uses as a shader name, with `error` filled and nothing left
// to delete.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    if (!Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "compile", error)) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Cheap to call before every frame: a matching size returns at once. A window's target has fbo 0
// and never matches, so calling this on it would turn it into an off-screen one. After a rebuild
// the new framebuffer stays bound.
bool Target::Ensure(int width, int height, std::string& error) {
    if (fbo && width == this->width && height == this->height) return true;
    Free();
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "drawing: no " + std::to_string(width) + "x" + std::to_string(height) +
                " off-screen picture (framebuffer status " + std::to_string(status) + ")";
        // The size is stored only on success, so a failed target is back to all zeros and the next
        // call tries again.
        Free();
        return false;
    }
    this->width = width;
    this->height = height;
    return true;
}

void Target::Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    fbo = color = depthStencil = 0;
    width = height = 0;
}

// Needs the GL context still current. Names stay 0 until made, so this also cleans up after an
// Init that stopped halfway.
Batch::~Batch() {
    for (Slot& s : slots_)
        if (s.name) glDeleteTextures(1, &s.name);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool Batch::Init(bool es, std::string& error) {
    // The #version line must come before everything else in a shader, so it is put in front of the
    // shared body.
    std::string version = es ? "#version 300 es\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, version + kVertexBody, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, version + kFragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Succeeded(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "link", error))
        return false;
    scaleLoc_ = glGetUniformLocation(program_, "uScale");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for a full batch from the start: 8192 quads * 4 corners * 36 bytes is 1,179,648 bytes.
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    auto attrib = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, u));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, sx));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, r));
    attrib(4, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, amount));
    // Every shape is a quad: one index buffer for the most a batch holds.
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        // Quad 1 gets 4, 5, 6 and 6, 7, 4: two triangles sharing the diagonal from top left to
        // bottom right. The highest index is 8191 * 4 + 3 = 32767.
        auto b = static_cast<GLushort>(q * 4);
        for (GLushort i : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<GLushort>(b + i));
    }
    glGenBuffers(1, &ibo_);
    // The vertex array remembers this binding, so Begin need not repeat it. It does not remember
    // GL_ARRAY_BUFFER, which Begin binds itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    vertices_.reserve(kMaxQuads * 4);
    static_assert(kMaxQuads * 4 <= 65536, "indices are 16-bit");
    if (glGetError() != GL_NO_ERROR) {
        error = "drawing: the GL buffers could not be made";
        return false;
    }
    return true;
}

// Allocates storage without contents; Upload supplies the pixels. A slot is taken only once GL has
// accepted the size, so a failure uses up no id.
TextureId Batch::CreateTexture(int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return {};
    Flush();  // what is batched draws with the texture bound now
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        // Deleting a bound texture makes GL fall back to texture 0, and the cache has to follow.
        boundTexture_ = 0;
        return {};
    }
    std::uint32_t index = TakeSlot(slots_, free_);
    slots_[index].name = name;
    ++live_;
    return {index, slots_[index].generation};
}

// Gives 0 for the empty id, an index out of range or a stale handle. If slot 3 is destroyed at
// generation 0 it moves to generation 1, so the old handle {3, 0} no longer matches even when the
// slot is in use again.
GLuint Batch::NameOf(TextureId id) const {
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation) return 0;
    return slots_[id.index].name;
}

bool Batch::Upload(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) {
    GLuint name = NameOf(id);
    if (!name) return false;
    Flush();  // what is batched draws with the old pixels and the texture bound now
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    // RGBA rows are a multiple of 4 bytes long at any width, so this alignment means rows without
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

// A stale handle is ignored, so destroying twice cannot put the same index into free_ twice.
void Batch::DestroyTexture(TextureId id) {
    GLuint name = NameOf(id);
    if (!name) return;
    Flush();
    glDeleteTextures(1, &name);
    Slot& s = slots_[id.index];
    s.name = 0;
    ++s.generation;
    free_.push_back(id.index);
    --live_;
    // GL may hand the same name out again; a remembered old name would then make Quad skip the
    // bind it needs.
    if (boundTexture_ == name) boundTexture_ = 0;
}

// Sets every piece of state the batch relies on, since other code may have used the context in
// between. The masks and the scissor test are reset before the first clear because glClear obeys
// them.
void Batch::Begin(const Target& target, Color bars, Color clear) {
    drawCalls_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bars.r, bars.g, bars.b, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    draw::Letterbox box = draw::Letterbox::Fit(target.width, target.height);
    // Rounded to whole pixels: a 1920 x 1081 target has scale 1 and offsetY 0.5, so y becomes 1
    // and h 1080. GL counts rows from the bottom, so the box starts at 1081 - 1 - 1080 = 0 and the
    // spare row ends up on top.
    GLint x = static_cast<GLint>(std::lround(box.offsetX)), y = static_cast<GLint>(std::lround(box.offsetY));
    GLsizei w = static_cast<GLsizei>(std::lround(kReferenceWidth * box.scale)),
            h = static_cast<GLsizei>(std::lround(kReferenceHeight * box.scale));
    // glClear ignores the viewport, so the scissor box is what keeps the background colour off the
    // bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, target.height - y - h, w, h);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(x, target.height - y - h, w, h);
    // The vertex shader maps x = 0 to -1 and x = kReferenceWidth to 1, and flips y so that 0 is
    // the top. Quads therefore need no knowledge of the target's size.
    glUniform2f(scaleLoc_, 2.0f / kReferenceWidth, 2.0f / kReferenceHeight);
    glActiveTexture(GL_TEXTURE0);
    boundTexture_ = 0;
    stencil_ = Stencil::Off;
    glDisable(GL_STENCIL_TEST);
    vertices_.clear();
    begun_ = true;
}

// Changes GL state at once, so vertices batched under the old mode must be flushed before the
// call.
void Batch::SetStencil(Stencil s) {
    stencil_ = s;
    if (s == Stencil::Off) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    if (s == Stencil::Write) {
        // Masks set the stencil to 1 however often they overlap, which gives their union.
        // Fragments the shader discards leave no mark, so a cut shapes the mask; transparent
        // texels are not discarded and do mark it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        return;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With no mask written the stencil is 0 throughout: Inside then draws nothing and Outside
    // draws everything.
    glStencilFunc(s == Stencil::Inside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Silently drops the quad outside Begin and End or for a stale texture. Otherwise it is drawn
// later, in call order, which blending depends on.
void Batch::Quad(TextureId texture, const Vertex (&corners)[4], Stencil stencil) {
    if (!begun_) return;
    GLuint name = NameOf(texture);
    if (!name) return;
    if (name != boundTexture_ || stencil != stencil_ || vertices_.size() + 4 > kMaxQuads * 4) {
        Flush();
        if (name != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, name);
            boundTexture_ = name;
        }
        if (stencil != stencil_) SetStencil(stencil);
    }
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

// Relies on the buffer, vertex array and program bound by Begin. With nothing batched it does
// nothing, which lets the texture methods call it outside a frame.
void Batch::Flush() {
    if (vertices_.empty()) return;
    // Orphaning the buffer lets the driver keep drawing the previous batch while this one is written.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    // Four vertices become six indices: 3 quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
}

void Batch::End() {
    if (!begun_) return;
    Flush();
    // Restores the colour mask, and the scissor test goes off below, because later clears and
    // blits obey them; BlitToWindow would otherwise be cut to the picture's box.
    SetStencil(Stencil::Off);
    glDisable(GL_SCISSOR_TEST);
    begun_ = false;
    // Published only here, so drawCalls() keeps the last finished frame's count while a new one is
    // being built.
    lastDrawCalls_ = drawCalls_;
}

bool Batch::Read(const Target& target, std::vector<std::uint8_t>& out) {
    if (target.width <= 0 || target.height <= 0) return false;
    std::size_t row = static_cast<std::size_t>(target.width) * 4;
    out.resize(row * static_cast<std::size_t>(target.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top; pictures run top to bottom. The picture is opaque.
    for (int y = 0; y < target.height / 2; ++y)
        std::swap_ranges(out.begin() + static_cast<std::ptrdiff_t>(y * row),
                         out.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         out.begin() + static_cast<std::ptrdiff_t>((target.height - 1 - y) * row));
    // Blending can leave alpha slightly off 255 through rounding. With full alpha, premultiplied
    // and straight colour are the same, so no division is needed.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return true;
}

// Scales if the sizes differ, without smoothing. The target is bound again afterwards, for reading
// and drawing alike.
void Batch::BlitToWindow(const Target& target, int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
}

}  // namespace cc::gl
