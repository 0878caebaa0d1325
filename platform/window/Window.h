#pragma once
// An SDL2 window with an OpenGL 3.3 core context. Its size in pixels and its DPI are the
// screen facts the host hands to Screen.
#include <memory>
#include <string>

#include "platform/window/WindowModule.h"

struct SDL_Window;

namespace platform::window {

struct WindowSettings {
  std::string title = "snake";
  int width = 540, height = 960;  // window coordinates: half a portrait phone
  bool hidden = false;            // benchmarks and tests draw without showing
  bool resizable = true;
  bool vsync = true;
};

class Window {
 public:
  static bool DisplayAvailable() { return window::DisplayAvailable(); }

  // nullptr with error set when SDL, the window or the GL context cannot be had.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Sizes as of the last RefreshSize (Open and resize events refresh them).
  int PixelWidth() const { return _pixelWidth; }
  int PixelHeight() const { return _pixelHeight; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  float Dpi() const { return _dpi; }
  void RefreshSize();
  void SetSize(int width, int height);

  void Swap();
  SDL_Window* Handle() const { return _window; }
  const std::string& GlRenderer() const { return _glRenderer; }

 private:
  Window() = default;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  int _width = 0, _height = 0, _pixelWidth = 0, _pixelHeight = 0;
  float _dpi = 96;
  std::string _glRenderer;
};

}  // namespace platform::window
