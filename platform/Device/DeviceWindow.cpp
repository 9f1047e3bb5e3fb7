/*
 * Shows the simulated screen in an SDL window and feeds mouse, wheel and keyboard to the Device.
 * After open succeeds, run loops on one thread: it drains the window's events, settles tasks that
 * are due, takes the command lines that have come, redraws, then sleeps briefly. Drawing goes from
 * a captured scene through a cairo canvas to the window's surface, and the canvas is kept so that
 * an uncovered window can be filled again without painting the scene. Closing the window or a line
 * hook that returns false ends the loop.
 */
#include "platform/Device/DeviceWindow.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIResponder.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"

namespace pw {

namespace {

// Points of content one notch of the mouse wheel scrolls.
constexpr double kWheelStep = 40;
// The longest the loop sleeps before it looks at the input and the main
// queue again: the window's events, the input and tasks queued by other
// threads cannot be waited for together.
constexpr int kPollMs = 20;

}  // namespace

double windowZoom(CGSize points, CGSize usable) {
  constexpr double kPictureScale = 2;
  // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
  if (!(points.width > 0) || !(points.height > 0)) return 1;
  if (points.width * kPictureScale <= usable.width && points.height * kPictureScale <= usable.height)
    return kPictureScale;
  // Leaves a tenth of the usable area free. A 1024 x 1366 screen on 1440 x 875 does not fit
  // doubled; the ratios are about 1.27 and 0.58, and the smaller one wins. The clamp stops a tiny
  // or zero area from shrinking the window below a quarter.
  const double fit = std::min(usable.width * 0.9 / points.width, usable.height * 0.9 / points.height);
  return std::clamp(std::isfinite(fit) ? fit : 1.0, 0.25, kPictureScale);
}

// Keys that yield nothing here, such as a plain "c", are not lost: their characters arrive as
// separate SDL_TEXTINPUT events. Shift is passed on for the arrows alone.
std::optional<KeyPress> keyPressFor(std::int32_t keycode, std::uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool command = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (keycode) {
    case SDLK_BACKSPACE: return KeyPress{Key::backspace};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyPress{Key::enter};
    case SDLK_TAB: return KeyPress{Key::tab};
    case SDLK_LEFT: return KeyPress{Key::left, shift};
    case SDLK_RIGHT: return KeyPress{Key::right, shift};
    case SDLK_UP: return KeyPress{Key::up, shift};
    case SDLK_DOWN: return KeyPress{Key::down, shift};
    case SDLK_c: return command ? std::optional(KeyPress{Key::copy}) : std::nullopt;
    case SDLK_x: return command ? std::optional(KeyPress{Key::cut}) : std::nullopt;
    case SDLK_v: return command ? std::optional(KeyPress{Key::paste}) : std::nullopt;
    default: return std::nullopt;
  }
}

struct DeviceWindow::Impl {
  SDL_Window* window = nullptr;
  cairo_surface_t* canvas = nullptr;  // the last picture, at the window's pixel size
  std::optional<render::Scene> shown;
  bool closed = false;

  // Also runs when open failed half way, hence the null tests. The window has to go before
  // SDL_Quit shuts down the video system it belongs to.
  ~Impl() {
    if (canvas) cairo_surface_destroy(canvas);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // A point of the window (its own units) as a point of the screen.
  CGPoint toScreen(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const CGSize size = currentDeviceProfile().screenSize;
    if (w <= 0 || h <= 0) return {0, 0};
    // With a screen 320 points wide in a window of 640 units, x = 100 becomes 50.
    return {x * size.width / w, y * size.height / h};
  }

  // Copies the picture onto the window.
  void present() {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || !canvas) return;
    // Cairo has to finish pending drawing before its pixels are read directly. The SDL surface
    // made next borrows those pixels without copying, so freeing it leaves the canvas intact.
    cairo_surface_flush(canvas);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(canvas), cairo_image_surface_get_width(canvas),
        cairo_image_surface_get_height(canvas), 32, cairo_image_surface_get_stride(canvas), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    // SDL blends surfaces that have an alpha channel by default; cairo's colours are already
    // multiplied by alpha, so the pixels must be copied as they are.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
  }

  // Draws the screen again when what it shows changed.
  void draw() {
    render::Scene scene = render::captureScreen();
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    const bool resized = !canvas || cairo_image_surface_get_width(canvas) != target->w ||
                         cairo_image_surface_get_height(canvas) != target->h;
    // A new size needs a new canvas and a repaint even when the scene is the same.
    if (!resized && shown && *shown == scene) return;
    if (resized) {
      if (canvas) cairo_surface_destroy(canvas);
      canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->w, target->h);
    }
    // One scale for both axes keeps the proportions. For a scene of 375 x 812 on 750 x 1600 pixels
    // the ratios are 2 and about 1.97, so 1.97 is used and the whole height fits.
    const double scale = std::min(target->w / scene.size.width, target->h / scene.size.height);
    cairo_t* cr = cairo_create(canvas);
    render::paint(scene, cr, scale);
    cairo_destroy(cr);
    shown = std::move(scene);
    present();
  }

  // The desktop's input method follows the focused text.
  void followFocus() {
    Ref<UIResponder> fr = UIResponder::currentFirstResponder();
    auto* view = dynamic_cast<UIView*>(fr.get());
    // A dynamic_cast of null gives null, so having no first responder, or one that is not a view,
    // counts as not editing. Past the return below, view is therefore not null.
    const bool editing = dynamic_cast<UITextView*>(view) || dynamic_cast<UITextField*>(view);
    if (editing && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!editing && SDL_IsTextInputActive()) SDL_StopTextInput();
    if (!editing) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const CGSize size = currentDeviceProfile().screenSize;
    const CGRect frame = view->convertRectToView(view->bounds(), nullptr);
    // The reverse of toScreen: the view's frame in screen points becomes window units, which tell
    // the input method where the text is.
    SDL_Rect rect{static_cast<int>(frame.minX() * w / size.width), static_cast<int>(frame.minY() * h / size.height),
                  static_cast<int>(frame.width() * w / size.width), static_cast<int>(frame.height() * h / size.height)};
    SDL_SetTextInputRect(&rect);
  }

