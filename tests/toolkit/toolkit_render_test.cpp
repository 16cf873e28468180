// Off-screen rendering: the demo tree against stored references, fonts, and
// the drawing conventions the widgets rely on (angles, clips, transforms).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <pango/pango.h>

#include "sdk/vstgui/utf8_text.h"
#include "sdk/vstgui/woff_font.h"
#include "tests/toolkit/demo_views.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace zelk::test {
namespace {

// One temporary folder serves the whole suite: it holds the fonts the toolkit loads and the images
// the tests write. It is made before the first test and deleted after the last.
class ToolkitRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resources = new TempFolder();
        // The fonts are in place before the toolkit is told of the folder. A failed copy ends the
        // set-up here, so the base path is then not set.
        ASSERT_TRUE(CopyBundleFonts(resources->path())) << "run scripts/setup.sh for the bundle fonts";
        setResourceBasePath(resources->path().string());
    }
    static void TearDownTestSuite() {
        delete resources;
        resources = nullptr;
    }
    static TempFolder* resources;
};
TempFolder* ToolkitRender::resources = nullptr;

// The directory is fixed when the tests are built. The same path is used to read a reference and
// to rewrite it.
std::string ReferencePath(const std::string& name) { return std::string(ZELK_TOOLKIT_REFERENCE_DIR) + "/" + name; }

// Renders the 320 x 160 unit tree at each zoom, giving 320 x 160 and 640 x 320 pixels, and
// compares each with its stored image.
TEST_F(ToolkitRender, DemoTreeMatchesReferenceAtEachScale) {
    struct Case {
        double scale;
        const char* reference;
    };
    for (const Case& c : {Case{1.0, "demo_1x.png"}, Case{2.0, "demo_2x.png"}}) {
        SCOPED_TRACE(c.reference);
        CFrame* frame = MakeDemoFrame();
        COffscreenSurface image(static_cast<int>(320 * c.scale), static_cast<int>(160 * c.scale));
        frame->renderTo(image, c.scale);
        // The frame is closed before the checks, because a failing ASSERT returns from the test at
        // once. The pixels live on in image.
        frame->close();
        // With this variable set, to whatever value, the references are rewritten and nothing is
        // compared.
        if (std::getenv("ZELK_UPDATE_TOOLKIT_REFERENCE")) {
            ASSERT_TRUE(image.writePNG(ReferencePath(c.reference)));
            continue;
        }
        auto reference = COffscreenSurface::loadPNG(ReferencePath(c.reference));
        ASSERT_TRUE(reference) << "missing " << ReferencePath(c.reference);
        // A channel may be off by up to 24 before its pixel counts as different. Then one pixel in
        // 500 may differ: 102 of 51200 at scale 1, 409 of 204800 at scale 2.
        const ImageDifference d = CompareImages(image, *reference, 24);
        ASSERT_TRUE(d.sameSize);
        // Small tolerance for glyph rasterising differences between library builds.
        EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
        // Catches what the pixel count lets through: if each channel were off by 2, no pixel would
        // pass the threshold of 24, but the mean would be 2.
        EXPECT_LT(d.meanChannelDifference, 1.0);
        if (d.differingPixels > 0) image.writePNG((resources->path() / c.reference).string());
    }
}

TEST_F(ToolkitRender, DirtyRenderingMatchesFullRendering) {
    CFrame* frame = MakeDemoFrame();
    COffscreenSurface full(320, 160), incremental(320, 160);
    frame->renderTo(full, 1.0);
    // The full rendering above must leave the dirty areas alone, or there would be nothing to draw
    // here.
    ASSERT_TRUE(frame->renderDirtyTo(incremental));  // everything is dirty after building
    EXPECT_FALSE(frame->renderDirtyTo(incremental)) << "nothing left to draw";
    // One view changes: only its area is drawn again, and the result is whole.
    auto* chip = static_cast<CControl*>(frame->getView(3));
    chip->setValue(0.f);
    chip->invalid();
    std::vector<CRect> drawn;
    ASSERT_TRUE(frame->renderDirtyTo(incremental, &drawn));
    ASSERT_EQ(drawn.size(), 1u);
    // The area of view 3 in the demo frame, 60 x 18 units. Moving that view or changing the order
    // of the views means changing this rectangle or the index above.
    EXPECT_EQ(drawn[0], CRect(110, 44, 170, 62));
    frame->renderTo(full, 1.0);
    // At threshold 0 a single level in one channel counts, so traces of the chip's old value, or
    // blending over it, would fail the test.
    EXPECT_EQ(CompareImages(full, incremental, 0).differingPixels, 0u);
    frame->close();
}

