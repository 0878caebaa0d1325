#pragma once
// Runs an engine in a window: opens it with its GL context and renderer, makes the
// window's size and DPI the screen facts, hooks the renderer into RenderWorld's render
// phase, turns SDL input into InputSystem events, and steps frames on the real clock.
//
//   WindowHost host(engine);
//   if (!host.Open(settings, error)) ...;
//   while (host.Step(fps)) {}
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/FramePacer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRenderer.h"

namespace platform {
class Engine;
}

namespace platform::window {

class SdlInput;

class WindowHost {
 public:
  explicit WindowHost(Engine& engine);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // False with a message: no display, no GL 3.3 context, no font.
  bool Open(const WindowSettings& settings, std::string& error);

  // Events, then one engine frame of the real time since the last (paced to fps), then
  // the picture presented. False once the window was asked to close.
  bool Step(int fps);
  // Handles pending window and input events only; false once asked to close.
  bool PollEvents();

  // Draws the current state again and reads it back, without presenting it.
  void Capture(Image8& out);
  // With regionsFile, also what the frame shows where (ScreenRegions.h), as JSON.
  bool Screenshot(const std::filesystem::path& file, std::string& error, const std::filesystem::path& regionsFile = {});

  Window& GetWindow() { return *_window; }
  WindowRenderer& Renderer() { return *_renderer; }

 private:
  void ApplyWindowSize();

  Engine* _engine;
  std::unique_ptr<Window> _window;
  std::unique_ptr<WindowRenderer> _renderer;
  std::unique_ptr<SdlInput> _input;
  FramePacer _pacer;
  bool _quit = false;
};

}  // namespace platform::window
