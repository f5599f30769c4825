#pragma once
// Hands the terminal models the renderers and font caches of the terminal
// screen rendering (RendererHooks.h). The program calls it at start-up, each
// test that draws through a model in its fixture.

void RegisterTerminalRendering();