TEST_F(ToolkitRender, FontsResolveToBundleAndMappedFaces) {
    struct Case {
        const char* name;
        int32_t style;
        const char* family;
        int weight;
    };
    // The bundled fonts keep their own names, while the Segoe UI names map to Open Sans. The
    // semibold weight comes from the family name, as its style is kNormalFace.
    const Case cases[] = {
        {"Michroma", kNormalFace, "Michroma", PANGO_WEIGHT_NORMAL},
        {"DSEG7 Classic", kNormalFace, "DSEG7 Classic", PANGO_WEIGHT_NORMAL},
        {"Segoe UI", kNormalFace, "Open Sans", PANGO_WEIGHT_NORMAL},
        {"Segoe UI", kBoldFace, "Open Sans", PANGO_WEIGHT_BOLD},
        {"Segoe UI Semibold", kNormalFace, "Open Sans", PANGO_WEIGHT_SEMIBOLD},
    };
    for (const Case& c : cases) {
        CFontDesc font(c.name, 12, c.style);
        EXPECT_EQ(TextEngine::resolvedFamily(font), c.family) << c.name;
        EXPECT_EQ(TextEngine::resolvedWeight(font), c.weight) << c.name;
    }
    // The semibold face is a heavier weight than the plain one.
    CFontDesc plain("Segoe UI", 12), semibold("Segoe UI Semibold", 12);
    // Both names resolve to one family, so the greater width shows that the weight reaches text
    // measuring and not just the lookup.
    EXPECT_GT(TextEngine::stringWidth(semibold, "LOAD SAMPLE"), TextEngine::stringWidth(plain, "LOAD SAMPLE"));
    // Arrows and symbols Open Sans lacks come from DejaVu Sans, none missing.
    const std::string arrows = "Sample \xE2\x96\xB6 \xE2\x86\x90 \xE2\x86\x91";
    EXPECT_EQ(TextEngine::familiesUsed(plain, arrows), (std::vector<std::string>{"Open Sans", "DejaVu Sans"}));
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(TextEngine::layout(plain, arrows)), 0);
}

// Pixel probes on a white-on-transparent 100 x 100 image.
class Probe {
public:
    // Cleared to transparent, so a pixel that nothing has drawn on reads alpha 0 and alpha alone
    // tells how far a pixel is covered.
    Probe() : image(100, 100) { image.clear(); }
    template <class F>
    void draw(F&& f, double scale = 1.0) {
        // Each call gets its own context and sets the mode and both colours again, so a drawing
        // starts in white whatever an earlier one chose.
        auto c = image.createDrawContext(scale);
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        c->setFillColor(kWhiteCColor);
        c->setFrameColor(kWhiteCColor);
        f(*c);
    }
    int alpha(int x, int y) const { return image.getPixel(x, y).alpha; }
    COffscreenSurface image;
};

TEST_F(ToolkitRender, ArcAnglesStartAtThreeOClockAndRunClockwise) {
    Probe p;
    p.draw([](CDrawContext& c) {
        auto arc = owned(c.createGraphicsPath());
        // The circle has its centre at (50, 50) and radius 40, so 45 degrees lies at 50 + 40 *
        // 0.707, about 78, in both directions. The 4 unit line covers radii 38 to 42.
        arc->addArc(CRect(10, 10, 90, 90), 0, 90, true);  // right to bottom
        c.setLineWidth(4);
        c.drawGraphicsPath(arc, CDrawContext::kPathStroked);
    });
    EXPECT_GT(p.alpha(78, 78), 200);  // 45 degrees: lower right
    // An arc run counter-clockwise would pass here, and one started at six o'clock would pass
    // through the next point.
    EXPECT_EQ(p.alpha(78, 21), 0);    // upper right stays empty
    EXPECT_EQ(p.alpha(21, 78), 0);
}

TEST_F(ToolkitRender, ClipIsRestoredAndNeverLeavesTheLimit) {
    Probe p;
    p.draw([](CDrawContext& c) {
        c.setClipLimit(CRect(0, 0, 50, 100));
        CRect old;
        c.getClipRect(old);
        // The limit cuts this to 50 x 20, so the fill below, though asked for 100 x 100, reaches
        // only that corner.
        c.setClipRect(CRect(0, 0, 100, 20));  // wider than the limit
        c.drawRect(CRect(0, 0, 100, 100), kDrawFilled);
        // Without the restore the 20 unit high clip would hide the second rectangle, which begins
        // at y = 40.
        c.setClipRect(old);
        // Half alpha tells the two fills apart: had the first one leaked past its clip, the pixel
        // at (10, 50) would read 255, not 128.
        c.setFillColor({255, 255, 255, 128});
        c.drawRect(CRect(0, 40, 100, 60), kDrawFilled);
    });
    EXPECT_EQ(p.alpha(10, 10), 255);
    EXPECT_EQ(p.alpha(70, 10), 0);  // outside the limit
    EXPECT_EQ(p.alpha(10, 30), 0);  // outside the first clip
    EXPECT_NEAR(p.alpha(10, 50), 128, 1);
    EXPECT_EQ(p.alpha(70, 50), 0);
}

