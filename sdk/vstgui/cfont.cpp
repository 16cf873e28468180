/*
 * Turns font descriptions into pango fonts and text into cached lines of ready-to-draw glyphs. A
 * CFontDesc builds its pango description and cache key on demand; the TextEngine functions hand
 * both to the one Engine, which lays text out on first use and answers measuring and drawing from
 * the stored result. Setting a resource path adds fonts and empties the cache. The cache has no
 * lock, so calls must come one at a time.
 */
#include "sdk/vstgui/cfont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "sdk/vstgui/utf8_text.h"
#include "sdk/vstgui/woff_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace VSTGUI {
namespace {

// Windows faces the editor names, mapped to installed faces. Open Sans is
// close to Segoe UI in widths and has a real semibold; it lacks arrows and
// many symbols, which DejaVu Sans, listed after it, supplies.
struct FamilyMapping {
    std::string_view requested;
    std::string_view family;  // pango's comma-separated list, first choice first
    PangoWeight weight;       // PANGO_WEIGHT_NORMAL: taken from the style bits
};
constexpr std::array kFamilyMappings{
    FamilyMapping{"Segoe UI", "Open Sans,DejaVu Sans", PANGO_WEIGHT_NORMAL},
    FamilyMapping{"Segoe UI Semibold", "Open Sans,DejaVu Sans", PANGO_WEIGHT_SEMIBOLD},
    FamilyMapping{"Arial", "DejaVu Sans", PANGO_WEIGHT_NORMAL},
    FamilyMapping{"", "DejaVu Sans", PANGO_WEIGHT_NORMAL},
};
constexpr size_t kLayoutCacheLimit = 4096;

std::string& resourceBasePath() {
    static std::string path;
    return path;
}

// One font map and context for the process, with hinting off so that text
// scales smoothly with the frame's zoom and renders the same everywhere.
class Engine {
public:
    static Engine& get() {
        static Engine engine;
        return engine;
    }

    // Pango reads the font list once per font map, so a new map takes the
    // added fonts in.
    void addFontFolder(const std::string& folder) {
        // Fonts go into the config before createContext builds the new map. Folders added earlier
        // stay in the config and remain usable.
        FcConfig* config = FcConfigGetCurrent();
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
        addWoffFonts(config, folder);
        // Cached lines hold glyphs chosen from the old font list; kept, they would go on showing
        // their fallback faces.
        clearLayouts();
        g_object_unref(context);
        g_object_unref(fontMap);
        createContext(config);
    }

    // A laid-out line with its glyphs taken out once, so that drawing it
    // again is one cairo_show_glyphs per run instead of a pango renderer pass.
    struct Line {
        struct Run {
            cairo_scaled_font_t* font;
            std::vector<cairo_glyph_t> glyphs;
        };
        PangoLayout* layout{nullptr};
        double x{0}, width{0}, height{0}, baseline{0};
        std::vector<Run> runs;
    };

    // Finds or builds the line for a font and text. The reference and its layout last until
    // clearLayouts runs, which a later miss on a full cache can cause, so use them before asking
    // for another line.
    const Line& line(const CFontDesc& font, std::string_view text) {
        key.assign(font.cacheKey());
        // Without the separator, style 2 with text "4x" and style 24 with text "x" would share a
        // key.
        key.push_back('\0');
        key.append(text);
        if (auto it = lines.find(key); it != lines.end()) return *it->second;
        // Empties everything rather than picking old entries: with 4096 lines stored, the next new
        // one becomes the only entry.
        if (lines.size() >= kLayoutCacheLimit) clearLayouts();
        auto l = std::make_unique<Line>();
        l->layout = pango_layout_new(context);
        pango_layout_set_font_description(l->layout, font.getPlatformFont());
        // Names from disk or typing may be ill-formed; pango would complain on stderr.
        if (isCleanUtf8(text)) {
            pango_layout_set_text(l->layout, text.data(), static_cast<int>(text.size()));
        } else {
            // The key keeps the bytes as given, so ill-formed text is cleaned once and then found
            // like any other.
            const std::string clean = cleanUtf8(text);
            pango_layout_set_text(l->layout, clean.data(), static_cast<int>(clean.size()));
        }
        pango_layout_set_single_paragraph_mode(l->layout, TRUE);
        extractGlyphs(*l);
        return *lines.emplace(key, std::move(l)).first->second;
    }

