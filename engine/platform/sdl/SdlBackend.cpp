// The SDL platform: an SDL2 window with an OpenGL 3.3 core context, vsync and a 60 frames per second cap,
// high-DPI aware; mouse, touch and keyboard into the engine's input; focus and minimising into the pause and
// focus notifications; the SDL2_mixer audio device; F11 toggles full screen, F12 saves a screenshot into the
// data directory. Drawing is the render device's: the platform makes its context current and hands it the
// SDL2_ttf text rasteriser.
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/clock/WallClock.h"
#include "engine/device/Device.h"
#include "engine/image/Png.h"
#include "engine/log/Log.h"
#include "engine/platform/sdl/DeviceAudio.h"
#include "engine/platform/sdl/TtfRasterizer.h"
#include "engine/render/RenderDevice.h"

namespace engine::sdl {

namespace {

InputEvent Ev(InputEvent::Type t) {
  InputEvent e{};
  e.type = t;
  return e;
}

Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

class SdlBackend : public Backend {
 public:
  SdlBackend(WindowOptions o, RenderDeviceFactory makeRenderer)
      : opt_(std::move(o)), makeRenderer_(std::move(makeRenderer)) {}
  ~SdlBackend() override { Stop(); }
  const char* Name() const override { return "sdl"; }
  bool HasWindow() const override { return true; }
  bool SteadyWindow() const override { return opt_.steady; }

  bool Start(Engine& engine, std::string& error) override {
    engine_ = &engine;
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (!forced && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      error = "cannot open a window: no display (DISPLAY is not set); run with --headless to play without one";
      return false;
    }
#if defined(__GLIBC__)
    // A software GL driver draws on one thread per core; an allocation arena for each of them would hold tens
    // of megabytes for a 450 x 800 frame. Two arenas serve the game's thread and theirs.
    mallopt(M_ARENA_MAX, 2);
#endif
    // The software GL driver starts a drawing thread per core, and each frame they hand each other its tiles:
    // a small window keeps as many as its pixels need (about one per 150 000), which costs less CPU per
    // frame at the same frame rate. A full screen, or a player's own setting, is left alone; other drivers
    // ignore the variable.
    if (!opt_.fullscreen && !std::getenv("LP_NUM_THREADS")) {
      const long pixels = static_cast<long>(opt_.width) * static_cast<long>(opt_.height);
      const long threads = std::clamp((pixels + 149999) / 150000, 2L, 16L);
      setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless to play without one";
      return false;
    }
    sdlUp_ = true;
    // Game controllers are optional: without the subsystem the keyboard and the pointer still play.
    padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsUp_) Log::Info(std::string("no game controllers (") + SDL_GetError() + ")");
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!forced && (driver == "offscreen" || driver == "dummy")) {
      error = "cannot open a window: no display; run with --headless to play without one";
      return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as touches (and drive the pointer)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width,
                               opt_.height, flags);
    if (!window_) {
      error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless to play without one";
      return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
      error = std::string("cannot create an OpenGL 3.3 context (") + SDL_GetError() +
              "); run with --headless to play without a window";
      return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    if (opt_.steady)
      SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(1) != 0)
      Log::Info("vsync unavailable; frames are paced by the 60 per second cap");
    text_ = std::make_unique<TtfRasterizer>();
    std::string fontErr;
    if (!text_->Open(DefaultFontPath(), DefaultLatinFontPath(), fontErr)) Log::Warning(fontErr + "; text is not drawn");
    renderer_ = makeRenderer_ ? makeRenderer_(*text_, &SDL_GL_GetProcAddress) : nullptr;
    if (!renderer_) {
      error = "renderer: none was given to the window";
      return false;
    }
    if (!renderer_->Init(error)) {
      error = "renderer: " + error;
      return false;
    }
    renderer_->KeepLastFrame(opt_.keepLastFrame);
    Device::SetGraphicsDevice(renderer_->DeviceDescription());
    UpdateSize();
    StartAudio(engine);
    SDL_StartTextInput();
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  void Stop() override {
    renderer_.reset();
    text_.reset();
    if (audioUp_) {
      // The device closes with its output.
      if (engine_)
        if (auto* audio = engine_->FindSystem<AudioSystem>()) audio->SetOutput(std::make_unique<NullAudioOutput>());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioUp_ = false;
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
  }

  bool PollEvents(Engine& engine) override {
    InputState& in = engine.InputData();
    SDL_Event ev;
    bool keepGoing = true;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT: keepGoing = false; break;
        case SDL_WINDOWEVENT:
          switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: engine.NotifyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: engine.NotifyFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: engine.NotifyPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: engine.NotifyPause(false); break;
            default: break;
          }
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
          Pointer(in, InputEvent::Type::PointerMove, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
          bool down = ev.type == SDL_MOUSEBUTTONDOWN;
          float x = static_cast<float>(ev.button.x), y = static_cast<float>(ev.button.y);
          if (DialogPointer(engine, x, y, down)) break;
          Pointer(in, down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, x, y);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: Finger(engine, ev.tfinger, ev.type); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          bool down = ev.type == SDL_KEYDOWN;
          SDL_Keycode k = ev.key.keysym.sym;
          if (down && !ev.key.repeat) {
            if (k == SDLK_F11) {
              ToggleFullscreen();
              break;
            }
            if (k == SDLK_F12) {
              wantShot_ = true;
              break;
            }
            if (DialogKey(engine, k)) break;
          }
          Key key = MapKey(k);
          if (key != Key::None && !(down && ev.key.repeat)) {
            InputEvent e = Ev(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
            e.key = key;
            in.Apply(e);
          }
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: Controller(in, ev); break;
        case SDL_TEXTINPUT: {
          InputEvent e = Ev(InputEvent::Type::Text);
          e.text = ev.text.text;
          in.Apply(e);
          break;
        }
        default: break;
      }
    }
    return keepGoing;
  }