TEST_F(ToolkitRender, TransformsRotateClockwiseAndNest) {
    CGraphicsTransform r;
    r.rotate(90);
    const CPoint q = r.transform(CPoint(1, 0));
    // Compared with a tolerance because the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);  // right turns to down
    const CPoint back = r.inverse().transform(q);
    EXPECT_NEAR(back.x, 1, 1e-12);
    Probe p;
    p.draw([](CDrawContext& c) {
        CDrawContext::Transform t1(c, CGraphicsTransform().translate(50, 50));
        // The inner transform applies first: the bar's end (40, 0) turns to (0, 40), then moves to
        // (50, 90). In the other order it would land at (-50, 90), outside the image.
        CDrawContext::Transform t2(c, CGraphicsTransform().rotate(90));
        c.drawRect(CRect(0, -2, 40, 2), kDrawFilled);  // a bar pointing right becomes one pointing down
        CRect clip;
        c.getClipRect(clip);  // in rotated, translated units
        // The image is square, so a quarter turn leaves the clip 100 wide; the translation changes
        // its position only.
        EXPECT_NEAR(clip.getWidth(), 100, 1e-9);
    });
    EXPECT_EQ(p.alpha(50, 80), 255);
    EXPECT_EQ(p.alpha(80, 50), 0);
}

TEST_F(ToolkitRender, GlobalAlphaScalesFillsAndGradients) {
    Probe p;
    p.draw([](CDrawContext& c) {
        c.setGlobalAlpha(0.5f);
        c.drawRect(CRect(0, 0, 50, 50), kDrawFilled);
        auto path = owned(c.createGraphicsPath());
        path->addRect(CRect(50, 0, 100, 100));
        // Both ends are white and only the alpha falls. With the global 0.5 the expected alpha at
        // height y is 127.5 * (1 - y / 100), which gives about 64 at y = 50.
        auto g = owned(CGradient::create(0, 1, kWhiteCColor, {255, 255, 255, 0}));
        c.fillLinearGradient(path, *g, CPoint(50, 0), CPoint(50, 100));
    });
    EXPECT_NEAR(p.alpha(25, 25), 128, 1);
    EXPECT_NEAR(p.alpha(75, 0), 127, 3);
    EXPECT_NEAR(p.alpha(75, 50), 64, 3);
    EXPECT_LE(p.alpha(75, 99), 2);
}

TEST_F(ToolkitRender, TextPathAndStringWidthAgreeAcrossScales) {
    CFontDesc font("Michroma", 20);
    Probe p;
    p.draw([&](CDrawContext& c) {
        auto glyphs = owned(c.createTextPath(&font, "SAMPLE"));
        // Inside the lambda a failing ASSERT leaves the lambda only; the test goes on with the
        // measurements after it.
        ASSERT_TRUE(glyphs);
        const CRect box = glyphs->getBoundingBox();
        c.setFont(&font);
        const CCoord width = c.getStringWidth("SAMPLE");
        // The box holds the outlines while the width also counts the space around the letters, so
        // the two agree only roughly.
        EXPECT_GT(box.getWidth(), 0.8 * width);
        EXPECT_LE(box.getWidth(), width + 1);
        // y grows downwards, so capitals standing on the baseline have negative y. The allowance
        // of 1 leaves room for round letters that dip slightly below it.
        EXPECT_LT(box.bottom, 1.0);  // the baseline is y = 0
        EXPECT_EQ(c.createTextPath(&font, ""), nullptr);
    });
    // Unhinted text measures the same whatever the zoom.
    CFontDesc ui("Segoe UI", 8);
    // Size 8 doubled must equal size 16. Rounding glyph advances to whole pixels would break this.
    EXPECT_NEAR(TextEngine::stringWidth(ui, "Hello world") * 2,
                TextEngine::stringWidth(CFontDesc("Segoe UI", 16), "Hello world"), 0.05);
}