    PangoContext* pangoContext() { return context; }

private:
    static void addWoffFonts(FcConfig* config, const std::string& folder) {
        std::error_code ec;
        // With the error code, a folder that can't be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".woff") continue;
            const std::string unpacked = UnpackWoffFile(entry.path().string());
            if (!unpacked.empty()) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(unpacked.c_str()));
        }
    }

    Engine() {
        FcInit();
        createContext(FcConfigGetCurrent());
    }
    // Overwrites both pointers, so an earlier map and context must be released first.
    void createContext(FcConfig* config) {
        fontMap = pango_cairo_font_map_new();
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Rounded positions would give uneven gaps between glyphs once the frame is zoomed.
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    ~Engine() {
        clearLayouts();
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    // Copies measures out of the layout, dividing pango's integers by PANGO_SCALE (1024): a glyph
    // width of 7680 moves the pen by 7.5 units. Positions count from the layout's top left, so y
    // is the baseline plus the glyph's own offset.
    static void extractGlyphs(Line& l) {
        PangoRectangle logical;
        pango_layout_get_extents(l.layout, nullptr, &logical);
        l.x = static_cast<double>(logical.x) / PANGO_SCALE;
        l.width = static_cast<double>(logical.width) / PANGO_SCALE;
        l.height = static_cast<double>(logical.height) / PANGO_SCALE;
        l.baseline = static_cast<double>(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
        PangoLayoutLine* first = pango_layout_get_line_readonly(l.layout, 0);
        double x = 0;
        for (GSList* item = first ? first->runs : nullptr; item; item = item->next) {
            auto* run = static_cast<PangoGlyphItem*>(item->data);
            Line::Run out{pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)), {}};
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& g = run->glyphs->glyphs[i];
                const double gx = x + static_cast<double>(g.geometry.x_offset) / PANGO_SCALE;
                const double gy = l.baseline + static_cast<double>(g.geometry.y_offset) / PANGO_SCALE;
                // Empty and unknown glyphs are not drawn, but their width still moves the pen, so
                // what follows keeps its place.
                if (g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    out.glyphs.push_back({g.glyph, gx, gy});
                x += static_cast<double>(g.geometry.width) / PANGO_SCALE;
            }
            if (out.font && !out.glyphs.empty()) {
                // Pango only lends the font; this reference is given back in clearLayouts.
                cairo_scaled_font_reference(out.font);
                l.runs.push_back(std::move(out));
            }
        }
    }

    // The map's destructor would not release these C references, so they are given back by hand
    // before the entries go.
    void clearLayouts() {
        for (auto& [k, l] : lines) {
            for (auto& run : l->runs) cairo_scaled_font_destroy(run.font);
            g_object_unref(l->layout);
        }
        lines.clear();
    }

    PangoFontMap* fontMap{nullptr};
    PangoContext* context{nullptr};
    std::unordered_map<std::string, std::unique_ptr<Line>> lines;
    std::string key;  // reused for every look-up
};

// Exact, case-sensitive match; null means the name goes to pango unchanged.
const FamilyMapping* findMapping(const std::string& name) {
    for (const auto& m : kFamilyMappings)
        if (m.requested == name) return &m;
    return nullptr;
}

}  // namespace

CFontDesc::CFontDesc(const UTF8String& n, CCoord s, int32_t st) : name(n), size(s), style(st) {}
// The pango description is not copied, since both objects would then free the same one; the copy
// builds its own.
CFontDesc::CFontDesc(const CFontDesc& o) : CBaseObject(), name(o.name), size(o.size), style(o.style) {}
CFontDesc::~CFontDesc() { dropPlatformFont(); }

void CFontDesc::setName(const UTF8String& n) {
    name = n;
    dropPlatformFont();
}
void CFontDesc::setSize(CCoord s) {
    size = s;
    dropPlatformFont();
}
void CFontDesc::setStyle(int32_t s) {
    style = s;
    dropPlatformFont();
}

// Every change to name, size or style must end here, or the font would keep its old description
// and key. Lines cached under the old key are found again if the font changes back.
void CFontDesc::dropPlatformFont() {
    if (platformFont) pango_font_description_free(platformFont);
    platformFont = nullptr;
    key.clear();
}

