#pragma once
#include "engine/device/device.h"
#include "engine/input/sdl_input.h"
#include "engine/input/stage.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/time/timers.h"
#include "engine/time/tween.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Renderer;

struct EngineConfig {
    bool headless{false};
    float scale{1};       // device pixels per canvas unit (headless: the offscreen canvas scale)
    int windowWidth{480}; // windowed: initial window size in pixels
    int windowHeight{720};
    std::string resourceDir; // holds images/, found by the program; "" = the build tree's
    std::string tempDir;     // "" = defaultTempDir()
    DeviceInfo device;       // empty model = hostDeviceInfo()
    std::string windowTitle; // the app's name, given by the app
    // Headless: paint every frame's pixels. Off by default: frames are still walked as if drawn (images and
    // texts load, missing files are reported) but pixels are painted only for writeCanvasPng() and render(),
    // so long stretches of virtual time cost little real time.
    bool drawHeadlessFrames{false};
    // Where "@2" pictures start to be drawn (see setHiResThreshold), known before the window opens.
    float hiResThreshold{2};
    // Start-up work that overlaps with the time a window and its renderer take to start: pictures of the
    // images folder the first screen shows, decoded meanwhile on a worker thread; and work that needs no
    // video call (the embedded service's start), run on a worker thread once the display is known to be
    // there. It is not run when there is no display; headless, it runs on the calling thread.
    std::vector<std::string> firstPictures;
    std::function<void()> whileWindowOpens;
    // Windowed and in the browser: how long the first frame waits at most for what is on its way (answers;
    // in the browser also the first pictures being decoded; see stepRealTime): enough for a service on this
    // machine or nearby, short enough that a far one delays nothing that shows.
    double firstFrameWaitMaxMs{50};
};

