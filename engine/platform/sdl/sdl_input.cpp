#include "engine/platform/sdl/sdl_input.hpp"

#include <SDL.h>

namespace engine {

// The engine's key and button codes are SDL's own.
static_assert(keys::Space == SDLK_SPACE && keys::Return == SDLK_RETURN && keys::Escape == SDLK_ESCAPE);
static_assert(keys::Up == SDLK_UP && keys::Down == SDLK_DOWN && keys::Left == SDLK_LEFT && keys::Right == SDLK_RIGHT);
static_assert(keys::KeypadEnter == SDLK_KP_ENTER && keys::Select == SDLK_SELECT && keys::AcBack == SDLK_AC_BACK);
static_assert(pad::A == SDL_CONTROLLER_BUTTON_A && pad::B == SDL_CONTROLLER_BUTTON_B &&
              pad::DpadUp == SDL_CONTROLLER_BUTTON_DPAD_UP && pad::DpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(mouse::Left == SDL_BUTTON_LEFT && mouse::Right == SDL_BUTTON_RIGHT && mouse::X2 == SDL_BUTTON_X2);
static_assert(keys::F11 == SDLK_F11 && pad::Start == SDL_CONTROLLER_BUTTON_START &&
              pad::LeftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER && pad::Misc1 == SDL_CONTROLLER_BUTTON_MISC1 &&
              pad::Touchpad == SDL_CONTROLLER_BUTTON_TOUCHPAD && pad::kCount == SDL_CONTROLLER_BUTTON_MAX);

PadKind PadKindOfControllerType(int sdlControllerType) {
  switch (sdlControllerType) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return PadKind::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadKind::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadKind::Nintendo;
    default: return PadKind::Generic;  // unknown, virtual, and the makers with no glyphs of their own
  }
}

namespace {
Summary Navigate(InputState& input, NavDirection direction) {
  input.navigate = direction;
  return Summary::Navigate;
}
}  // namespace

void SdlInput::BeginFrame() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fingerCount_; ++i) {
    Finger f = fingers_[i];
    if (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) continue;
    if (f.liftedWhileNew) {
      f.phase = TouchPhase::Ended;
      f.liftedWhileNew = false;
    } else {
      f.phase = TouchPhase::Stationary;
    }
    f.taps = 1;
    fingers_[kept++] = f;
  }
  fingerCount_ = kept;
}

void SdlInput::EndFrame(InputState& input) const {
  for (std::size_t i = 0; i < fingerCount_; ++i)
    input.AddTouch(Touch{fingers_[i].id, fingers_[i].phase, fingers_[i].position, fingers_[i].taps});
}

SdlInput::Finger* SdlInput::FindFinger(long long id) {
  for (std::size_t i = 0; i < fingerCount_; ++i)
    if (fingers_[i].id == id) return &fingers_[i];
  return nullptr;
}

Vec2 SdlInput::WindowToPixels(int x, int y) const {
  // Mouse events come in window points, top-left origin.
  const float sx = window_.x > 0 ? drawable_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? drawable_.y / window_.y : 1.0f;
  return Vec2(static_cast<float>(x) * sx, drawable_.y - static_cast<float>(y) * sy);
}

Vec2 SdlInput::FingerToPixels(float x, float y) const {
  // Touches come normalised to the window, top-left origin.
  return Vec2(x * drawable_.x, (1.0f - y) * drawable_.y);
}

