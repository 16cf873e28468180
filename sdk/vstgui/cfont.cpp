#include "sdk/vstgui/cfont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "sdk/vstgui/woff_font.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace VSTGUI {
namespace {

// Windows faces the editor names, mapped to installed faces.
struct FamilyMapping {
  std::string_view requested;
  std::string_view family;
  PangoWeight weight;  // PANGO_WEIGHT_NORMAL: taken from the style bits
};
constexpr std::array kFamilyMappings{
    FamilyMapping{"Segoe UI", "DejaVu Sans", PANGO_WEIGHT_NORMAL},
    FamilyMapping{"Segoe UI Semibold", "DejaVu Sans", PANGO_WEIGHT_SEMIBOLD},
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
    FcConfig* config = FcConfigGetCurrent();
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
    addWoffFonts(config, folder);
    clearLayouts();
    g_object_unref(context);
    g_object_unref(fontMap);
    createContext(config);
  }

  PangoLayout* layout(const CFontDesc& font, std::string_view text) {
    std::string key = font.cacheKey();
    key.push_back('\0');
    key.append(text);
    if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    if (layouts.size() >= kLayoutCacheLimit) clearLayouts();
    PangoLayout* l = pango_layout_new(context);
    pango_layout_set_font_description(l, font.getPlatformFont());
    pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
    pango_layout_set_single_paragraph_mode(l, TRUE);
    layouts.emplace(std::move(key), l);
    return l;
  }

  PangoContext* pangoContext() { return context; }

 private:
  static void addWoffFonts(FcConfig* config, const std::string& folder) {
    std::error_code ec;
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
    pango_context_set_round_glyph_positions(context, FALSE);
  }
  ~Engine() {
    clearLayouts();
    g_object_unref(context);
    g_object_unref(fontMap);
  }
  void clearLayouts() {
    for (auto& [key, l] : layouts) g_object_unref(l);
    layouts.clear();
  }

  PangoFontMap* fontMap{nullptr};
  PangoContext* context{nullptr};
  std::unordered_map<std::string, PangoLayout*> layouts;
};

const FamilyMapping* findMapping(const std::string& name) {
  for (const auto& m : kFamilyMappings)
    if (m.requested == name) return &m;
  return nullptr;
}

}  // namespace

CFontDesc::CFontDesc(const UTF8String& n, CCoord s, int32_t st) : name(n), size(s), style(st) {}
CFontDesc::CFontDesc(const CFontDesc& o) : CBaseObject(), name(o.name), size(o.size), style(o.style) {}
CFontDesc::~CFontDesc() { dropPlatformFont(); }

void CFontDesc::setName(const UTF8String& n) { name = n; dropPlatformFont(); }
void CFontDesc::setSize(CCoord s) { size = s; dropPlatformFont(); }
void CFontDesc::setStyle(int32_t s) { style = s; dropPlatformFont(); }

void CFontDesc::dropPlatformFont() {
  if (platformFont) pango_font_description_free(platformFont);
  platformFont = nullptr;
  key.clear();
}

PangoFontDescription* CFontDesc::getPlatformFont() const {
  if (platformFont) return platformFont;
  platformFont = pango_font_description_new();
  const FamilyMapping* m = findMapping(name.getString());
  const std::string family = m ? std::string(m->family) : name.getString();
  pango_font_description_set_family(platformFont, family.c_str());
  PangoWeight weight = (style & kBoldFace) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL;
  if (m && m->weight != PANGO_WEIGHT_NORMAL) weight = m->weight;
  pango_font_description_set_weight(platformFont, weight);
  pango_font_description_set_style(platformFont, (style & kItalicFace) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  const double px = size > 0 ? size : 12.0;
  pango_font_description_set_absolute_size(platformFont, px * PANGO_SCALE);
  return platformFont;
}

const std::string& CFontDesc::cacheKey() const {
  if (key.empty()) key = name.getString() + "|" + std::to_string(size) + "|" + std::to_string(style);
  return key;
}

CFontRef getDefaultFont() {
  static CFontDesc font("Segoe UI", 12);
  return &font;
}

void setResourceBasePath(const std::string& path) {
  resourceBasePath() = path;
  if (!path.empty()) Engine::get().addFontFolder(path + "/Fonts");
}

const std::string& getResourceBasePath() { return resourceBasePath(); }

namespace TextEngine {

PangoLayout* layout(const CFontDesc& font, std::string_view text) { return Engine::get().layout(font, text); }

CCoord stringWidth(const CFontDesc& font, std::string_view text) {
  if (text.empty()) return 0;
  PangoRectangle logical;
  pango_layout_get_extents(layout(font, text), nullptr, &logical);
  return static_cast<CCoord>(logical.width) / PANGO_SCALE;
}

CCoord lineHeight(const CFontDesc& font, std::string_view text) {
  PangoRectangle logical;
  pango_layout_get_extents(layout(font, text.empty() ? std::string_view(" ") : text), nullptr, &logical);
  return static_cast<CCoord>(logical.height) / PANGO_SCALE;
}

std::string resolvedFamily(const CFontDesc& font) {
  PangoFont* f = pango_font_map_load_font(pango_context_get_font_map(Engine::get().pangoContext()),
                                          Engine::get().pangoContext(), font.getPlatformFont());
  if (!f) return {};
  PangoFontDescription* d = pango_font_describe(f);
  std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
  pango_font_description_free(d);
  g_object_unref(f);
  return family;
}

}  // namespace TextEngine
}  // namespace VSTGUI

// fontconfig keeps its font data behind offsets instead of pointers, which
// the leak checker of sanitizer builds cannot follow; what it reports there
// is reachable through fontconfig's own configuration.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
