#pragma once
// The art, sound and look manifests of assets/ (docs/art.md), parsed into plain data. Internal to the
// front end; the rest of the game asks desktop.h's ResourceKnown.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cc::art {

/// A fill: one colour, or a gradient of two or more evenly spaced stops.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    std::vector<Color> stops{Color{}};
    float angle = 90;  ///< linear: direction the gradient runs, degrees (90: from top to bottom)
};

struct Shadow {
    bool on = false;
    Vec2 offset{0.0f, -0.04f};  ///< units, y up
    float blur = 0.05f;         ///< units
    Color color{0, 0, 0, 0.25f};
};

/// One layer of a drawing, placed in a box given in fractions of the drawing (0,0 top left; 1,1 bottom
/// right).
struct Layer {
    /// Picture: a picture of the Fluent Emoji colour set, baked from icons/modern/<glyph>.svg.
    /// Drawing: another drawing of the manifest (named by `glyph`), so a portrait is made of a character's
    /// own parts.
    enum class Kind { Rect, Ellipse, Polygon, Emoji, Text, Picture, Drawing } kind = Kind::Rect;
    float box[4] = {0, 0, 1, 1};
    float radius = 0;          ///< rect corner radius, units
    std::vector<Vec2> points;  ///< polygon corners in fractions of the box
    std::optional<Paint> fill;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;  ///< units
    Shadow shadow;
    std::string glyph;             ///< emoji or text, UTF-8; for a picture, its name in the art set
    int repeatX = 1, repeatY = 1;  ///< the shape repeated in a grid of cells over the box (tiles)
    float gap = 0;                 ///< units between repeated cells
    float rotation = 0;            ///< degrees, clockwise, about the box centre (emoji and text)
    float alpha = 1;
};

struct Drawing {
    Vec2 size{1, 1};          ///< units
    Vec2 anchor{0.5f, 0.5f};  ///< pivot in fractions of the size, from the bottom left
    std::vector<Layer> layers;
    std::string png;           ///< a PNG that replaces the layers (assets/sprites/<name>.png)
    bool ellipseMask = false;  ///< as a sprite mask it is round (its first shape is an ellipse)
    /// Nine-slice insets in units (left, top, right, bottom): drawn at another size, the corners keep
    /// theirs, the edges stretch along one axis and the middle along both.
    bool sliced = false;
    float slice[4] = {0, 0, 0, 0};
};

struct Sound {
    std::string file;   ///< path relative to the assets folder
    double length = 1;  ///< seconds
    float volume = 1;
};

/// How one particle effect looks and moves.
struct ParticleStyle {
    std::vector<std::string> glyphs;  ///< emoji drawn for particles, picked in turn; empty: shapes
    std::string shape = "circle";     ///< "circle", "ring" (bubbles), "rect" (confetti), "drop"
    std::vector<Color> colors;        ///< picked in turn; the effect's colour tints them
    int count = 24;
    float speed = 3;       ///< units per second at the start
    float spread = 360;    ///< degrees of the cone of directions, centred on `direction`
    float direction = 90;  ///< degrees, 90 is up
    float gravity = -4;    ///< units per second squared (negative falls)
    float size = 0.3f;     ///< units
    float spin = 0;        ///< degrees per second
    float lifetime = 1;    ///< share of the burst's duration each particle lives
};

struct Button {
    Color fill, outline, text;
    float radius = 24;  ///< reference pixels
};

/// The look of the game: palette, fonts, button styles, particle effects.
struct Look {
    std::map<std::string, Color, std::less<>> palette;
    std::vector<std::string> textFonts;  ///< tried in order
    std::vector<std::string> emojiFonts;
    Color clear{0.96f, 0.93f, 0.98f, 1};  ///< behind everything inside the 16:9 picture
    Color bars{0, 0, 0, 1};               ///< the letterbox bars
    std::map<std::string, Button, std::less<>> buttons;
    std::map<std::string, ParticleStyle, std::less<>> particles;
};

/// Limits of the manifests (docs/art.md). A family multiplies what its entry says, so totals are bounded
/// after expansion; the files themselves are read within the limits of all the game's JSON (value.h).
inline constexpr int kMaxFamilyMembers = 500;
inline constexpr std::size_t kMaxDrawings = 10000;
inline constexpr std::size_t kMaxLayers = 50000;          ///< in all drawings together
inline constexpr std::size_t kMaxPolygonPoints = 200000;  ///< in all polygons together
inline constexpr std::size_t kMaxGlyphBytes = 256;        ///< the text of one emoji or text layer
inline constexpr int kMaxLayerCells = 4096;               ///< columns × rows of a repeated layer

class Manifests {
  public:
    /// Loads the three manifests from `dir`. False with a message naming file and entry.
    bool Load(const std::string& dir, std::string& error);

    /// The drawing for a name: an entry, a numbered family entry ("bib/{n}"), or a PNG beside the
    /// manifest. Null when nothing resolves.
    const Drawing* FindSprite(std::string_view name) const;
    const Sound* FindSound(std::string_view name) const;
    const ParticleStyle* FindParticles(std::string_view name) const;
    bool Known(std::string_view kind, std::string_view name) const;

    const Look& look() const { return look_; }
    const std::string& dir() const { return dir_; }
    const std::map<std::string, Sound, std::less<>>& sounds() const { return sounds_; }
    const std::map<std::string, Drawing, std::less<>>& sprites() const { return sprites_; }

  private:
    std::string dir_;
    std::map<std::string, Drawing, std::less<>> sprites_;
    std::map<std::string, Sound, std::less<>> sounds_;
    Look look_;
};

/// Whether a resource name may become a file path under assets/sprites: no "..", no leading '/', no '\\',
/// no control characters. A name from a scene must not reach files outside the assets folder.
bool SafeResourceName(std::string_view name);

/// Reads "#rrggbb", "#rrggbbaa", "@palette" or [r, g, b(, a)] with 0..1 components. The JSON is passed as
/// text so this header stays free of the JSON library.
bool ParseColorText(std::string_view text, const Look& look, Color& out);

/// The manifests in force for the process (desktop.h's LoadAssets fills them).
Manifests& Current();
/// Counts the loads of Current(), so caches of drawings know when theirs are gone.
std::uint64_t Generation();
void BumpGeneration();

}  // namespace cc::art
