#pragma once
// A test on one scene of the build list, as the game starts it: a fresh run, the scene loaded and started.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace cctest {

class SceneTest : public ::testing::Test {
  public:
    /// Starts `scene` afresh (the shared game state reset); fails the test when it does not start.
    void Start(const std::string& scene) {
        game::GameManager::ResetForNewRun();
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
        ASSERT_TRUE(rt.scenes().LoadScene(scene));
        Frames(2);
        ASSERT_EQ(rt.scenes().currentName(), scene);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
    cc::Object& Obj(const std::string& path) {
        cc::Object* o = rt.world().FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    cc::Runtime rt{cc::RuntimeConfig{.root = CC_SOURCE_DIR}};
};

}  // namespace cctest
