/*
 * Turns an index of rectangles on PNG pages into single pictures, and reports which pictures a set
 * of manifests needs. Load checks the whole index before it replaces the object's state. Get finds
 * a name in that index, decodes its page on first use and copies the rectangle out, so Load has to
 * come first. Decoded pages are shared by later calls until Forget or another Load drops them.
 * PicturesUsed and MissingPictures walk the same picture layers, one to measure them and one to
 * look them up.
 */
#include "platform/sdl/baked.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdl/png.h"

namespace cc::art {

bool BakedPictures::Load(const std::string& dir, std::string& error) {
    std::ifstream in(dir + "/fluent.json");
    if (!in) {
        error = "the baked art " + dir + "/fluent.json cannot be read";
        return false;
    }
    // Exceptions are off, so broken JSON comes back as a discarded value and takes the same error
    // path as a wrong shape.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("pages") || !j["pages"].is_array() ||
        !j.contains("pictures") || !j["pictures"].is_object()) {
        error = dir + "/fluent.json: expected {\"pages\": [...], \"pictures\": {...}}";
        return false;
    }
    std::vector<std::string> pages;
    for (const auto& p : j["pages"]) {
        // Get joins these names to the folder without another check, so a doubtful one has to be
        // refused here.
        if (!p.is_string() || !SafeResourceName(p.get<std::string>())) {
            error = dir + "/fluent.json: a page is not a file name";
            return false;
        }
        pages.push_back(p.get<std::string>());
    }
    std::map<std::string, Entry, std::less<>> index;
    for (auto it = j["pictures"].begin(); it != j["pictures"].end(); ++it) {
        const auto& e = it.value();
        // An absent or non-integer field becomes -1, which the range test below refuses.
        auto num = [&](const char* k) {
            return e.contains(k) && e[k].is_number_integer() ? e[k].get<int>() : -1;
        };
        Entry en{num("page"), num("x"), num("y"), num("w"), num("h")};
        if (en.page < 0 || en.page >= static_cast<int>(pages.size()) || en.x < 0 || en.y < 0 ||
            en.width <= 0 || en.height <= 0) {
            error = dir + "/fluent.json: picture '" + it.key() + "' has no place in a page";
            return false;
        }
        index[it.key()] = en;
    }
    // Nothing is changed before this point, so a failed Load keeps the previous index. Decoded
    // pages are keyed by page number and would belong to the old set, so they go too.
    dir_ = dir;
    pages_ = std::move(pages);
    index_ = std::move(index);
    decoded_.clear();
    return true;
}

bool BakedPictures::Get(std::string_view name, RgbaImage& out, std::string& error) {
    auto it = index_.find(name);
    if (it == index_.end()) {
        error = "the picture '" + std::string(name) + "' is not baked";
        return false;
    }
    const Entry& e = it->second;
    auto page = decoded_.find(e.page);
    if (page == decoded_.end()) {
        RgbaImage img;
        if (!ReadPicture(dir_ + "/" + pages_[static_cast<std::size_t>(e.page)], img, error)) return false;
        page = decoded_.emplace(e.page, std::move(img)).first;
    }
    const RgbaImage& src = page->second;
    // The page's real size is known only once it is decoded, so Load cannot make this test.
    if (e.x + e.width > src.width || e.y + e.height > src.height) {
        error = "the picture '" + std::string(name) + "' lies outside its page";
        return false;
    }
    out.width = e.width;
    out.height = e.height;
    out.pad = 0;
    out.pixels.resize(static_cast<std::size_t>(e.width) * e.height * 4);
    for (int y = 0; y < e.height; ++y)
        std::copy_n(src.At(e.x, e.y + y), static_cast<std::size_t>(e.width) * 4,
                    &out.pixels[static_cast<std::size_t>(y) * e.width * 4]);
    return true;
}

BakedPictures& Baked() {
    static BakedPictures b;
    return b;
}

std::map<std::string, int> PicturesUsed(const Manifests& m) {
    std::map<std::string, int> used;
    for (const auto& [name, d] : m.sprites()) {
        float ppu = RasterScale(d);
        for (const Layer& l : d.layers) {
            if (l.kind != Layer::Kind::Picture) continue;
            // The box holds fractions of the drawing: 0.25 to 0.75 of a width of 2 units at 100
            // pixels per unit gives 100 pixels.
            float w = (l.box[2] - l.box[0]) * d.size.x * ppu, h = (l.box[3] - l.box[1]) * d.size.y * ppu;
            int px = static_cast<int>(std::ceil(std::max(w, h)));
            // A new entry starts at 0, so the first size always replaces it or equals it.
            int& best = used[l.glyph];
            best = std::max(best, px);
        }
    }
    return used;
}

std::vector<std::string> MissingPictures(const Manifests& m, const BakedPictures& baked) {
    std::vector<std::string> missing;
    for (const auto& [name, d] : m.sprites())
        for (const Layer& l : d.layers)
            if (l.kind == Layer::Kind::Picture && !baked.Has(l.glyph))
                missing.push_back(name + ": " + l.glyph);
    return missing;
}

}  // namespace cc::art