// Built on first use and owned by the font; a setter or the destructor frees it. Underline and
// strikethrough bits have no part in it.
PangoFontDescription* CFontDesc::getPlatformFont() const {
    if (platformFont) return platformFont;
    platformFont = pango_font_description_new();
    const FamilyMapping* m = findMapping(name.getString());
    const std::string family = m ? std::string(m->family) : name.getString();
    pango_font_description_set_family(platformFont, family.c_str());
    PangoWeight weight = (style & kBoldFace) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL;
    // A weight set by the mapping wins over the bold bit: Segoe UI Semibold stays semibold with
    // kBoldFace, while Arial becomes bold.
    if (m && m->weight != PANGO_WEIGHT_NORMAL) weight = m->weight;
    pango_font_description_set_weight(platformFont, weight);
    pango_font_description_set_style(platformFont, (style & kItalicFace) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Size 0, the constructor's default, counts as 12, which is 12288 in pango units.
    const double px = size > 0 ? size : 12.0;
    pango_font_description_set_absolute_size(platformFont, px * PANGO_SCALE);
    return platformFont;
}

const std::string& CFontDesc::cacheKey() const {
    // Uses the requested name, not the mapped family, as in Segoe UI|12.000000|2 for bold. The
    // bars keep a built key from being empty, so empty can mean not built yet.
    if (key.empty()) key = name.getString() + "|" + std::to_string(size) + "|" + std::to_string(style);
    return key;
}

CFontRef getDefaultFont() {
    // One shared object: a setter called through the returned pointer changes the default for
    // everyone.
    static CFontDesc font("Segoe UI", 12);
    return &font;
}

void setResourceBasePath(const std::string& path) {
    if (path == resourceBasePath()) return;  // every editor that opens sets it
    resourceBasePath() = path;
    if (!path.empty()) Engine::get().addFontFolder(path + "/Fonts");
}

const std::string& getResourceBasePath() { return resourceBasePath(); }

namespace TextEngine {

PangoLayout* layout(const CFontDesc& font, std::string_view text) { return Engine::get().line(font, text).layout; }

// Empty text needs no layout here. Height and baseline measure a space instead, so an empty line
// still has its font's height.
CCoord stringWidth(const CFontDesc& font, std::string_view text) {
    return text.empty() ? 0 : Engine::get().line(font, text).width;
}

CCoord lineHeight(const CFontDesc& font, std::string_view text) {
    return Engine::get().line(font, text.empty() ? std::string_view(" ") : text).height;
}

CCoord baseline(const CFontDesc& font, std::string_view text) {
    return Engine::get().line(font, text.empty() ? std::string_view(" ") : text).baseline;
}

void show(cairo_t* cr, const CFontDesc& font, std::string_view text, double left, double top) {
    const Engine::Line& l = Engine::get().line(font, text);
    // Moves the origin instead of each glyph and moves it back at the end. There is no cairo_save,
    // so cr keeps the last run's font.
    cairo_translate(cr, left - l.x, top);
    for (const auto& run : l.runs) {
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    cairo_translate(cr, l.x - left, -top);
}

namespace {
// The description of the face fontconfig picks first for a font.
PangoFontDescription* describeResolved(const CFontDesc& font) {
    // The loaded font is a new reference, released once described. The description is separate and
    // the caller must free it.
    PangoFont* f = pango_font_map_load_font(pango_context_get_font_map(Engine::get().pangoContext()),
                                            Engine::get().pangoContext(), font.getPlatformFont());
    if (!f) return nullptr;
    PangoFontDescription* d = pango_font_describe(f);
    g_object_unref(f);
    return d;
}
}  // namespace

std::string resolvedFamily(const CFontDesc& font) {
    PangoFontDescription* d = describeResolved(font);
    if (!d) return {};
    std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
    pango_font_description_free(d);
    return family;
}

int resolvedWeight(const CFontDesc& font) {
    PangoFontDescription* d = describeResolved(font);
    // No loadable face gives 0, which is no real pango weight.
    if (!d) return 0;
    const int weight = pango_font_description_get_weight(d);
    pango_font_description_free(d);
    return weight;
}

// Pango starts a new run where it falls back to another font, so the runs reveal the fallbacks. A
// family met again is not repeated.
std::vector<std::string> familiesUsed(const CFontDesc& font, std::string_view text) {
    std::vector<std::string> families;
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout(font, text), 0);
    for (GSList* item = first ? first->runs : nullptr; item; item = item->next) {
        PangoFontDescription* d = pango_font_describe(static_cast<PangoGlyphItem*>(item->data)->item->analysis.font);
        const char* family = pango_font_description_get_family(d);
        if (family && std::find(families.begin(), families.end(), family) == families.end())
            families.emplace_back(family);
        pango_font_description_free(d);
    }
    return families;
}

}  // namespace TextEngine
}  // namespace VSTGUI

// fontconfig keeps its font data behind offsets instead of pointers, which
// the leak checker of sanitizer builds cannot follow; what it reports there
// is reachable through fontconfig's own configuration.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
