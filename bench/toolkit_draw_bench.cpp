// Drawing a full editor-sized frame (1024 x 754) of a few hundred small
// controls into an image: a full redraw, one control, and nothing dirty.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/toolkit/demo_views.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using namespace VSTGUI;
using zelk::test::DemoChip;
using zelk::test::DemoKnob;

// The 300 cells alternate between one knob and a chip with a label, which makes 150 knobs and 450
// views. The last column ends at x = 1017.2 and the last row at y = 746, so everything lies inside
// the image.
constexpr int kColumns = 20;
constexpr int kRows = 15;

struct Scene {
    Scene() {
        zelk::test::CopyBundleFonts(resources.path());
        setResourceBasePath(resources.path().string());
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        frame->setBackgroundColor({16, 17, 19});
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const double x = 6 + c * 50.8, y = 4 + r * 50;
                if ((r + c) % 2 == 0) {
                    // Overwritten for each knob, so it ends as the one in row 14, column 18. The
                    // start values run from 0 to 1 in tenths.
                    knob =
                        new DemoKnob(CRect(x, y, x + 42, y + 42), static_cast<float>((r * kColumns + c) % 11) / 10.f);
                    frame->addView(knob);
                } else {
                    frame->addView(new DemoChip(CRect(x, y + 4, x + 46, y + 22), "MUTE", c % 3 == 0));
                    auto* label = new CTextLabel(CRect(x, y + 26, x + 46, y + 40), "LEVEL 100");
                    label->setFont(makeOwned<CFontDesc>("Segoe UI Semibold", 8));
                    label->setFontColor({60, 67, 80});
                    // Zero alpha here and in the frame colour leaves just the text to be seen.
                    label->setBackColor({255, 255, 255, 0});
                    label->setFrameColor({255, 255, 255, 0});
                    frame->addView(label);
                }
            }
        }
    }
    // The frame is held by a plain pointer and closed here, while the image and the resource
    // folder still exist.
    ~Scene() { frame->close(); }

    zelk::test::TempFolder resources;
    CFrame* frame{nullptr};
    DemoKnob* knob{nullptr};
    COffscreenSurface image{1024, 754};
};

// Built on first use and shared by the three benchmarks, so dirty areas left by one reach the
// next.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_FullRedraw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // Marks the whole frame again, since the previous pass has already drawn what was dirty.
        s.frame->invalid();
        benchmark::DoNotOptimize(s.frame->renderDirtyTo(s.image));
    }
    state.counters["views"] = s.frame->getNbViews();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_OneControlDirty(benchmark::State& state) {
    Scene& s = scene();
    // Draws whatever is still pending, so the first timed pass sees one dirty knob and not the
    // whole scene.
    s.frame->renderDirtyTo(s.image);
    for (auto _ : state) {
        s.knob->invalid();
        benchmark::DoNotOptimize(s.frame->renderDirtyTo(s.image));
    }
}
BENCHMARK(BM_OneControlDirty)->Unit(benchmark::kMicrosecond);

void BM_NothingDirty(benchmark::State& state) {
    Scene& s = scene();
    s.frame->renderDirtyTo(s.image);
    // With the pending areas drawn above and nothing invalidated since, this times the search for
    // work alone.
    for (auto _ : state) benchmark::DoNotOptimize(s.frame->renderDirtyTo(s.image));
}
BENCHMARK(BM_NothingDirty)->Unit(benchmark::kMicrosecond);

}  // namespace
