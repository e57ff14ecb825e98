// cradlecare --art-sheet FILE: every drawing of the sprite manifest with its name on one contact sheet, for
// anyone reviewing the art (3840 x 2160).
#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/app.h"
#include "platform/scene/world.h"
#include "platform/sdl/desktop.h"
#include "platform/units.h"

namespace app {

int RenderArtSheet(const std::string& root, const std::string& file) {
    std::string error;
    if (!cc::LoadAssets(root + "/assets", error)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    auto drawings = cc::SpriteSizes();
    if (drawings.empty()) {
        std::cerr << "cradlecare --art-sheet: the sprite manifest has no drawings\n";
        return 2;
    }
    // A grid of 16:9 proportions over the camera's 19.2 x 10.8 units; each drawing fitted into its cell
    // above its name.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(drawings.size()) * 16.0 / 9.0)));
    int rows = static_cast<int>((drawings.size() + static_cast<std::size_t>(columns) - 1) /
                                static_cast<std::size_t>(columns));
    float cellW = cc::kReferenceWidth / cc::kPixelsPerUnit / static_cast<float>(columns);
    float cellH = cc::kReferenceHeight / cc::kPixelsPerUnit / static_cast<float>(rows);
    float labelH = cellH * 0.2f;
    cc::World world;
    cc::Object& backing = world.Create("Sheet");
    backing.sprite = cc::Sprite{"shape/box"};
    backing.sprite->color = {1, 1, 1, 1};
    backing.sprite->size = {cc::kReferenceWidth / cc::kPixelsPerUnit,
                            cc::kReferenceHeight / cc::kPixelsPerUnit};
    backing.sprite->sortingOrder = -1000;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const auto& [name, size] = drawings[i];
        int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        float cx = -9.6f + (static_cast<float>(c) + 0.5f) * cellW, top = 5.4f - static_cast<float>(r) * cellH;
        float room = std::min(cellW * 0.9f, (cellH - labelH) * 0.9f);
        float k = room / std::max(size.first, size.second);
        cc::Object& o = world.Create(name);
        o.sprite = cc::Sprite{name};
        o.sprite->size = {size.first * k, size.second * k};
        // Centred in its cell whatever its anchor.
        cc::Vec2 anchor = cc::SpriteAnchor(name);
        o.SetLocalPosition({cx + (anchor.x - 0.5f) * size.first * k,
                            top - (cellH - labelH) / 2 + (anchor.y - 0.5f) * size.second * k, 0});
        cc::Object& label = world.Create(name + " label");
        label.size = {cellW * 0.98f, labelH};
        label.text = cc::Text{name, {0.2f, 0.18f, 0.3f, 1}, labelH * cc::kPixelsPerUnit * 0.45f};
        label.SetLocalPosition({cx, top - cellH + labelH / 2, 0});
    }
    if (!cc::RenderScenePng(world, file, error, 3840, 2160)) {
        std::cerr << "cradlecare --art-sheet: " << error << "\n";
        return 2;
    }
    std::cout << "cradlecare --art-sheet: " << drawings.size() << " drawings in " << file << "\n";
    return 0;
}

}  // namespace app
