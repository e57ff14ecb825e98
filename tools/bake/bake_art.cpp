// cradlecare-bake: draws every picture of the art set that assets/sprites.json names ("svg" layers) with
// librsvg, at twice the largest size the manifest draws it (so it stays crisp when a scene draws it
// larger), and packs them into PNG atlas pages with an index, fluent.json. The build runs it; the game
// reads the result (platform/sdl/baked.h).
//
//   cradlecare-bake --assets assets --svg ~/.cache/cradlecare/fluentui-emoji-1.3.0/icons/modern --out
//   build/art
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdl/atlas.h"
#include "platform/sdl/baked.h"
#include "platform/sdl/manifest.h"
#include "platform/sdl/png_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPage = 2048, kGap = 2, kMinSide = 128, kMaxSide = 768;

struct Baked {
    std::string name;
    int side;
    std::vector<std::uint8_t> rgba;  // straight alpha
    cc::draw::AtlasRect at;
    int page = 0;
};

/// Draws one SVG into a `side` x `side` square, its aspect kept and centred. False with a message.
bool Draw(const std::string& file, int side, std::vector<std::uint8_t>& rgba, std::string& error) {
    GError* gerr = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &gerr);
    if (!h) {
        error = file + ": " + (gerr ? gerr->message : "cannot be read");
        if (gerr) g_error_free(gerr);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(side), static_cast<double>(side)};
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &gerr);
    if (!ok) error = file + ": " + (gerr ? gerr->message : "cannot be drawn");
    if (gerr) g_error_free(gerr);
    cairo_surface_flush(surface);
    rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; ok && y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Cairo keeps premultiplied 0xAARRGGBB words; pictures are straight RGBA bytes.
            std::uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            std::uint8_t a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            if (a) {
                o[0] = static_cast<std::uint8_t>(std::min(255, (r * 255 + a / 2) / a));
                o[1] = static_cast<std::uint8_t>(std::min(255, (g * 255 + a / 2) / a));
                o[2] = static_cast<std::uint8_t>(std::min(255, (b * 255 + a / 2) / a));
                o[3] = a;
            }
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(h);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, svgDir, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--assets")
            assets = argv[i + 1];
        else if (k == "--svg")
            svgDir = argv[i + 1];
        else if (k == "--out")
            out = argv[i + 1];
    }
    if (assets.empty() || svgDir.empty() || out.empty()) {
        std::cerr << "usage: cradlecare-bake --assets DIR --svg DIR --out DIR\n";
        return 2;
    }
    cc::art::Manifests m;
    std::string error;
    if (!m.Load(assets, error)) {
        std::cerr << "cradlecare-bake: " << error << "\n";
        return 1;
    }
    std::vector<Baked> pictures;
    int failed = 0;
    for (const auto& [name, px] : cc::art::PicturesUsed(m)) {
        std::string file = svgDir + "/" + name + ".svg";
        if (!fs::exists(file)) {
            std::cerr << "cradlecare-bake: assets/sprites.json names the picture '" << name
                      << "', but the art set has no " << file << "\n";
            ++failed;
            continue;
        }
        Baked b{name, std::clamp(px * 2, kMinSide, kMaxSide), {}, {}, 0};
        if (!Draw(file, b.side, b.rgba, error)) {
            std::cerr << "cradlecare-bake: " << error << "\n";
            ++failed;
            continue;
        }
        pictures.push_back(std::move(b));
    }
    if (failed) return 1;
    // Tallest first packs shelves tightly.
    std::sort(pictures.begin(), pictures.end(), [](const Baked& a, const Baked& b) {
        return a.side != b.side ? a.side > b.side : a.name < b.name;
    });
    std::vector<cc::draw::ShelfPacker> pages;
    for (Baked& b : pictures) {
        bool placed = false;
        for (std::size_t p = 0; p < pages.size() && !placed; ++p)
            if (pages[p].Add(b.side + kGap, b.side + kGap, b.at)) b.page = static_cast<int>(p), placed = true;
        if (!placed) {
            pages.emplace_back(kPage, kPage);
            pages.back().Add(b.side + kGap, b.side + kGap, b.at);
            b.page = static_cast<int>(pages.size() - 1);
        }
    }
    fs::create_directories(out);
    nlohmann::json index{{"pages", nlohmann::json::array()}, {"pictures", nlohmann::json::object()}};
    std::vector<std::uint8_t> work;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<std::uint8_t> page(static_cast<std::size_t>(kPage) * kPage * 4, 0);
        for (const Baked& b : pictures) {
            if (b.page != static_cast<int>(p)) continue;
            for (int y = 0; y < b.side; ++y)
                std::memcpy(&page[(static_cast<std::size_t>(b.at.y + y) * kPage + b.at.x) * 4],
                            &b.rgba[static_cast<std::size_t>(y) * b.side * 4],
                            static_cast<std::size_t>(b.side) * 4);
            index["pictures"][b.name] = {
                {"page", p}, {"x", b.at.x}, {"y", b.at.y}, {"w", b.side}, {"h", b.side}};
        }
        std::string file = "fluent_" + std::to_string(p) + ".png";
        if (!cc::art::WriteRgbaPng(out + "/" + file, page.data(), kPage, kPage, work, error)) {
            std::cerr << "cradlecare-bake: " << error << "\n";
            return 1;
        }
        index["pages"].push_back(file);
    }
    std::ofstream(out + "/fluent.json") << index.dump(1) << "\n";
    std::cout << "cradlecare-bake: " << pictures.size() << " pictures in " << pages.size() << " pages\n";
    return 0;
}
