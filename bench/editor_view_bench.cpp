// The editor window as it is built today, opened off-screen on a real
// engine at zoom 1: a full redraw of the window, and an idle timer tick
// (the tick itself, and the tick with the redraw of what it invalidated).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/state_document.h"
#include "engine/engine.h"
#include "sdk/vstgui/offscreen_window.h"
#include "tests/host/host_plug_frame.h"
#include "tests/library/user_data_env.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "ui/editor/editor_view.h"

namespace {

using namespace VSTGUI;

// The destructor body detaches and releases the editor while the engine, the host and the
// off-screen scope still exist, because members are destroyed only afterwards, in reverse order of
// declaration.
struct OpenEditor {
    OpenEditor() {
        // The fonts are in the folder before the toolkit is pointed at it, and both happen before
        // the editor is created.
        zelk::test::CopyBundleFonts(resources.path());
        setResourceBasePath(resources.path().string());
        // A project with the sequencer shown: the whole 1024 x 754 window.
        const std::string project =
            zelk::StateDocumentToJsonText(R"({"preset_name":"Bench","slots":[]})", std::nullopt, true);
        engine.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(project.data()),
                                         static_cast<std::int64_t>(project.size()));
        engine.GetSequencer().SetUseSequencer(true);
        engine.Documents().RaiseStateCounter();
        editor = new zelk::vst3::ZelkSampleEditorViewWin(nullptr, engine);
        host.Attach(editor, reinterpret_cast<void*>(0x1234));
        Steinberg::ViewRect unzoomed{0, 0, 1024, 754};
        // This size equals the image's, so at zoom 1 the window fills the surface exactly.
        editor->onSize(&unzoomed);
        // One tick and one redraw run here so that work done only the first time stays out of the
        // timed loops.
        editor->OnTimer();
        editor->getFrame()->renderDirtyTo(image);
    }
    ~OpenEditor() {
        host.Remove();
        editor->release();
    }

    zelk::test::TempFolder resources;
    zelk::test::TemporaryUserData userData;
    zelk::Engine engine;
    ScopedOffscreenWindows offscreen;
    zelk::test::HostPlugFrame host;
    zelk::vst3::ZelkSampleEditorViewWin* editor = nullptr;
    COffscreenSurface image{1024, 754};
};

// Built on the first call, before that benchmark's timed loop, then shared by the later ones, so
// editor state carries over between them.
OpenEditor& Open() {
    static OpenEditor open;
    return open;
}

void BM_EditorFullRedraw(benchmark::State& state) {
    OpenEditor& e = Open();
    CFrame* frame = e.editor->getFrame();
    for (auto _ : state) {
        // Without this, passes after the first would find only what was still dirty, not the whole
        // window.
        frame->invalid();
        benchmark::DoNotOptimize(frame->renderDirtyTo(e.image));
    }
    state.counters["views"] = frame->getNbViews();
    state.counters["height"] = frame->getViewSize().getHeight();
}
BENCHMARK(BM_EditorFullRedraw)->Unit(benchmark::kMillisecond);

void BM_EditorIdleTick(benchmark::State& state) {
    OpenEditor& e = Open();
    // Nothing is rendered here, so any area the ticks invalidate stays pending until a later
    // benchmark draws.
    for (auto _ : state) e.editor->OnTimer();
}
BENCHMARK(BM_EditorIdleTick)->Unit(benchmark::kMicrosecond);

void BM_EditorIdleTickWithRedraw(benchmark::State& state) {
    OpenEditor& e = Open();
    CFrame* frame = e.editor->getFrame();
    for (auto _ : state) {
        e.editor->OnTimer();
        // The loop itself invalidates nothing, so the added time over the plain tick is the
        // drawing that the tick caused.
        benchmark::DoNotOptimize(frame->renderDirtyTo(e.image));
    }
}
BENCHMARK(BM_EditorIdleTickWithRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
