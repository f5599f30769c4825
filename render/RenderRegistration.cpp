/*
 * Fills one table of function pointers for each of the renderers A, B and C and one for the font
 * cache, then registers them, so that the models can call the rendering code through those tables.
 */
#include "render/RenderRegistration.h"

#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/TerminalFonts.h"
#include "terminal/models/RendererHooks.h"

namespace {

void SetLinePatternA(int index) { termA::TermSetLinePattern(index); }

// A null file or face name is passed on as an empty string.
const TerminalFontFile* LoadFontFile(const char* fileName, const char* faceName) {
  return LoadTerminalFont(fileName ? fileName : "", faceName ? faceName : "");
}

}  // namespace

void RegisterTerminalRendering() {
  RendererHooks a;
  a.selectCodePage = &termA::TermSelectCodePage;
  a.setLinePattern = &SetLinePatternA;
  RegisterRendererHooks(TerminalRenderer::A, a);
  RendererHooks b;
  // B sets no line pattern hook, so that field keeps its RendererHooks default.
  b.selectCodePage = &termB::TermSelectCodePage;
  RegisterRendererHooks(TerminalRenderer::B, b);
  RendererHooks c;
  c.selectCodePage = &termC::TermSelectCodePage;
  c.setLinePattern = &termC::TermSetLinePattern;
  RegisterRendererHooks(TerminalRenderer::C, c);
  TerminalFontCache cache;
  cache.findOrCreateBitmapFont = &FindOrCreateBitmapFont;
  cache.releaseBitmapFont = &ReleaseBitmapFont;
  cache.loadTerminalFont = &LoadFontFile;
  RegisterTerminalFontCache(cache);
}
