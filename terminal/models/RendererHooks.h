#pragma once
// How the terminal models reach the terminal screen rendering without
// depending on it: the rendering registers its renderers' code-page and
// line-pattern entries and its font caches here at start-up (and each test
// in its fixture). Until then a model's code-page hook does nothing and it
// hands out no fonts. Header only, like the model base.

#include <cstdint>

class TerminalBitmapFont;
class TerminalFontFile;

// The renderer that draws a model's screens.
enum class TerminalRenderer : uint8_t { None, A, B, C };

struct RendererHooks {
  // TermSelectCodePage of the renderer: answers the page.
  int (*selectCodePage)(int codePage) = nullptr;
  // TermSetLinePattern of the renderer.
  void (*setLinePattern)(int index) = nullptr;
};

// The application's font caches.
struct TerminalFontCache {
  // The listed bitmap font of that resource, spacing, line spacing and
  // scale, made on first use.
  TerminalBitmapFont* (*findOrCreateBitmapFont)(int height, int width, int spacing, int lineSpacing, int first,
                                                int extra, int resourceId, int scale) = nullptr;
  // Gives a bitmap font back to the cache.
  void (*releaseBitmapFont)(TerminalBitmapFont* font) = nullptr;
  // The terminal font of that file and face, loaded on first use.
  const TerminalFontFile* (*loadTerminalFont)(const char* fileName, const char* faceName) = nullptr;
};

namespace renderer_hooks {

inline RendererHooks& Slot(TerminalRenderer renderer) {
  static RendererHooks table[4];
  return table[static_cast<int>(renderer) & 3];
}

inline TerminalFontCache& FontCache() {
  static TerminalFontCache cache;
  return cache;
}

}  // namespace renderer_hooks

inline void RegisterRendererHooks(TerminalRenderer renderer, const RendererHooks& hooks) {
  if (renderer != TerminalRenderer::None) renderer_hooks::Slot(renderer) = hooks;
}
inline const RendererHooks& GetRendererHooks(TerminalRenderer renderer) { return renderer_hooks::Slot(renderer); }

inline void RegisterTerminalFontCache(const TerminalFontCache& cache) { renderer_hooks::FontCache() = cache; }
inline const TerminalFontCache& GetTerminalFontCache() { return renderer_hooks::FontCache(); }

// The OEM code page of a character set of the country setup: 1 and 2 437,
// 7 and 9 866, 10 852, any other 850.
inline int CodePageOfCharacterSet(int characterSet) {
  switch (characterSet) {
    case 1:
    case 2: return 437;
    case 7:
    case 9: return 866;
    case 10: return 852;
    default: return 850;
  }
}
