// The three volumes a sound plays at: the sound switch (listener), and the grown-ups' music and sound
// volumes, each for its own kind of source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/media/media.h"
#include "platform/runtime.h"

namespace {

TEST(AudioVolume, MusicAndSoundsFollowTheirOwnVolumeUnderTheSwitch) {
    cc::RuntimeConfig config;
    cc::Runtime rt(config);
    cc::Audio& audio = rt.audio();
    cc::Object& music = rt.world().Create("Music");
    music.sound = cc::SoundSource{.clip = "lullaby", .volume = 0.8f, .loop = true, .music = true};
    cc::Object& pop = rt.world().Create("Pop");
    pop.sound = cc::SoundSource{.clip = "pop", .volume = 0.5f};

    struct Case {
        float listener, sound, music;
        float wantMusic, wantPop, wantOneShot;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1, 1, 1, 0.8f, 0.5f, 1},
        {1, 0.5f, 0.25f, 0.2f, 0.25f, 0.5f},
        {0, 1, 1, 0, 0, 0},         // the sound switch silences both
        {1, 2, -1, 0, 0.5f, 1},     // out of range is clamped
        {1, nan, nan, 0, 0, 0},     // not a number is silence, never a NaN handed to the mixer
    };
    for (const Case& c : cases) {
        audio.listenerVolume = c.listener;
        audio.soundVolume = c.sound;
        audio.musicVolume = c.music;
        audio.PlayFromStart(music);
        audio.PlayFromStart(pop);
        audio.PlayOneShot("click");
        auto started = audio.TakeStarted();
        ASSERT_EQ(started.size(), 3u);
        EXPECT_FLOAT_EQ(started[0].volume, c.wantMusic) << c.listener << " " << c.sound << " " << c.music;
        EXPECT_TRUE(started[0].music);
        EXPECT_FLOAT_EQ(started[0].own, 0.8f);
        EXPECT_FLOAT_EQ(started[1].volume, c.wantPop);
        EXPECT_FALSE(started[1].music);
        EXPECT_FLOAT_EQ(started[2].volume, c.wantOneShot);
    }
}

}  // namespace