  double FrameDuration() override {
    if (opt_.steady) return 1.0 / 60.0;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    // The game's speeds are per frame: a long stall (dragging the window) must not jump the race.
    if (dt > 0.1) dt = 0.1;
    if (dt <= 0) dt = 1.0 / 60.0;
    return dt;
  }

  void Render(Engine& engine) override {
    renderer_->Draw(engine, drawW_, drawH_);
    if (wantShot_) {
      wantShot_ = false;
      SaveShotToDataDir();
    }
  }

  void EndFrame() override {
    SDL_GL_SwapWindow(window_);
    // A steady run keeps its own time: it draws as fast as the machine can.
    if (opt_.steady) return;
    // Cap at 60 frames per second whatever vsync does: sleep to within a fifth of a millisecond of the
    // frame's end (a whole-millisecond delay would leave up to a millisecond of spinning, CPU the frame
    // pays for), then spin out the rest for an even pace.
    const double target = 1.0 / 60.0;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    if (elapsed < target - 0.0002)
      std::this_thread::sleep_for(std::chrono::duration<double>(target - 0.0002 - elapsed));
    while (static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
               static_cast<double>(SDL_GetPerformanceFrequency()) <
           target) {
    }
    frameStart_ = SDL_GetPerformanceCounter();
  }

  bool Capture(const std::string& pngPath, std::string& error) override {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!renderer_ || !renderer_->ReadPixels(px, w, h)) {
      error = "no frame has been rendered yet";
      return false;
    }
    return WritePng(pngPath, w, h, px, error);
  }