  // One event of the window; true when it acted on the app.
  bool handle(const SDL_Event& e, Device& device) {
    switch (e.type) {
      case SDL_QUIT: closed = true; return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        // Copying the kept canvas is enough here, because the scene has not changed.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) draw();
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        device.pointerDown(toScreen(e.button.x, e.button.y));
        return true;
      case SDL_MOUSEMOTION:
        // Movement without the left button held is dropped, so the device sees drags and no
        // hovering.
        if (!(e.motion.state & SDL_BUTTON_LMASK)) return false;
        device.pointerMoved(toScreen(e.motion.x, e.motion.y));
        return true;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        device.pointerUp(toScreen(e.button.x, e.button.y));
        return true;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // One notch away from the user (preciseY 1) gives a vertical offset of -40; a flipped
        // wheel direction turns that into 40.
        const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // Away from the user (positive) shows what is above.
        device.scrollAt(toScreen(x, y), {e.wheel.preciseX * flip * kWheelStep, -e.wheel.preciseY * flip * kWheelStep});
        return true;
      }
      case SDL_TEXTINPUT: device.type(e.text.text); return true;
      case SDL_KEYDOWN:
        if (auto key = keyPressFor(e.key.keysym.sym, e.key.keysym.mod)) {
          device.press(*key);
          return true;
        }
        return false;
      default: return false;
    }
  }
};

DeviceWindow::DeviceWindow() : impl_(std::make_unique<Impl>()) {}
DeviceWindow::~DeviceWindow() = default;

std::optional<std::string> DeviceWindow::open() {
  // Ctrl-C at the terminal ends the program as it does without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The picture is drawn in memory: the window needs no graphics driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hints are set first because SDL reads some of them while it starts up.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot open a window: ") + SDL_GetError();
  const CGSize points = currentDeviceProfile().screenSize;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 800};
  const double zoom = windowZoom(points, {static_cast<CGFloat>(usable.w), static_cast<CGFloat>(usable.h)});
  impl_->window = SDL_CreateWindow("Penwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(std::lround(points.width * zoom)),
                                   static_cast<int>(std::lround(points.height * zoom)), 0);
  if (!impl_->window) return std::string("cannot open a window: ") + SDL_GetError();
  // SDL may switch text input on when video starts; followFocus switches it on again once a text
  // view or field has the focus.
  SDL_StopTextInput();
  return std::nullopt;
}

// Needs a successful open. The line hook is called without a test and must be set; moved and
// inputEnded may be empty.
void DeviceWindow::run(Device& device, LineInput& input, const WindowHooks& hooks) {
  Impl& w = *impl_;
  device.setClipboard({[]() -> std::optional<std::string> {
                         if (!SDL_HasClipboardText()) return std::nullopt;
                         char* text = SDL_GetClipboardText();
                         if (!text) return std::nullopt;
                         // The text belongs to SDL and must be released with SDL_free, so it is
                         // copied first.
                         std::string copy = text;
                         SDL_free(text);
                         return copy;
                       },
                       [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
  bool inputOpen = true;
  // Starts true so that the first round draws the screen before anything has happened.
  bool busy = true;  // something may have changed what the screen shows
  while (!w.closed) {
    SDL_Event e;
    bool moved = false;
    // Draining the queue before drawing lets a burst of mouse movements cost one redraw.
    while (!w.closed && SDL_PollEvent(&e)) {
      if (!w.handle(e, device)) continue;
      moved = true;
      w.followFocus();  // keys typed right after a click go to the text it focused
    }
    if (w.closed) break;
    if (const auto next = runloop::nextDeadline(); next && *next <= clockNow()) {
      device.settle();
      moved = true;
    }
    if (moved && hooks.moved) hooks.moved();
    busy = busy || moved;
    // The lines that came, one command at a time.
    bool stop = false;
    while (inputOpen && !stop) {
      if (std::optional<InputLine> line = input.take()) {
        // A false answer from the hook stops at once: later lines stay unread and the screen is
        // not drawn again.
        stop = !hooks.line(*line);
        busy = true;
      } else if (input.ended()) {
        // Clearing the flag makes the hook run once. The window stays open and usable after the
        // input has ended.
        inputOpen = false;
        if (hooks.inputEnded) hooks.inputEnded();
      } else if (!input.read(false)) {
        break;
      }
    }
    if (stop) break;
    if (busy) {
      w.draw();
      w.followFocus();
      busy = false;
    }
    // Until the next event, task or look at the input.
    int timeout = kPollMs;
    // Rounding up avoids waking just before the task is due: 4.2 ms becomes 5. An overdue task
    // gives 0, and one half a second away is cut to 20.
    if (const auto next = runloop::nextDeadline())
      timeout = std::clamp(static_cast<int>(std::ceil((*next - clockNow()) * 1000)), 0, timeout);
    // With a null event SDL leaves what arrived in the queue, where the next round's SDL_PollEvent
    // finds it.
    SDL_WaitEventTimeout(nullptr, timeout);
  }
  // Each way out of the loop passes here, so the device does not keep callbacks that use SDL after
  // the window is gone.
  device.setClipboard({});
}

}  // namespace pw
