/*
 * Installs a fontconfig configuration, built from a document over the system's, as the
 * process-wide one, and gives each thread its own Pango font map that uses it. A generation
 * counter, bumped on each load, lets fontMapForThisThread notice a newer configuration and rebuild
 * the map on the thread's next call.
 */
#include "toolkit/FontSetup.h"

#include <atomic>
#include <mutex>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace qm::ui {

namespace {

std::mutex configMutex;
FcConfig* loadedConfig = nullptr;           // guarded by configMutex; null = system's
std::atomic<unsigned> configGeneration{0};  // bumped on every load, so threads rebuild

struct ThreadFontMap {
  PangoFontMap* map = nullptr;
  unsigned generation = 0;
  ~ThreadFontMap() {
    if (map) g_object_unref(map);
  }
};

}  // namespace

bool loadFontConfiguration(std::string_view document, std::string* error) {
  // Starts from the system configuration and fonts, so the document adds to them.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    if (error) *error = "the system font configuration cannot be loaded";
    return false;
  }
  const std::string text(document);
  // On a parse or build failure the new configuration is destroyed and the one loaded before stays
  // in use.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    if (error) *error = "the font configuration document is not valid";
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(configMutex);
    if (loadedConfig) FcConfigDestroy(loadedConfig);  // font maps hold their own reference
    loadedConfig = config;
    // Font maps made elsewhere (the GTK widgets') pick the same faces.
    FcConfigSetCurrent(config);
    configGeneration.fetch_add(1);
  }
  return true;
}

bool loadSkinFonts(const ILayoutSource& skin, std::string* error) {
  const std::optional<std::string> document = skin.read(kSkinFontConfigEntry, error);
  if (!document) return false;
  std::string parseError;
  if (!loadFontConfiguration(*document, &parseError)) {
    if (error) *error = std::string(kSkinFontConfigEntry) + ": " + parseError;
    return false;
  }
  return true;
}

PangoFontMap* fontMapForThisThread() {
  thread_local ThreadFontMap local;
  const unsigned generation = configGeneration.load();
  // A thread reuses its map until a load bumps the generation. A new map is created outside the
  // lock, and only setting the configuration happens under it, so a concurrent load cannot destroy
  // loadedConfig meanwhile.
  if (local.map && local.generation == generation) return local.map;
  if (local.map) g_object_unref(local.map);
  local.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  local.generation = generation;
  std::lock_guard<std::mutex> lock(configMutex);
  if (loadedConfig) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(local.map), loadedConfig);
  return local.map;
}

}  // namespace qm::ui
