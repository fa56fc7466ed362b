// A stand-in for SDL2_ttf with every function the engine binds from it but
// one: TTF_RenderGlyph32_Blended, which SDL_ttf before 2.0.18 lacks. Nothing
// here is ever called; the engine must find the gap when it opens the library.
extern "C" {
int TTF_Init(void) { return 0; }
void TTF_Quit(void) {}
void* TTF_OpenFont(const char*, int) { return nullptr; }
void* TTF_OpenFontIndex(const char*, int, long) { return nullptr; }
int TTF_FontAscent(const void*) { return 0; }
int TTF_GlyphIsProvided32(void*, unsigned) { return 0; }
void TTF_CloseFont(void*) {}
int TTF_FontLineSkip(const void*) { return 0; }
int TTF_GlyphMetrics32(void*, unsigned, int*, int*, int*, int*, int*) { return -1; }
}
