// cradlecare --art-sheet FILE: every drawing of the sprite manifest with its name on one contact sheet, for
// anyone reviewing the art (3840 x 2160).
#include <algorithm>
#include <cmath>
#include <iostream>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "platform/runtime.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/value.h"
#include "platform/scene/world.h"
#include "platform/sdl/desktop.h"
#include "platform/units.h"

namespace app {

// Loads the manifest, builds a world by hand with a sprite and a label for each drawing, and
// writes it as one picture. It then hands over to RenderCharacterSheet, whose result becomes the
// return value, so a status of 2 can still leave a finished first sheet on disk.
int RenderArtSheet(const std::string& root, const std::string& file) {
    std::string error;
    if (!cc::LoadAssets(root + "/assets", error)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    auto drawings = cc::SpriteSizes();
    // With no drawings the column count below would be 0 and the row count would divide by it.
    if (drawings.empty()) {
        std::cerr << "cradlecare --art-sheet: the sprite manifest has no drawings\n";
        return 2;
    }
    // A grid of 16:9 proportions over the camera's 19.2 x 10.8 units; each drawing fitted into its cell
    // above its name.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(drawings.size()) * 16.0 / 9.0)));
    // Adding columns - 1 before the integer division rounds up, so a partly filled last row still
    // gets its place. 100 drawings make ceil(13.33) = 14 columns and (100 + 13) / 14 = 8 rows.
    int rows = static_cast<int>((drawings.size() + static_cast<std::size_t>(columns) - 1) /
                                static_cast<std::size_t>(columns));
    float cellW = cc::kReferenceWidth / cc::kPixelsPerUnit / static_cast<float>(columns);
    float cellH = cc::kReferenceHeight / cc::kPixelsPerUnit / static_cast<float>(rows);
    // The bottom fifth of each cell is kept for the name; the drawing is fitted into the rest.
    float labelH = cellH * 0.2f;
    cc::World world;
    cc::Object& backing = world.Create("Sheet");
    backing.sprite = cc::Sprite{"shape/box"};
    backing.sprite->color = {1, 1, 1, 1};
    backing.sprite->size = {cc::kReferenceWidth / cc::kPixelsPerUnit,
                            cc::kReferenceHeight / cc::kPixelsPerUnit};
    // Keeps the white backing behind the drawings, which leave their order at the default.
    backing.sprite->sortingOrder = -1000;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const auto& [name, size] = drawings[i];
        int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        // The world's origin is the middle of the sheet and y grows upwards, so cells are counted
        // from the left edge at -9.6 and the upper edge at 5.4. cx is the middle of the cell,
        // while top is its upper edge.
        float cx = -9.6f + (static_cast<float>(c) + 0.5f) * cellW, top = 5.4f - static_cast<float>(r) * cellH;
        float room = std::min(cellW * 0.9f, (cellH - labelH) * 0.9f);
        // Scaling by the longer side keeps the proportions. In a grid of 14 by 8 the room is
        // min(1.23, 0.97) = 0.97 units, so a drawing of 4 x 2 comes out at about 0.97 x 0.49.
        float k = room / std::max(size.first, size.second);
        cc::Object& o = world.Create(name);
        o.sprite = cc::Sprite{name};
        o.sprite->size = {size.first * k, size.second * k};
        // Centred in its cell whatever its anchor.
        cc::Vec2 anchor = cc::SpriteAnchor(name);
        // The position is where the anchor lands, so it is moved off the cell's middle by the
        // anchor's distance from the drawing's middle. An anchor of 0.5 adds nothing; a y anchor
        // of 0 lowers the position by half the drawn height.
        o.SetLocalPosition({cx + (anchor.x - 0.5f) * size.first * k,
                            top - (cellH - labelH) / 2 + (anchor.y - 0.5f) * size.second * k, 0});
        cc::Object& label = world.Create(name + " label");
        label.size = {cellW * 0.98f, labelH};
        // labelH is in world units and the text size in pixels, hence the factor; 0.45 leaves
        // space above and below the line.
        label.text = cc::Text{name, {0.2f, 0.18f, 0.3f, 1}, labelH * cc::kPixelsPerUnit * 0.45f};
        label.SetLocalPosition({cx, top - cellH + labelH / 2, 0});
    }
    if (!cc::RenderScenePng(world, file, error, 3840, 2160)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    std::cout << "cradlecare --art-sheet: " << drawings.size() << " drawings in " << file << "\n";
    std::filesystem::path p(file);
    // The second picture goes beside the first: out/sheet.png gives out/sheet-characters.png.
    std::string people =
        (p.parent_path() / (p.stem().string() + "-characters" + p.extension().string())).string();
    return RenderCharacterSheet(root, people);
}

// Describes the sheet as scene JSON and sends it through the ordinary scene loader into a runtime
// of its own, then renders that runtime's world. Returns 0 once the picture is written and 2 on
// any failure it reports.
int RenderCharacterSheet(const std::string& root, const std::string& file) {
    // Each character of assets/characters.json in each of its poses (rows) and moods (columns), placed by
    // the game's own Character component.
    std::ifstream in(root + "/assets/characters.json");
    // With exceptions turned off, a missing file and malformed JSON both come back as a discarded
    // value, which the next check catches.
    nlohmann::json defs = nlohmann::json::parse(in, nullptr, false);
    if (defs.is_discarded() || !defs.contains("characters") || !defs["characters"].is_object()) {
        std::cerr << "cradlecare --art-sheet: assets/characters.json cannot be read\n";
        return 2;
    }
    // One line of the sheet. Each row carries its character's own moods, since characters may have
    // different numbers of them.
    struct Row {
        std::string character, pose;
        std::vector<std::string> moods;
    };
    std::vector<Row> rows;
    // Starts at 1 so that the cell width stays finite even if no character lists a mood.
    std::size_t columns = 1;
    for (auto it = defs["characters"].begin(); it != defs["characters"].end(); ++it) {
        const nlohmann::json& c = it.value();
        if (!c.is_object() || !c.contains("moods") || !c.contains("poses")) continue;
        std::vector<std::string> moods;
        for (auto m = c["moods"].begin(); m != c["moods"].end(); ++m) moods.push_back(m.key());
        // The character with the most moods sets the width of the grid; rows with fewer leave
        // their right-hand cells empty.
        columns = std::max(columns, moods.size());
        for (auto q = c["poses"].begin(); q != c["poses"].end(); ++q)
            rows.push_back({it.key(), q.key(), moods});
    }
    if (rows.empty()) {
        std::cerr << "cradlecare --art-sheet: assets/characters.json has no poses\n";
        return 2;
    }
    // A scene of reference pixels (scale 0.01), a cell for each pose and mood with its label below.
    float cellW = 1920.0f / static_cast<float>(columns), cellH = 1080.0f / static_cast<float>(rows.size());
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Backdrop"},
                       {"sprite",
                        {{"resource", "shape/box"},
                         {"size", {1920, 1080}},
                         {"order", -100},
                         {"color", {0.97, 0.95, 1, 1}}}}});
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].moods.size(); ++c) {
            // The middle of the cell, in pixels from the centre of a 1920 x 1080 sheet. With 4
            // columns and 6 rows a cell is 480 x 180 and the first one is centred on (-720, 450).
            float x = -960 + (static_cast<float>(c) + 0.5f) * cellW,
                  y = 540 - (static_cast<float>(r) + 0.5f) * cellH;
            std::string id = rows[r].character + " " + rows[r].pose + " " + rows[r].moods[c];
            // A figure is about 700 reference pixels tall and 450 wide: fitted into its cell above the label.
            float k = std::min(cellW * 0.9f / 450.0f, cellH * 0.8f / 720.0f);
            // The figure's band, 0.8 of the cell's height and raised by 0.05, reaches down to
            // -0.35, which is where the label's box (-0.42 with 0.07 either side) begins. In a
            // cell of 480 x 180, k is min(0.96, 0.2) = 0.2, so a figure of 700 pixels is drawn 140
            // tall.
            objects.push_back({{"name", id},
                               {"position", {x, y + cellH * 0.05f}},
                               {"scale", {k, k}},
                               {"components",
                                {{{"type", "Character"},
                                  {"character", rows[r].character},
                                  {"pose", rows[r].pose},
                                  {"mood", rows[r].moods[c]}}}}});
            // The label is a sibling of the figure and not its child, so k does not shrink the
            // text.
            objects.push_back(
                {{"name", id + " label"},
                 {"position", {x, y - cellH * 0.42f}},
                 {"size", {cellW, cellH * 0.14f}},
                 // World text is sized at scale 1; the sheet's root is scaled 0.01.
                 {"text", {{"text", id}, {"size", cellH * 0.11f * 100}, {"color", {0.25, 0.2, 0.35, 1}}}}});
        }
    // The root's scale turns the 1920 x 1080 layout into the 19.2 x 10.8 units that the camera
    // sees.
    nlohmann::json scene{{"objects", {{{"name", "Sheet"}, {"scale", {0.01, 0.01}}, {"children", objects}}}}};
    cc::RuntimeConfig config;
    config.root = root;
    cc::Runtime rt(config);
    // Has to come before LoadScene, which is given the load options that this call fills in.
    ConfigureResources(rt);
    cc::Value doc;
    std::string error;
    // The scene passes from the JSON library's type to the loader's own type as text.
    if (!cc::Value::FromJson(scene.dump(), doc, error)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    cc::SceneLoadResult loaded = cc::LoadScene(rt.world(), doc, "character sheet", rt.scenes().loadOptions);
    if (!loaded.ok) {
        std::cerr << "cradlecare --art-sheet: " << (loaded.errors.empty() ? "" : loaded.errors[0]) << "\n";
        return 2;
    }
    rt.Step();  // the characters build their parts as they start
    if (!cc::RenderScenePng(rt.world(), file, error, 3840, 2160)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    std::cout << "cradlecare --art-sheet: " << rows.size() << " poses of the characters in " << file << "\n";
    return 0;
}

}  // namespace app