// The platform layer in one object: clock, timers, tweens, stage and input, scenes, HTTP, device services and
// the renderer. One instance per run (tests build their own); current() reaches it from app code.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();
    static bool exists();

    // False when the window or renderer could not be made (the reason went to standard error). The engine
    // still works offscreen then, so nothing crashes, but the caller should end the run.
    bool ok() const { return ok_; }
    const EngineConfig& config() const { return config_; }

    Clock& clock() { return clock_; }
    Timers& timers() { return timers_; }
    Animator& animator() { return animator_; }
    Stage& stage() { return stage_; }
    SceneManager& scenes() { return scenes_; }
    HttpClient& http() { return *http_; }
    Device& device() { return *device_; }
    Renderer& renderer() { return *renderer_; }

    // The threshold of the "@2" choice (device dependent, chosen by the app).
    void setHiResThreshold(float threshold);
    // Where maps without a tile address of their own get their tiles (an XYZ template; "" = none, the drawn
    // map). Each engine starts with none.
    void setMapTileTemplate(std::string tileTemplate) { mapTileTemplate_ = std::move(tileTemplate); }
    const std::string& mapTileTemplate() const { return mapTileTemplate_; }
    // Hides the system status bar: on phones the window goes full screen; desktop windows have no status bar.
    void hideStatusBar();
    float deviceScale() const;

    // One iteration of the frame loop: window events (windowed), time, timers, tweens, frame listeners, scene
    // effect, HTTP completions, then drawing. Windowed, the frame is painted and presented only when it
    // differs from the one on screen (or the window asks for it). A host that owns the loop (a browser's
    // animation frames) calls this itself; run() is the native loop around it.
    void step(double frameMs = frameStepMs);
    // The native loop until quit(); returns the exit code. While something moves it runs at 60 frames a
    // second; at rest it sleeps on window events, the next timer and the network.
    int run();
    static constexpr double frameStepMs = 1000.0 / 60.0;
    // While transfers are in flight at rest, window events are looked at this often.
    static constexpr double netSliceMs = 10;

    // Widgets that move by themselves (a coasting scroll, a blinking caret) ask for their next frame: now or
    // at a clock time. Asked again each frame while it lasts.
    void requestFrame();
    void requestFrameAt(double clockMs);
    // When the next frame has anything to do (clock time): now while a tween or scene effect runs, else the
    // next timer or requested frame; nothing when only an event can change what is shown.
    std::optional<double> nextFrameDueMs() const;
    // How long after the last frame began the native loop wakes for the next (ms): a frame step while
    // something moves, but a screen effect ending sooner gets its last frame as it ends; the next timer or
    // requested frame at rest; nothing when only an event can change what is shown.
    std::optional<double> restAfterFrameMs() const;
    // The native loop's two halves. stepRealTime(): one step on real time (headless: one virtual frame step);
    // in a window, the first one, when no frame was walked before it (the window's first), first lets the
    // answers already on their way complete (for at most config().firstFrameWaitMaxMs), so what their
    // completions start begins before the first frame is painted. waitForNextFrame(): until the next frame is
    // due or an event comes; transfers that end meanwhile complete at once (their completions run, what they
    // start goes out), and what they changed is drawn at the frame rate.
    void stepRealTime();
    void waitForNextFrame();
    // Between frames: the clock moved on by `passedMs`, then the HTTP completions whose answers are in. What
    // they change is drawn by the next frame. For loops that learn of answers between their frames.
    void pumpNetwork(double passedMs);
    // Between frames too: the clock moved on by `passedMs`, then the timers now due. For loops whose frames
    // come when the display wants them, not when a timer is due (the browser's).
    void fireDueTimers(double passedMs);
    // The browser build's loop: one frame per animation frame of the page (the display's rate), on real time,
    // `beforeFrame` (if any) first in each. Never returns: main() is left for the page's event loop. Only in
    // the browser build.
    [[noreturn]] void runInBrowser(std::function<void()> beforeFrame);
    void quit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    using FrameListener = std::function<void()>;
    // Runs every frame until the returned handle is reset or the owner expires.
    std::shared_ptr<void> addFrameListener(FrameListener fn);

    // Nothing in flight: no request or download, no finite timer, no finite running tween, no scene effect.
    bool idle() const;

    // The modal alert shown now, for automation (`alert "BUTTON"`): set by the alert widget while it shows.
    using AlertPresser = std::function<bool(const std::string& button)>;
    void setActiveAlert(AlertPresser presser) { alert_ = std::move(presser); }
    bool pressAlertButton(const std::string& button) { return alert_ && alert_(button); }
    bool alertShown() const { return static_cast<bool>(alert_); }

    // Writes the canvas (640 x 960 units at the device scale) to a PNG file (drawing a fresh frame first).
    bool writeCanvasPng(const std::string& path);
    // Paints the current frame (and shows it, windowed) without advancing time.
    void render();

private:
    EngineConfig config_;
    Clock clock_;
    Timers timers_;
    Animator animator_;
    Stage stage_;
    SceneManager scenes_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::pair<std::weak_ptr<void>, FrameListener>> frameListeners_;
    AlertPresser alert_;
    std::string mapTileTemplate_;
    SdlInput input_;
    bool ok_{false};
    bool quit_{false};
    int exitCode_{0};
    bool textInputOn_{false};
    std::optional<double> frameWantedAtMs_;
    using RealClock = std::chrono::steady_clock;
    RealClock::time_point frameStart_; // when the last step began
    RealClock::time_point syncedAt_;   // the real time the clock stands at
    RealClock::time_point restFrom_;   // when the loop began to wait since then (none: it has not)
    bool synced_{false};
    double realPassedMs(RealClock::time_point now) const;
    void pumpNetworkNow();
    void awaitAnswersOnTheirWay();
    std::weak_ptr<Group> settledScene_; // the screen shown alone when the last frame ended
    void releaseLeftScreen();
    SDL_Event heldEvent_{}; // the event that ended a wait, handled first by the next frame
    bool eventHeld_{false};
    void pumpEvents();
    bool takeHeldEvent(SDL_Event& e);
    void runFrameListeners();
    void syncTextInput();
};

} // namespace eng
