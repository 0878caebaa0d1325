/*
 * Connects an engine to a window: SDL events flow through the input adapter to the engine, and
 * pictures come back through a render hook. Open has to succeed before the other methods are
 * called, as they rely on the objects it creates. Each Step takes the frame time, drains the
 * events, runs one engine frame and swaps. Size changes go through ApplyWindowSize, which keeps
 * the window, Screen and the input adapter in agreement.
 */
#include "platform/window/WindowHost.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/system/Application.h"
#include "platform/core/Log.h"
#include "platform/window/FontLocator.h"
#include "platform/window/ScreenRegions.h"
#include "platform/window/SdlInput.h"

namespace platform::window {

WindowHost::WindowHost(Engine& engine) : _engine(&engine) {}

WindowHost::~WindowHost() {
  if (_window) Application::SetUrlOpener(nullptr);
  // The hook captures this and uses the renderer and the window, so it is removed before either is
  // destroyed.
  if (_renderer) RenderWorld::Of(*_engine).SetRenderHook(nullptr);
  _renderer.reset();  // GL objects go while the context lives
  _window.reset();
}

bool WindowHost::Open(const WindowSettings& settings, std::string& error) {
  FontFiles fonts;
  if (!FontLocator::Find(fonts, error)) return false;
  _window = Window::Open(settings, error);
  if (!_window) return false;
  _renderer = std::make_unique<WindowRenderer>();
  if (!_renderer->Init(fonts, error)) {
    // Composed before the resets below, since it reads the GL name from the window.
    error = "renderer (" + _window->GlRenderer() + "): " + error;
    _renderer.reset();
    _window.reset();
    return false;
  }
  _input = std::make_unique<SdlInput>(InputSystem::Of(*_engine));
  // Comes after _input is made, because it hands the sizes on to it.
  ApplyWindowSize();
  _engine->SetRealClock(true);
  RenderWorld::Of(*_engine).SetRenderHook([this](RenderWorld& world) {
    _renderer->Render(world, _window->PixelWidth(), _window->PixelHeight());
  });
  Application::SetUrlOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("window: cannot open " + url + ": " + SDL_GetError());
  });
  return true;
}

void WindowHost::ApplyWindowSize() {
  _window->RefreshSize();
  Screen::Set(_window->PixelWidth(), _window->PixelHeight(), _window->Dpi());
  _input->SetWindowSize(_window->Width(), _window->Height(), _window->PixelWidth(), _window->PixelHeight());
}

bool WindowHost::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (_input->Handle(e)) {
      // Only notes the wish to close: the loop goes on, so events queued behind it are still
      // handled.
      case HostEvent::Quit: _quit = true; break;
      case HostEvent::Resized: ApplyWindowSize(); break;
      case HostEvent::FocusGained: _engine->SendApplicationFocus(true); break;
      case HostEvent::FocusLost: _engine->SendApplicationFocus(false); break;
      case HostEvent::Hidden: _engine->SendApplicationPause(true); break;
      case HostEvent::Shown: _engine->SendApplicationPause(false); break;
      case HostEvent::None: break;
    }
  }
  return !_quit;
}

bool WindowHost::Step(int fps) {
  const double dt = _pacer.NextFrame(fps);
  // A close request ends the step here, before the engine runs or anything is swapped.
  if (!PollEvents()) return false;
  _engine->Frame(static_cast<float>(dt));
  _window->Swap();
  return true;
}

void WindowHost::Capture(Image8& out) {
  // Draws afresh, because the contents of a back buffer are undefined after a swap.
  _renderer->Render(RenderWorld::Of(*_engine), _window->PixelWidth(), _window->PixelHeight());
  _renderer->ReadPixels(_window->PixelWidth(), _window->PixelHeight(), out);
}

bool WindowHost::Screenshot(const std::filesystem::path& file, std::string& error,
                            const std::filesystem::path& regionsFile) {
  Image8 image;
  Capture(image);
  if (!WritePng(file, image, error)) return false;
  if (regionsFile.empty()) return true;
  const serial::Json regions = DescribeScreenRegions(RenderWorld::Of(*_engine), _renderer->Canvases(),
                                                     _renderer->Textures(), _window->PixelWidth(), _window->PixelHeight());
  return WriteScreenRegions(regionsFile, regions, error);
}

}  // namespace platform::window
