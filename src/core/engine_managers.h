#pragma once
// The managers and services the application object creates and calls whose headers it does not
// include: buffer pools, textures, fonts and the 2D batch (graphics/), the console (core/console.cpp)
// and screenshots (core/screenshot.cpp). The sound manager and input have their own headers,
// core/sound.h and core/input.h.

namespace orv
{

class cSpriteBatch;

// Buffer pools, kept with the renderer.
bool CreateBufferManager();
void DestroyBufferManager();

// Textures. The device textures of every texture are made once a device exists and released
// before it goes.
bool CreateTextureManager();
void DestroyTextureManager();
void TextureManagerOnCreateContext();
void TextureManagerOnDeleteContext();

// Fonts.
bool CreateFontManager();
void DestroyFontManager();

// The 2D sprite and text batch owned by the application object; null when there is none.
cSpriteBatch* NewSpriteBatch();
void DeleteSpriteBatch(cSpriteBatch* batch);

// The log's console: drawing with its three textures, its keys and characters (true: consumed).
bool HasConsole();
void DrawConsole(int back0, int back1, int font, float dt);
// True without a console or while it is hidden and not sliding: drawing it would show nothing.
bool IsConsoleAtRest();
bool ConsoleKeyDown(int key);
bool ConsoleChar(int c);
// The console is out or on its way in or out: it takes every key then. False without a console.
bool IsConsoleOut();

// Print Screen: a numbered picture on the user's desktop.
void TakeScreenShot();

} // namespace orv