TEST_F(ToolkitRender, WoffDecodingRefusesDamagedData) {
    std::ifstream in(resources->path() / "Fonts/michroma-latin-400-normal.woff", std::ios::binary);
    const std::vector<uint8_t> woff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty vector, so the test stops here before it
    // indexes into the data.
    ASSERT_GT(woff.size(), 44u);
    const std::vector<uint8_t> font = DecodeWoff(woff);
    ASSERT_GE(font.size(), 12u);
    EXPECT_EQ(font[0], 0x00);  // a TrueType file: version 1.0
    EXPECT_EQ(font[1], 0x01);
    std::vector<uint8_t> damaged = woff;
    // Three kinds of damage: a wrong first byte, a file cut to 60 bytes, and a second half in
    // which each byte is changed. Each must give an empty result, not a partly decoded font.
    damaged[0] = 'x';
    std::vector<uint8_t> truncated(woff.begin(), woff.begin() + 60);
    std::vector<uint8_t> corrupt = woff;
    for (size_t i = woff.size() / 2; i < woff.size(); ++i) corrupt[i] ^= 0x5A;
    for (const auto* bad : {&damaged, &truncated, &corrupt}) EXPECT_TRUE(DecodeWoff(*bad).empty());
    EXPECT_TRUE(DecodeWoff({}).empty());
    EXPECT_EQ(UnpackWoffFile((resources->path() / "missing.woff").string()), "");
}

TEST_F(ToolkitRender, PngRoundTripKeepsPixels) {
    CFrame* frame = MakeDemoFrame();
    COffscreenSurface image(320, 160);
    frame->renderTo(image, 1.0);
    frame->close();
    const std::string path = (resources->path() / "round.png").string();
    ASSERT_TRUE(image.writePNG(path));
    auto loaded = COffscreenSurface::loadPNG(path);
    ASSERT_TRUE(loaded);
    // One level per channel may be lost on the way through the file.
    EXPECT_EQ(CompareImages(image, *loaded, 1).differingPixels, 0u);
    EXPECT_EQ(COffscreenSurface::loadPNG((resources->path() / "missing.png").string()), nullptr);
}

TEST_F(ToolkitRender, IllFormedUtf8IsDrawnWithReplacementCharactersAndNoWarning) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* name;
        std::string text;
        std::string clean;
    };
    // A sequence cut short gives one replacement for the bytes that were valid so far, as with E2
    // 96. A byte that cannot follow its lead splits the sequence: ED does not allow A0 next, so
    // ED, A0 and 80 give one each. The NUL case passes its length, since the literal would
    // otherwise end at the NUL.
    const Case cases[] = {
        {"well-formed text stays", "Caf\xC3\xA9 \xE2\x96\xB6 \xF0\x9F\x8E\xB9",
         "Caf\xC3\xA9 \xE2\x96\xB6 \xF0\x9F\x8E\xB9"},
        {"Latin-1 file name", "M\xFCller", "M" + r + "ller"},
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"sequence cut at the end", "ab\xE2\x96", "ab" + r},
        {"lead byte without its continuation", "\xE2(", r + "("},
        {"overlong form", "\xC0\xAF", r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"NUL byte", std::string("a\0b", 3), "a" + r + "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanUtf8(c.text), c.clean) << c.name;
        // Cleaning must leave well-formed text untouched, so text counts as clean exactly when it
        // equals its cleaned form.
        EXPECT_EQ(isCleanUtf8(c.text), c.text == c.clean) << c.name;
    }
    // Drawn and measured as the cleaned text, without pango's complaint on stderr.
    CFontDesc font("Segoe UI", 12);
    // The loop uses EXPECT and not ASSERT, so a failure cannot leave the test before the capture
    // is ended below.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw text goes to one image and the cleaned text to the other through the same calls,
        // so any differing pixel comes from how the toolkit treats the bad bytes.
        Probe drawn, expected;
        drawn.draw([&](CDrawContext& ctx) {
            ctx.setFont(&font);
            ctx.setFontColor(kWhiteCColor);
            ctx.drawString(c.text, CRect(0, 0, 100, 100), kLeftText);
            EXPECT_EQ(ctx.getStringWidth(c.text), ctx.getStringWidth(c.clean));
            EXPECT_NE(owned(ctx.createTextPath(&font, c.text)), nullptr);
        });
        expected.draw([&](CDrawContext& ctx) {
            ctx.setFont(&font);
            ctx.setFontColor(kWhiteCColor);
            ctx.drawString(c.clean, CRect(0, 0, 100, 100), kLeftText);
        });
        EXPECT_EQ(CompareImages(drawn.image, expected.image, 0).differingPixels, 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zelk::test