 private:
  void UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    scaleX_ = ww > 0 ? static_cast<float>(drawW_) / static_cast<float>(ww) : 1.f;
    scaleY_ = wh > 0 ? static_cast<float>(drawH_) / static_cast<float>(wh) : 1.f;
    Device::SetScreenSize(drawW_, drawH_);
  }

  Vec2 ToScreen(float wx, float wy) const {
    return {wx * scaleX_, static_cast<float>(drawH_) - wy * scaleY_};
  }

  void Pointer(InputState& in, InputEvent::Type t, float wx, float wy) {
    InputEvent e = Ev(t);
    e.position = ToScreen(wx, wy);
    in.Apply(e);
  }

  void Finger(Engine& engine, const SDL_TouchFingerEvent& f, Uint32 type) {
    InputState& in = engine.InputData();
    Vec2 p{f.x * static_cast<float>(drawW_), static_cast<float>(drawH_) - f.y * static_cast<float>(drawH_)};
    int id = static_cast<int>(f.fingerId);
    InputEvent e = Ev(type == SDL_FINGERDOWN ? InputEvent::Type::TouchBegin
                      : type == SDL_FINGERUP ? InputEvent::Type::TouchEnd
                                             : InputEvent::Type::TouchMove);
    e.finger = id;
    e.position = p;
    in.Apply(e);
    // As on a phone, the first finger also drives the pointer.
    if (type == SDL_FINGERDOWN && pointerFinger_ < 0) pointerFinger_ = id;
    if (id != pointerFinger_) return;
    float wx = p.x / scaleX_, wy = (static_cast<float>(drawH_) - p.y) / scaleY_;
    if (type == SDL_FINGERDOWN) {
      if (!DialogPointer(engine, wx, wy, true)) Pointer(in, InputEvent::Type::PointerDown, wx, wy);
    } else if (type == SDL_FINGERUP) {
      if (!DialogPointer(engine, wx, wy, false)) Pointer(in, InputEvent::Type::PointerUp, wx, wy);
      pointerFinger_ = -1;
    } else {
      Pointer(in, InputEvent::Type::PointerMove, wx, wy);
    }
  }

  // A dialog takes the pointer while it is open: a release over a button answers it.
  bool DialogPointer(Engine& engine, float wx, float wy, bool down) {
    if (!renderer_ || !renderer_->DialogShown() || engine.Dialog().OpenDialogs().empty()) return false;
    if (!down) {
      Vec2 p = ToScreen(wx, wy);
      int button = renderer_->DialogButtonAt(p.x, p.y);
      if (button >= 0) engine.Dialog().AnswerTop(button);
    }
    return true;
  }

  // Return answers with the first button, Escape with the last.
  bool DialogKey(Engine& engine, SDL_Keycode k) {
    const auto& open = engine.Dialog().OpenDialogs();
    if (open.empty()) return false;
    int n = static_cast<int>(open.back().content.buttons.size());
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) engine.Dialog().AnswerTop(0);
    else if (k == SDLK_ESCAPE) engine.Dialog().AnswerTop(n > 1 ? 1 : 0);
    else return false;
    return true;
  }

  void ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSize();
  }

  void SaveShotToDataDir() {
    LocalDateTime t = WallClock::ToLocal(WallClock::Now());
    char name[64];
    std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string path = Device::DataPath(name), err;
    if (Capture(path, err))
      Log::Info("screenshot saved: " + path);
    else
      Log::Warning("screenshot failed: " + err);
  }

  // True when the machine has somewhere to send sound (a sound card or a sound server's socket).
  static bool AudioLikely() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (Files::Exists("/dev/snd")) return true;
    const char* rt = std::getenv("XDG_RUNTIME_DIR");
    return rt && (Files::Exists(std::string(rt) + "/pulse/native") || Files::Exists(std::string(rt) + "/pipewire-0"));
  }

  void StartAudio(Engine& engine) {
    if (opt_.mute) {
      Log::Info("--mute: the game plays silently");
      return;
    }
    if (!AudioLikely()) {
      Log::Info("no audio device: the game plays silently");
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("no audio device (") + SDL_GetError() + "): the game plays silently");
      return;
    }
    std::string error;
    auto output = DeviceAudioOutput::Open(error);
    if (!output) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      Log::Info("no audio device (" + error + "): the game plays silently");
      return;
    }
    audioUp_ = true;
    engine.GetSystem<AudioSystem>().SetOutput(std::move(output));
  }

  // Hot-plug: a controller is opened when it arrives and closed when it leaves; the input state knows it by
  // its instance id.
  void Controller(InputState& in, const SDL_Event& ev) {
    InputEvent e = Ev(InputEvent::Type::PadAdded);
    switch (ev.type) {
      case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
        if (!gc) return;
        e.pad = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (pads_.count(e.pad)) {
          SDL_GameControllerClose(gc);
          return;
        }
        pads_[e.pad] = gc;
        Log::Info(std::string("game controller connected: ") + (SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?"));
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        e.type = InputEvent::Type::PadRemoved;
        e.pad = ev.cdevice.which;
        auto it = pads_.find(e.pad);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        e.type = InputEvent::Type::PadAxisMove;
        e.pad = ev.caxis.which;
        switch (ev.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: e.axis = PadAxis::LeftX; break;
          case SDL_CONTROLLER_AXIS_LEFTY: e.axis = PadAxis::LeftY; break;
          case SDL_CONTROLLER_AXIS_RIGHTX: e.axis = PadAxis::RightX; break;
          case SDL_CONTROLLER_AXIS_RIGHTY: e.axis = PadAxis::RightY; break;
          default: return;
        }
        e.value = std::max(-1.f, static_cast<float>(ev.caxis.value) / 32767.f);
        break;
      }
      default: {
        e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp;
        e.pad = ev.cbutton.which;
        switch (ev.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: e.button = PadButton::South; break;
          case SDL_CONTROLLER_BUTTON_B: e.button = PadButton::East; break;
          case SDL_CONTROLLER_BUTTON_X: e.button = PadButton::West; break;
          case SDL_CONTROLLER_BUTTON_Y: e.button = PadButton::North; break;
          case SDL_CONTROLLER_BUTTON_BACK: e.button = PadButton::Back; break;
          case SDL_CONTROLLER_BUTTON_START: e.button = PadButton::Start; break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP: e.button = PadButton::DpadUp; break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: e.button = PadButton::DpadDown; break;
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: e.button = PadButton::DpadLeft; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: e.button = PadButton::DpadRight; break;
          default: return;
        }
        break;
      }
    }
    in.Apply(e);
  }

  WindowOptions opt_;
  std::map<int, SDL_GameController*> pads_;
  bool padsUp_ = false;
  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  RenderDeviceFactory makeRenderer_;
  std::unique_ptr<TtfRasterizer> text_;
  std::unique_ptr<RenderDevice> renderer_;
  bool sdlUp_ = false, audioUp_ = false, wantShot_ = false;
  int drawW_ = 0, drawH_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  int pointerFinger_ = -1;
  Uint64 last_ = 0, frameStart_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const WindowOptions& options, RenderDeviceFactory makeRenderer) {
  return std::make_unique<SdlBackend>(options, std::move(makeRenderer));
}

}  // namespace engine::sdl
