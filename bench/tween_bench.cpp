// 10,000 live tweens updated per frame: our Motion beside tweeny doing the same work (a 3-vector position
// eased out-quad over 0.5 s, endlessly back and forth, written into the object every frame).
// Reports tween-updates per second as items_per_second.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "platform/motion/motion.h"
#include "platform/random.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace {

constexpr int kTweens = 10000;

void BM_MotionTweens(benchmark::State& state) {
    cc::World world;
    cc::Clock clock;
    cc::Random random(1);
    cc::Motion motion(world, clock, random);
    for (int i = 0; i < kTweens; ++i) {
        cc::Object& o = world.Create("T");
        motion.Move(o, {1, 2, 3}, 0.5f).Ease(cc::Easing::OutQuad).Loops(-1, cc::LoopType::Yoyo);
    }
    for (auto _ : state) {
        clock.Advance(cc::kFrameTicks);
        motion.Advance();
    }
    benchmark::DoNotOptimize(world.Get(world.roots().back())->localPosition());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_MotionTweens)->Unit(benchmark::kMicrosecond);

void BM_TweenyTweens(benchmark::State& state) {
    cc::World world;
    std::vector<cc::Object*> objects;
    using T = tweeny::tween<float, float, float>;
    std::vector<T> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        objects.push_back(&world.Create("T"));
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(500)
                             .via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            T& t = tweens[i];
            // Back and forth for ever, as the yoyo above: turn round at either end.
            if (t.progress() >= 1.0f)
                t.backward();
            else if (t.progress() <= 0.0f)
                t.forward();
            const auto v = t.step(16);
            objects[i]->SetLocalPosition({std::get<0>(v), std::get<1>(v), std::get<2>(v)});
        }
    }
    benchmark::DoNotOptimize(objects.back()->localPosition());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenyTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
