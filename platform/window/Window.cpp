/*
 * Opens an SDL window with an OpenGL context, measures it and presents its frames. Open acquires
 * the video subsystem, the window and the context in that order; the destructor releases them in
 * reverse, and an early return inside Open runs it on whatever exists so far. RefreshSize caches
 * the sizes and the DPI, and SetSize calls it so that the getters follow at once.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/window/Gl.h"

namespace platform::window {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (!DisplayAvailable()) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (run headless, or under xvfb-run)";
    return nullptr;
  }
  // Touches arrive as finger events; no mouse copies of them, nor touch copies of the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video did not start: ") + SDL_GetError();
    return nullptr;
  }
  // Made only after the subsystems have started, because its destructor quits them: each failing
  // return below then balances the init.
  std::unique_ptr<Window> w(new Window());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  w->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->_window) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return nullptr;
  }
  w->_context = SDL_GL_CreateContext(w->_window);
  if (!w->_context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) w->_glRenderer = name;
  w->RefreshSize();
  return w;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
  SDL_GetWindowSize(_window, &_width, &_height);
  SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(_window);
  _dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 96.0f;
  // Scales the DPI by the pixel density: 540 window units over 1080 pixels turn 96 into 192. A
  // zero width skips the division.
  if (_width > 0 && _pixelWidth > _width) _dpi *= static_cast<float>(_pixelWidth) / static_cast<float>(_width);
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(_window, width, height);
  RefreshSize();
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace platform::window
