#include <iostream>

#include "app/app.h"
#include "kit/character.h"
#include "platform/input/touch_feedback.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/desktop.h"

namespace app {

int ValidateScenes(const std::string& root, std::ostream& out, std::ostream& err) {
    cc::RuntimeConfig config;
    config.root = root;
    cc::Runtime listRuntime(config);
    std::string error;
    if (!listRuntime.scenes().LoadBuildList(error)) {
        err << "cradlecare --validate: " << error << "\n";
        return 2;
    }
    auto list = listRuntime.scenes().buildList();
    int bad = 0;
    // The touch feedback of ui.json: readable, and every clip it names is in the sound manifest.
    bool feelBad = false;
    {
        ConfigureResources(listRuntime);
        cc::TouchFeel feel;
        if (!cc::LoadTouchFeel(root + "/assets/ui.json", feel, error)) {
            err << error << "\n";
            feelBad = true;
        }
        const auto& known = listRuntime.scenes().loadOptions.resourceKnown;
        for (const std::string* clip : {&feel.press.clip, &feel.lift.clip, &feel.tap.clip, &feel.scroll.clip})
            if (!clip->empty() && known && !known("sound", *clip)) {
                err << "ui.json: feedback: sound '" << *clip << "' is not in the sound manifest\n";
                feelBad = true;
            }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each scene in a world of its own, as the game would meet it.
        cc::Runtime rt(config);
        ConfigureResources(rt);
        std::string file = rt.scenes().FileOf(list[i]);
        cc::Value doc;
        std::vector<std::string> errors;
        if (!rt.scenes().ReadBuildEntry(list[i], doc, error)) {
            errors.push_back(error);
        } else {
            cc::SceneLoadResult r = cc::LoadScene(rt.world(), doc, file, rt.scenes().loadOptions);
            errors = r.errors;
            // Animation clips name states, children and event operations that only exist once loaded.
            rt.world().ForEach([&](cc::Object& o) {
                for (const auto& c : o.components()) {
                    const cc::ComponentType* type = cc::Registry::Global().TypeOf(*c);
                    for (const auto& p : c->Problems())
                        errors.push_back(file + ": object '" + o.Path() + "': " + (type ? type->name : "?") +
                                         ": " + p);
                }
            });
        }
        if (errors.empty()) {
            out << "ok " << i << " " << list[i].name << "\n";
        } else {
            ++bad;
            for (const auto& e : errors) err << e << "\n";
            out << "FAIL " << i << " " << list[i].name << "\n";
        }
    }
    // The characters' definition, with every drawing and sound it names.
    {
        game::CharacterBook book;
        if (!game::LoadCharacterBook(root, book, error, cc::ResourceKnown)) {
            err << error << "\n";
            ++bad;
        }
    }
    // Every picture of the art set a drawing names must have been baked by the build.
    for (const std::string& m : cc::MissingArt()) {
        err << "assets/sprites.json: drawing " << m << ": no such picture in the baked art\n";
        ++bad;
    }
    out << list.size() - static_cast<std::size_t>(bad) << " passed, " << bad << " failed\n";
    return bad || feelBad ? 1 : 0;
}

}  // namespace app
