// One headless frame of a synthetic scene (300 objects, 60 shapes, 40 running sequences), and the
// loading of a 300-object scene file.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"

namespace {

class Spinner : public cc::Component {
  public:
    float speed = 30;
    void Update() override {
        cc::Vec3 r = object().localRotation();
        // `speed` is a rate: scaling it by the frame's delta makes the turn depend on game time,
        // not on the number of frames.
        r.z += speed * cc::Runtime::Current()->clock().deltaTime();
        object().SetLocalRotation(r);
    }
    cc::Sequence Loop() {
        // Endless by design: the co_await hands control back on each round, and without it the
        // first resume would never return.
        for (;;) {
            co_await cc::Wait(0.1f);
            cc::Vec3 p = object().localPosition();
            // Mirrors the object across x = 0, so one at -8 jumps to 8 and back again, which keeps
            // the shapes' contacts changing.
            p.x = -p.x;
            object().SetLocalPosition(p);
        }
    }
};
CC_REGISTER_COMPONENT(Spinner) {
    r.Field("speed", &Spinner::speed);
}

std::string SyntheticScene() {
    // 300 objects: 60 with shapes that sweep across each other, 40 with a looping sequence.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 300; ++i) {
        if (i) s += ",";
        // A grid of 20 columns and 15 rows: i = 45 is column 5, row 2, at x = -4, y = -2.8.
        float x = static_cast<float>(i % 20) * 0.8f - 8, y = static_cast<float>(i / 20) * 0.6f - 4;
        s += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + "," +
             std::to_string(y) + R"(], "sprite": {"resource": "shape/box"})";
        // The 0.7 boxes stand 0.8 apart across but 0.6 apart upwards, so neighbouring rows overlap
        // from the start.
        if (i < 60) s += R"(, "shape": {"type": "box", "size": [0.7, 0.7], "trigger": true})";
        s += R"(, "components": [{"type": "Spinner"}]})";
    }
    return s + "]}";
}

void BM_HeadlessFrame(benchmark::State& state) {
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::Value doc;
    std::string error;
    cc::Value::FromJson(SyntheticScene(), doc, error);
    cc::LoadScene(rt.world(), doc, "synthetic");
    int started = 0;
    rt.world().ForEach([&](cc::Object& o) {
        // Every object has a Spinner, so the first 40 visited get a sequence; the walk goes on
        // over the rest without starting more.
        if (started < 40)
            if (auto* s = o.Get<Spinner>()) {
                s->StartSequence(s->Loop());
                ++started;
            }
    });
    for (auto _ : state) rt.Step();
    // Rate divides the frames by the measured time and invert flips it: 1000 frames in 0.05 s give
    // 0.00005 s per frame, printed as 50u.
    state.counters["frame_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The scene text is built once outside the loop. Each iteration gets a new runtime, so making it
// and tearing it down are part of the measured time, along with parsing, loading and one step.
void BM_LoadSceneFile300(benchmark::State& state) {
    std::string text = SyntheticScene();
    for (auto _ : state) {
        cc::Runtime rt{cc::RuntimeConfig{}};
        cc::Value doc;
        std::string error;
        cc::Value::FromJson(text, doc, error);
        auto r = cc::LoadScene(rt.world(), doc, "synthetic");
        benchmark::DoNotOptimize(r.ok);
        rt.Step();  // the scene started
    }
}
BENCHMARK(BM_LoadSceneFile300)->Unit(benchmark::kMillisecond);

}  // namespace