void SdlInput::Handle(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: input.quitRequested = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
        input.focusLost = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:  // a phone's home button
      input.focusLost = true;
      break;

    // The primary mouse button. Mouse events that SDL makes up from touches are skipped:
    // the touches themselves arrive below.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 at = WindowToPixels(event.button.x, event.button.y);
      if (event.button.button != SDL_BUTTON_LEFT) {
        // Only the primary button is the pointer; the others are presses a control may use.
        if (down) input.AddPress(RawPress{InputDevice::MouseButton, event.button.button, true, false, at});
        break;
      }
      input.mousePosition = at;
      if (down) {
        input.mouseDown = true;
        ++input.mousePresses;
        input.mouseHeld = true;
      } else {
        input.mouseUp = true;
        input.mouseHeld = false;
      }
      input.AddPress(RawPress{InputDevice::MouseButton, mouse::Left, down, false, at,
                              down ? Summary::MouseDown : Summary::MouseUp});
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.mousePosition = WindowToPixels(event.motion.x, event.motion.y);
      break;

    case SDL_FINGERDOWN:
      // The same finger down again inside the frame it tapped in: one more tap of it.
      if (Finger* again = FindFinger(event.tfinger.fingerId); again && again->liftedWhileNew) {
        again->liftedWhileNew = false;
        ++again->taps;
      } else if (!again && fingerCount_ < fingers_.size())
        fingers_[fingerCount_++] =
            Finger{event.tfinger.fingerId, FingerToPixels(event.tfinger.x, event.tfinger.y), TouchPhase::Began, false};
      break;
    case SDL_FINGERMOTION:
      if (Finger* f = FindFinger(event.tfinger.fingerId)) {
        f->position = FingerToPixels(event.tfinger.x, event.tfinger.y);
        if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
      }
      break;
    case SDL_FINGERUP:
      if (Finger* f = FindFinger(event.tfinger.fingerId)) {
        f->position = FingerToPixels(event.tfinger.x, event.tfinger.y);
        // A tap shorter than a frame still shows its touch-down first.
        if (f->phase == TouchPhase::Began)
          f->liftedWhileNew = true;
        else
          f->phase = TouchPhase::Ended;
      }
      break;

    // Keyboard: Space and Enter are the select button, Escape and Back the back button.
    case SDL_KEYDOWN: {
      const bool repeat = event.key.repeat != 0;
      Summary summary = Summary::None;
      switch (event.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SELECT:
          if (!repeat) {
            input.button0Down = true;
            ++input.button0Presses;
            summary = Summary::Button0;
          }
          break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (!repeat) {
            input.backDown = true;
            summary = Summary::Back;
          }
          break;
        case SDLK_UP: summary = Navigate(input, NavDirection::Up); break;
        case SDLK_DOWN: summary = Navigate(input, NavDirection::Down); break;
        case SDLK_LEFT: summary = Navigate(input, NavDirection::Left); break;
        case SDLK_RIGHT: summary = Navigate(input, NavDirection::Right); break;
        default: break;
      }
      // Every key is recorded, so a control can be bound to any of them.
      input.AddPress(RawPress{InputDevice::Key, static_cast<int>(event.key.keysym.sym), true, repeat,
                              input.mousePosition, summary});
      break;
    }

    // Game controllers and TV remotes: A selects, B goes back, the d-pad moves the focus.
    case SDL_CONTROLLERBUTTONDOWN: {
      // The pad pressed last names the glyphs; one SDL no longer knows keeps the kind seen.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cbutton.which))
        input.padKind = PadKindOfControllerType(SDL_GameControllerGetType(pad));
      else if (input.padKind == PadKind::None)
        input.padKind = PadKind::Generic;
      Summary summary = Summary::None;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          input.button0Down = true;
          ++input.button0Presses;
          summary = Summary::Button0;
          break;
        case SDL_CONTROLLER_BUTTON_B:
          input.backDown = true;
          summary = Summary::Back;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: summary = Navigate(input, NavDirection::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: summary = Navigate(input, NavDirection::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: summary = Navigate(input, NavDirection::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: summary = Navigate(input, NavDirection::Right); break;
        default: break;
      }
      input.AddPress(RawPress{InputDevice::PadButton, event.cbutton.button, true, false, input.mousePosition, summary});
      break;
    }
    case SDL_CONTROLLERAXISMOTION: AxisMoved(event.caxis.which, event.caxis.axis, event.caxis.value, input); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (PadAxes& a : axes_)
        if (a.pad == event.cdevice.which) a = PadAxes{};
      break;
    default: break;
  }
}

void SdlInput::AxisMoved(int pad, int axis, int value, InputState& input) {
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  PadAxes* slot = nullptr;
  for (PadAxes& a : axes_)
    if (a.pad == pad) slot = &a;
  if (!slot) {
    // A pad seen for the first time takes a free place, or the first one (more pads than
    // places: the oldest's axes start again from rest).
    slot = &axes_[0];
    for (PadAxes& a : axes_)
      if (a.pad < 0) {
        slot = &a;
        break;
      }
    *slot = PadAxes{pad, {}};
  }
  signed char& side = slot->side[static_cast<std::size_t>(axis)];
  const int was = side;
  int now = was;
  if (value >= kAxisPress)
    now = 1;
  else if (value <= -kAxisPress)
    now = -1;
  else if (value > -kAxisRelease && value < kAxisRelease)
    now = 0;
  side = static_cast<signed char>(now);
  if (now == 0 || now == was) return;
  // Down is positive on SDL's sticks; the triggers only go positive.
  int code = -1;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: code = now > 0 ? pad::LeftTrigger : -1; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: code = now > 0 ? pad::RightTrigger : -1; break;
    case SDL_CONTROLLER_AXIS_LEFTX: code = now > 0 ? pad::LeftStickRight : pad::LeftStickLeft; break;
    case SDL_CONTROLLER_AXIS_LEFTY: code = now > 0 ? pad::LeftStickDown : pad::LeftStickUp; break;
    case SDL_CONTROLLER_AXIS_RIGHTX: code = now > 0 ? pad::RightStickRight : pad::RightStickLeft; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: code = now > 0 ? pad::RightStickDown : pad::RightStickUp; break;
    default: break;
  }
  if (code < 0) return;
  if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad))
    input.padKind = PadKindOfControllerType(SDL_GameControllerGetType(controller));
  else if (input.padKind == PadKind::None)
    input.padKind = PadKind::Generic;
  input.AddPress(RawPress{InputDevice::PadButton, code, true, false, input.mousePosition, Summary::None});
}

}  // namespace engine
