// talvix_bench: the real game, real rendering, a visible window (config.cfg's
// size, or --window's) with the game's own hints, flown through the whole
// level at full speed. Records every frame (total, update, draw submission,
// swap), the start-up time to the first presented frame, and then, in the
// same run, the floor: the same passes' clears and state changes with nothing
// drawn, and the swap; and the flat frame: views of the flight drawn again
// with the same passes, draws, targets and samples but every fragment one
// constant colour, which is what the geometry costs to raster whatever the
// look.
//
//   talvix_bench --help    lists the options
//
// --hud-every-other draws the heads-up display over every other running
// frame and reports what it adds to a frame's processor time, each frame with
// it set against its two neighbours without it.
//
// --fixed-step and --samples are for comparing pictures and costs, and
// --pass-times waits for every pass to finish to time it on its own, which
// takes away the overlap of the game's work with the rasteriser's: the
// figures of record come from runs without them.
//
// Run it from the folder that holds the game's data (build/run).
//
// A frame's total is the time from its start to the next frame's start, less
// the time the pilot took to choose its keys (a player's keys cost the game
// nothing); the processor time per frame leaves the pilot's out too. The
// duck sequence is typed once, when the ship passes --duck-at. --key presses
// the named keys (F2 .. F12, 0 .. 9) through the game's key handler once,
// when the ship passes z; a key+N snapshot is taken N frames after that.
//
// Two builds fly the same frames when they are told the same fixed step and
// sent the same keys at the same frames: --record-keys writes every key the
// run sent by frame (the pilot's among them), --replay-keys sends a
// recording's keys instead of flying with a pilot (see scripts/bench-compare.sh).

#include "FrameLog.h"
#include "Pilot.h"

#include "app/Game.h"
#include "config/GameSettings.h"
#include "config/RenderScale.h"
#include "config/WindowSize.h"
#include "platform/Platform.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "scene/Ship.h"
#include "tools/autopilot/KeyLog.h"
#include "world/MeteorField.h"
#include "world/World.h"

#include <FreeImage.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point mainEntry = Clock::now();

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A processor-time clock's reading, in milliseconds, to the nanosecond the
// scheduler counts: fine enough to charge a single pass.
double cpuClockMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The processor time every thread of the process has used so far, user and
// system: the rasteriser's threads included.
double processCpuMs() { return cpuClockMs(CLOCK_PROCESS_CPUTIME_ID); }
// The processor time the calling thread has used so far.
double threadCpuMs() { return cpuClockMs(CLOCK_THREAD_CPUTIME_ID); }

// Milliseconds since the kernel started this process (10 ms resolution), or -1.
double msSinceProcessStart()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Fields after the command name start at 3 (state); starttime is field 22.
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    const double ticks = std::strtod(field.c_str(), nullptr);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowS = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return (nowS - ticks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// Where a snapshot is taken: when the ship first reaches z, on the first
// start screen, on the won or lost screen that ends the flight, or the given
// number of frames after the --key keys were pressed.
struct Snapshot {
    enum class At { ShipZ, Start, End, AfterKeys } at;
    float z;  // or the frames after the keys
    std::string file;
    bool taken = false;
};

struct Options {
    bool cullingOff = false;
    bool straightOn = false;  // no autopilot: full speed straight ahead
    std::string csv;
    int floorFrames = 300;  // and as many flat frames
    double maxSeconds = 300;
    double fixedStep = 0;  // > 0: the game is told this step instead of the measured one
    int maxFrames = 0;     // > 0: stop the flight after this many frames
    int samples = 16;      // the picture's multisampling asked of GL; the game asks for 16
    bool passTimes = false;
    bool duck = true;
    float duckAtZ = -1500;  // where the duck sequence is typed: late, so most of the flight is meteors
    std::vector<Snapshot> snapshots;
    std::vector<Key> keys;  // pressed once, in order, when the ship passes keysAtZ
    float keysAtZ = 0;
    PixelSize window;               // empty: config.cfg's size
    std::string recordKeys;         // where the flight's keys are written, by frame
    std::string replayKeys;         // a recording whose keys are sent instead of the pilot's
    std::optional<KeyLog> replay;   // read from replayKeys
    RenderScaleChoice renderScale;  // steered unless pinned, as in the game
    int qualityStep = -1;           // >= 0: every frame at this step of the quality table
    double fpsTarget = 60;          // the steered flight's target for its median
    bool hud = false;               // the heads-up display over the running game, as talvix --hud
    bool hudEveryOther = false;     // the display over every other running frame only, to weigh its cost
    bool help = false;
};

// A function key by name, F2 .. F12, or a digit key; Other for anything else.
Key namedKey(const std::string& name)
{
    const Key key = keyNamed(name);
    const bool function = key >= functionKey(2) && key <= functionKey(12);
    const bool digit = key >= digitKey(0) && key <= digitKey(9);
    return function || digit ? key : Key::Other;
}

// "Z:KEY,KEY...", e.g. "-100:F5,F5" or "-100:F10,1,1".
bool parseKeys(const std::string& v, Options& o)
{
    const auto colon = v.find(':');
    if (colon == std::string::npos) return false;
    o.keysAtZ = std::strtof(v.substr(0, colon).c_str(), nullptr);
    std::istringstream names(v.substr(colon + 1));
    std::string name;
    while (std::getline(names, name, ',')) {
        const Key key = namedKey(name);
        if (key == Key::Other) return false;
        o.keys.push_back(key);
    }
    return !o.keys.empty();
}

// "WxH" in decimal digits, e.g. "1920x1080", a size the game's window can have.
bool parseWindow(const std::string& v, PixelSize& size)
{
    const auto x = v.find('x');
    if (x == std::string::npos) return false;
    const auto number = [](const std::string& text, int& value) {
        const char* end = text.data() + text.size();
        if (text.empty() || text[0] < '0' || text[0] > '9') return false;
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && stop == end;
    };
    GameSettings asked;
    if (!number(v.substr(0, x), asked.width) || !number(v.substr(x + 1), asked.height)) return false;
    if (!windowSizeProblem(asked).empty()) return false;
    size = asked.windowSize();
    return true;
}

// "Z|start|end|key+N:FILE".
bool parseSnapshot(const std::string& v, Options& o)
{
    const auto colon = v.find(':');
    if (colon == std::string::npos) return false;
    const std::string where = v.substr(0, colon);
    const bool afterKeys = where.rfind("key+", 0) == 0;
    const Snapshot::At at = where == "start" ? Snapshot::At::Start
                            : where == "end" ? Snapshot::At::End
                            : afterKeys      ? Snapshot::At::AfterKeys
                                             : Snapshot::At::ShipZ;
    const float value = std::strtof(where.c_str() + (afterKeys ? 4 : 0), nullptr);
    o.snapshots.push_back({at, value, v.substr(colon + 1)});
    return true;
}

// One command-line option: its name, the value it takes (none for a
// switch), what it does, and how it sets the options (false: the value is
// refused). A new option is one more line of the table.
struct BenchOption {
    using Setter = std::function<bool(Options&, const std::string& value)>;
    const char* name;
    const char* value;  // shown in the usage; nullptr for a switch
    const char* help;
    Setter set;
};

// Setters for the table: a switch, and a value taken as a number or as text.
BenchOption::Setter setTo(bool Options::*field, bool value)
{
    return [field, value](Options& o, const std::string&) {
        o.*field = value;
        return true;
    };
}
template <class T>
BenchOption::Setter number(T Options::*field)
{
    return [field](Options& o, const std::string& v) {
        o.*field = static_cast<T>(std::atof(v.c_str()));
        return true;
    };
}
BenchOption::Setter text(std::string Options::*field)
{
    return [field](Options& o, const std::string& v) {
        o.*field = v;
        return true;
    };
}

const std::vector<BenchOption>& benchOptions()
{
    using V = const std::string&;
    static const std::vector<BenchOption> options = {
        {"--culling-off", nullptr, "meteor culling off (F8 at the start)", setTo(&Options::cullingOff, true)},
        {"--straight-on", nullptr, "no autopilot: full speed straight ahead, no dodging",
         setTo(&Options::straightOn, true)},
        {"--window", "WxH", "a window of W x H pixels (4..16384 a side) instead of config.cfg's",
         [](Options& o, V v) { return parseWindow(v, o.window); }},
        {"--duck-at", "Z", "type the duck sequence when the ship passes z (default -1500)", number(&Options::duckAtZ)},
        {"--no-duck", nullptr, "never type the duck sequence", setTo(&Options::duck, false)},
        {"--csv", "FILE", "every frame's figures as CSV", text(&Options::csv)},
        {"--floor-frames", "N", "floor frames and as many flat frames (default 300)", number(&Options::floorFrames)},
        {"--max-seconds", "S", "stop the flight after S seconds (default 300)", number(&Options::maxSeconds)},
        {"--max-frames", "N", "stop the flight after N frames", number(&Options::maxFrames)},
        {"--fixed-step", "S", "tell the game S seconds a frame instead of the measured time",
         number(&Options::fixedStep)},
        {"--samples", "N", "the picture's multisampling asked of GL (default 16, the game's)",
         number(&Options::samples)},
        {"--render-scale", "auto|S", "the scene's resolution steered (default) or pinned to S of the window's",
         [](Options& o, V v) {
             const std::optional<RenderScaleChoice> choice = parseRenderScale(v);
             if (choice) o.renderScale = *choice;
             return choice.has_value();
         }},
        {"--quality-step", "N", "every frame at step N of the quality table, in the steered game's window",
         number(&Options::qualityStep)},
        {"--fps-target", "N", "the steered flight's target for its median frame rate (default 60)",
         number(&Options::fpsTarget)},
        {"--hud", nullptr, "the heads-up display over the running game, as talvix --hud", setTo(&Options::hud, true)},
        {"--hud-every-other", nullptr, "the heads-up display over every other running frame only, and its cost",
         [](Options& o, const std::string&) {
             o.hud = true;
             o.hudEveryOther = true;
             return true;
         }},
        {"--pass-times", nullptr, "wait for every pass and time it on its own", setTo(&Options::passTimes, true)},
        {"--key", "Z:KEY[,KEY...]", "press F2..F12 or 0..9 once, when the ship passes z",
         [](Options& o, V v) { return parseKeys(v, o); }},
        {"--snapshot", "Z|start|end|key+N:FILE", "the picture as a PNG there (repeatable)",
         [](Options& o, V v) { return parseSnapshot(v, o); }},
        {"--record-keys", "FILE", "write every key the flight sent, by frame (needs --fixed-step)",
         text(&Options::recordKeys)},
        {"--replay-keys", "FILE", "send a recording's keys at their frames instead of flying a pilot",
         text(&Options::replayKeys)},
        {"--help", nullptr, "this list", setTo(&Options::help, true)},
    };
    return options;
}

void printUsage(std::FILE* to)
{
    std::fprintf(to, "usage: talvix_bench [OPTION]...   (run in the game's data folder, build/run)\n");
    for (const BenchOption& option : benchOptions()) {
        const std::string name = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        std::fprintf(to, "  %-34s %s\n", name.c_str(), option.help);
    }
}

// Reads the options; false, after a line on standard error, for one it does not know or refuses.
bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto option = std::find_if(benchOptions().begin(), benchOptions().end(),
                                         [&a](const BenchOption& s) { return a == s.name; });
        if (option == benchOptions().end()) {
            std::fprintf(stderr, "talvix_bench: unknown option %s\n", a.c_str());
            return false;
        }
        if (option->value && i + 1 >= argc) {
            std::fprintf(stderr, "talvix_bench: %s needs %s\n", option->name, option->value);
            return false;
        }
        const std::string value = option->value ? argv[++i] : "";
        if (!option->set(o, value)) {
            std::fprintf(stderr, "talvix_bench: %s %s: not %s\n", option->name, value.c_str(),
                         option->value ? option->value : "a value");
            return false;
        }
    }
    return true;
}

// What the options ask of each other, and the recording to replay; false after a line on standard error.
bool check(Options& o)
{
    const auto refuse = [](const char* why) {
        std::fprintf(stderr, "talvix_bench: %s\n", why);
        return false;
    };
    if (!o.recordKeys.empty() && !(o.fixedStep > 0))
        return refuse("--record-keys needs --fixed-step: the same keys at other steps are another flight");
    if (o.replayKeys.empty()) return true;
    if (!o.recordKeys.empty()) return refuse("--replay-keys and --record-keys: one or the other");
    if (o.straightOn || o.cullingOff || !o.keys.empty())
        return refuse("--replay-keys sends the recording's keys only: no --straight-on, --culling-off or --key");
    std::ifstream in(o.replayKeys, std::ios::binary);
    if (!in) return refuse(("cannot read " + o.replayKeys).c_str());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    o.replay = KeyLog::parse(text, error);
    if (!o.replay) return refuse((o.replayKeys + ": " + error).c_str());
    if (o.fixedStep > 0 && o.fixedStep != o.replay->step())
        return refuse("--fixed-step differs from the recording's step: the same keys would fly another flight");
    o.fixedStep = o.replay->step();
    return true;
}

// The back buffer as the frame left it, as a PNG.
bool writeBackBuffer(const std::string& file, int width, int height)
{
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
    if (!dib) return false;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, FreeImage_GetBits(dib));
    const bool ok = FreeImage_Save(FIF_PNG, dib, file.c_str()) != 0;
    FreeImage_Unload(dib);
    return ok;
}

// Takes every snapshot of the given kind not yet taken, once the frame is drawn.
template <class DrawFrame>
void takeSnapshots(std::vector<Snapshot>& snapshots, Snapshot::At at, DrawFrame drawFrame, PixelSize size)
{
    bool drawn = false;
    for (Snapshot& s : snapshots) {
        if (s.taken || s.at != at) continue;
        if (!drawn) drawFrame();
        drawn = true;
        s.taken = true;
        if (!writeBackBuffer(s.file, size.width, size.height))
            std::fprintf(stderr, "cannot write %s\n", s.file.c_str());
    }
}

// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

void printSummary(const char* what, const Summary& s)
{
    std::printf("  %-22s median %7.3f  p95 %7.3f  p99 %7.3f  max %7.3f  mean %7.3f ms  (%zu frames)\n", what, s.median,
                s.p95, s.p99, s.max, s.mean, s.count);
}

const char* verdict(bool ok) { return ok ? "met" : "MISSED"; }

// With --pass-times: waits for each pass as the game finishes issuing it and
// books the time since the previous one on the frame being recorded.
class PassClock {
public:
    void startFrame(FrameRecord& r)
    {
        glFinish();
        record_ = &r;
        next_ = 0;
        last_ = Clock::now();
        lastCpu_ = processCpuMs();
    }
    void passDone(const char* pass)
    {
        glFinish();
        const auto now = Clock::now();
        const double cpu = processCpuMs();
        if (record_ && next_ < passNames.size()) {
            if (std::strcmp(pass, passNames[next_]) != 0) {
                std::fprintf(stderr, "talvix_bench: pass \"%s\" where \"%s\" was expected\n", pass, passNames[next_]);
                std::exit(1);
            }
            record_->passCpuMs[next_] = cpu - lastCpu_;
            record_->passMs[next_++] = std::chrono::duration<double, std::milli>(now - last_).count();
        }
        last_ = now;
        lastCpu_ = cpu;
    }

private:
    FrameRecord* record_ = nullptr;
    std::size_t next_ = 0;
    Clock::time_point last_;
    double lastCpu_ = 0;
};

void printPassTimes(const FrameLog& log, const char* phase, std::size_t skip)
{
    std::printf("  %s frames pass by pass, each waited for:\n", phase);
    for (std::size_t i = 0; i < passNames.size(); ++i)
        printSummary(passNames[i], summarise(log.passValues(phase, i, skip)));
    std::printf("  %s frames pass by pass, processor time (all threads):\n", phase);
    for (std::size_t i = 0; i < passNames.size(); ++i)
        printSummary(passNames[i], summarise(log.passValues(phase, i, skip, &FrameRecord::passCpuMs)));
}

// With --hud-every-other: what the heads-up display adds to a frame's
// processor time. Each frame with it is set against the mean of its two
// neighbours without it, so the flight's drift and the machine's slow swings
// fall out of the difference.
// Returns the median of what it adds; -1 when no frame could be weighed.
double printHudCost(const FrameLog& log)
{
    std::vector<const FrameRecord*> running;
    for (const FrameRecord& r : log.records())
        if (r.phase == "running") running.push_back(&r);
    std::vector<double> with, without, added;
    for (std::size_t i = 1; i + 1 < running.size(); ++i) {
        const FrameRecord& r = *running[i];
        (r.hudShown ? with : without).push_back(r.cpuMs);
        if (r.hudShown && !running[i - 1]->hudShown && !running[i + 1]->hudShown)
            added.push_back(r.cpuMs - 0.5 * (running[i - 1]->cpuMs + running[i + 1]->cpuMs));
    }
    double mean = 0, spread = 0;
    for (double d : added) mean += d;
    mean /= static_cast<double>(std::max<std::size_t>(added.size(), 1));
    for (double d : added) spread += (d - mean) * (d - mean);
    const double error =
        added.size() > 1 ? std::sqrt(spread / static_cast<double>(added.size() - 1) / static_cast<double>(added.size()))
                         : 0;
    std::printf(
        "  heads-up display, every other frame: processor time per frame median %.3f ms with it, %.3f ms "
        "without\n",
        summarise(with).median, summarise(without).median);
    std::printf(
        "  heads-up display's cost  median %.3f  mean %.3f +- %.3f ms processor time a frame (%zu frames "
        "against their neighbours)\n",
        summarise(added).median, mean, error, added.size());
    return added.empty() ? -1 : summarise(added).median;
}

// A running frame's view kept for the flat frames, with its own copy of the
// meteors' matrices (the view points at the game's, which the next step
// changes).
struct KeptView {
    FrameView view;
    std::vector<Mat4> matrices;

    explicit KeptView(const FrameView& v) :
        view(v),
        matrices(v.instanced.matrices, v.instanced.matrices + (v.instanced.matrices ? v.instanced.count : 0))
    {
        view.instanced.matrices = matrices.empty() ? nullptr : matrices.data();
    }
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;
};

// Every how many running frames a view is kept for the flat frames: they
// then follow the flight's geometry from its start to its end.
constexpr int keepViewEvery = 40;

// What a run measured besides its frames.
struct Run {
    FrameLog log;
    std::vector<std::unique_ptr<KeptView>> views;  // for the flat frames
    std::string outcome = "time limit";
    std::string keys;               // who pressed the keys: the autopilot, straight on, a recording
    bool duckTyped = false;         // the duck sequence was typed during the flight
    PixelSize drawn;                // the window's framebuffer as the window system gave it
    int samples = 0;                // of the picture, as GL gives them
    double windowReadyMs = 0;       // since main: window, context and GL entry points
    double gameBuildMs = 0;         // the game's objects
    double startupMs = 0;           // to the first presented frame, since the process started
    double startupSinceMainMs = 0;  // the same, since main
    // Processor time of the running frames after the first, all threads:
    // the work a frame costs, which a busy machine delays but does not add to.
    double flightCpuMs = 0;
    double flightPilotCpuMs = 0;  // the pilot's share of it, left out of the frame's
    int flightCpuFrames = 0;
    double finalScale = 1;  // the render scale the flight ended at, which the floor and flat frames keep
};

// The flight: the game's own frame loop, the player's keys pressed by the
// pilot or sent from a recording, every frame recorded, and the snapshots
// taken on the way. Every key goes through send(), which may record it.
class Flight {
public:
    Flight(Platform& platform, Game& game, Options& opt, PassClock& passClock, Run& run) :
        platform_(platform),
        game_(game),
        opt_(opt),
        passClock_(passClock),
        run_(run),
        pilot_(game, opt.straightOn, [this](Key key, KeyAction action) { send(key, action); })
    {
        if (opt_.replay) replay_.emplace(*opt_.replay);
        if (!opt_.recordKeys.empty()) record_.emplace(opt_.fixedStep);
        run_.keys = replay_           ? "keys replayed from " + opt_.replayKeys
                    : pilot_.dodges() ? std::string("autopilot")
                                      : std::string("straight on, no dodging");
    }

    void fly()
    {
        FrameHooks hooks;
        hooks.beginFrame = [this](double now, double measured) { return begin(now, measured); };
        hooks.beforeSwap = [this] { drawn(); };
        hooks.afterSwap = [this] { presented(); };
        hooks.afterPoll = [this] { polled(); };
        hooks.afterFrame = [this] { ended(); };
        runFrames(platform_, game_, hooks);
        auto& frames = run_.log.frames();
        if (!frames.empty() && frames.back().totalMs == 0)
            frames.back().totalMs = (platform_.time() - frames.back().startS) * 1000.0;
    }

    // The keys the flight sent, by frame, when asked to record them.
    const std::optional<KeyLog>& recorded() const { return record_; }

private:
    // Books the previous frame's total, stops when the flight is over, and
    // otherwise starts this frame's record. Returns the step the game is told.
    std::optional<double> begin(double now, double measured)
    {
        auto& frames = run_.log.frames();
        const double cpuNow = processCpuMs();
        if (!frames.empty()) {
            frames.back().totalMs = measured * 1000.0 - frames.back().pilotMs;
            frames.back().cpuMs = cpuNow - frameCpuStart_ - frames.back().pilotCpuMs;
        }
        frameCpuStart_ = cpuNow;
        state_ = game_.state();
        if (state_ == GameState::Won || state_ == GameState::Lost) {
            run_.outcome = state_ == GameState::Won ? "won" : "lost";
            takeSnapshots(
                opt_.snapshots, Snapshot::At::End, [this] { game_.frame(0); }, run_.drawn);
            return std::nullopt;
        }
        if (started_ && now > opt_.maxSeconds) return std::nullopt;
        if (opt_.maxFrames > 0 && frameCount_ >= opt_.maxFrames) {
            run_.outcome = "stopped after " + std::to_string(frameCount_) + " frames";
            return std::nullopt;
        }

        r_ = FrameRecord{};
        r_.phase = state_ == GameState::Running ? "running" : "start";
        r_.startS = now;
        step_ = opt_.fixedStep > 0 ? opt_.fixedStep : measured;
        if (opt_.passTimes) passClock_.startFrame(r_);
        return step_;
    }

    // The frame is drawn: its timings and the snapshots of this frame.
    void drawn()
    {
        r_.updateMs = game_.lastTimings().update * 1000.0;
        // The clears' figures included the update (one thread, busy: its wall time is its processor time).
        r_.passMs[0] = std::max(0.0, r_.passMs[0] - r_.updateMs);
        r_.passCpuMs[0] = std::max(0.0, r_.passCpuMs[0] - r_.updateMs);
        r_.drawMs = game_.lastTimings().draw * 1000.0;

        if (state_ == GameState::StartScreen)
            takeSnapshots(
                opt_.snapshots, Snapshot::At::Start, [] {}, run_.drawn);
        if (keysPressed_) ++framesSinceKeys_;
        for (Snapshot& s : opt_.snapshots) {
            const bool due = s.at == Snapshot::At::ShipZ ? game_.world().shipPosition().z <= s.z
                             : s.at == Snapshot::At::AfterKeys
                                 ? keysPressed_ && static_cast<float>(framesSinceKeys_) >= s.z
                                 : false;
            if (!s.taken && due && state_ == GameState::Running) {
                s.taken = true;
                if (!writeBackBuffer(s.file, run_.drawn.width, run_.drawn.height))
                    std::fprintf(stderr, "cannot write %s\n", s.file.c_str());
            }
        }
        swapStart_ = Clock::now();
    }

    void presented()
    {
        r_.swapMs = msSince(swapStart_);
        if (frameCount_ == 0) {
            run_.startupMs = msSinceProcessStart();
            run_.startupSinceMainMs = msSince(mainEntry);
        }
        pollStart_ = Clock::now();
    }

    // A key event for the game, kept in the recording by this frame's number.
    void send(Key key, KeyAction action)
    {
        if (record_) record_->add(frameCount_, key, action);
        game_.onKey(key, action);
    }

    void tap(Key key)
    {
        send(key, KeyAction::Press);
        send(key, KeyAction::Release);
    }

    // The player's keys: a recording's at their frames; or Space on the
    // first start screen (and F8 for the run without culling), then the
    // pilot's, and the duck sequence once.
    void polled()
    {
        r_.pollMs = msSince(pollStart_);
        const auto pilotStart = Clock::now();
        const double pilotCpuStart = threadCpuMs();
        if (replay_) {
            replay_->send(frameCount_, [this](Key key, KeyAction action) { send(key, action); });
        } else if (!started_) {
            tap(Key::Space);
            if (opt_.cullingOff) tap(Key::F8);
        } else if (state_ == GameState::Running) {
            if (opt_.duck && !duckSent_ && game_.world().shipPosition().z <= opt_.duckAtZ) {
                pilot_.typeDuckSequence();
                duckSent_ = true;
            }
            pilot_.drive(opt_.fixedStep > 0 ? opt_.fixedStep : step_);
            if (!keysPressed_ && !opt_.keys.empty() && game_.world().shipPosition().z <= opt_.keysAtZ) {
                for (Key key : opt_.keys) tap(key);
                keysPressed_ = true;
            }
        }
        started_ = true;
        if (state_ == GameState::Running) {
            r_.pilotMs = msSince(pilotStart);
            r_.pilotCpuMs = threadCpuMs() - pilotCpuStart;
        }
        // The duck swap is the game's from here: the views kept from now on would not be the meteors'.
        if (!run_.duckTyped && game_.gameplay().progress().duckSwapPending) {
            run_.duckTyped = true;
            r_.duckTyped = true;
        }
        endStart_ = Clock::now();
    }

    void ended()
    {
        r_.pollMs += msSince(endStart_);
        r_.meteorsDrawn = game_.frameStats().meteorsDrawnCount;
        const Vec3 ship = game_.world().shipPosition();
        r_.shipX = ship.x;
        r_.shipY = ship.y;
        r_.shipZ = ship.z;
        r_.lives = game_.world().ship().flight.lives;
        r_.forwardSpeed = game_.world().ship().flight.forwardSpeed;
        r_.renderScale = game_.renderer().quality().scale;
        r_.hudShown = game_.frameView().kind == FrameView::Kind::Running && game_.frameView().hud.shown;
        // Shown and hidden by turns, so that each frame without it has a
        // neighbour with it a frame away, at the same place in the flight.
        if (opt_.hudEveryOther) game_.showHud(!r_.hudShown);
        // Kept only while the views' meshes live: the duck swap replaces the field's.
        if (state_ == GameState::Running) {
            if (runningCount_ == 0) cpuAtFirstRunning_ = processCpuMs();
            run_.flightCpuMs = processCpuMs() - cpuAtFirstRunning_;
            if (runningCount_ > 0) run_.flightPilotCpuMs += r_.pilotCpuMs;
            run_.flightCpuFrames = runningCount_;
        }
        if (state_ == GameState::Running && runningCount_++ % keepViewEvery == 0 && opt_.floorFrames > 0 &&
            !run_.duckTyped && game_.frameView().kind == FrameView::Kind::Running)
            run_.views.push_back(std::make_unique<KeptView>(game_.frameView()));
        run_.log.add(r_);
        ++frameCount_;
    }

    Platform& platform_;
    Game& game_;
    Options& opt_;
    PassClock& passClock_;
    Run& run_;
    Pilot pilot_;
    std::optional<KeyReplay> replay_;  // with --replay-keys: sends the recording's keys
    std::optional<KeyLog> record_;     // with --record-keys: every key sent, by frame

    FrameRecord r_;                             // the frame being recorded
    GameState state_ = GameState::StartScreen;  // what the frame shows
    double step_ = 0;                           // what the game was told, seconds
    bool started_ = false;                      // the first frame's keys were sent
    bool duckSent_ = false;                     // the pilot typed the duck sequence
    bool keysPressed_ = false;                  // the --key keys
    int framesSinceKeys_ = 0;                   // frames drawn since they were pressed
    int frameCount_ = 0;
    int runningCount_ = 0;
    double cpuAtFirstRunning_ = 0;  // processCpuMs() at the end of the first running frame
    double frameCpuStart_ = 0;      // processCpuMs() as this frame started
    Clock::time_point swapStart_, pollStart_, endStart_;
};

// `count` frames of one phase, each drawn by draw(i), swapped and polled, and
// booked with their parts: the floor's and the flat frames' shared loop.
template <class Draw>
void measureFrames(Platform& platform, const Options& opt, PassClock& passClock, FrameLog& log, const char* phase,
                   int count, Draw draw)
{
    for (int i = 0; i < count; ++i) {
        FrameRecord r;
        r.phase = phase;
        const auto start = Clock::now();
        r.startS = platform.time();
        if (opt.passTimes) passClock.startFrame(r);
        draw(i);
        r.drawMs = msSince(start);
        const auto swapStart = Clock::now();
        platform.swapBuffers();
        r.swapMs = msSince(swapStart);
        const auto pollStart = Clock::now();
        platform.pollEvents();
        r.pollMs = msSince(pollStart);
        r.totalMs = msSince(start);
        log.add(r);
    }
}

// The floor, in the same window and context, right after the flight: the
// passes' clears and state changes with nothing drawn, and the swap.
void measureFloor(Platform& platform, Game& game, const Options& opt, PassClock& passClock, FrameLog& log)
{
    measureFrames(platform, opt, passClock, log, "floor", opt.floorFrames, [&game](int) { game.drawFloorFrame(); });
}

// The flat frames, in the same window and context after the floor: the kept
// views of the flight in turn, each drawn with every fragment one colour.
// The first draw builds the flat programs and is not counted.
void measureFlat(Platform& platform, Game& game, const Options& opt, PassClock& passClock, const Run& run,
                 FrameLog& log)
{
    if (run.views.empty() || opt.floorFrames <= 0) return;
    game.drawFlatFrame(run.views.front()->view);
    platform.swapBuffers();
    platform.pollEvents();
    measureFrames(platform, opt, passClock, log, "flat", opt.floorFrames, [&game, &run](int i) {
        game.drawFlatFrame(run.views[static_cast<std::size_t>(i) % run.views.size()]->view);
    });
}

// The figures. The first running frame builds the shader variants of the
// passes and is reported on its own; the rest are the flight.
void printFigures(const Options& opt, const GameSettings& settings, const Run& run)
{
    const FrameLog& log = run.log;
    const auto running = log.values("running", &FrameRecord::totalMs, 1);
    const auto firstRunning = log.values("running", &FrameRecord::totalMs);
    const Summary flight = summarise(running);
    const Summary floor = summarise(log.values("floor", &FrameRecord::totalMs));
    const Summary update = summarise(log.values("running", &FrameRecord::updateMs, 1));
    const Summary draw = summarise(log.values("running", &FrameRecord::drawMs, 1));
    const Summary swap = summarise(log.values("running", &FrameRecord::swapMs, 1));
    const Summary poll = summarise(log.values("running", &FrameRecord::pollMs, 1));
    const Summary floorDraw = summarise(log.values("floor", &FrameRecord::drawMs));
    const Summary floorSwap = summarise(log.values("floor", &FrameRecord::swapMs));
    const Summary flat = summarise(log.values("flat", &FrameRecord::totalMs));
    const Summary flatDraw = summarise(log.values("flat", &FrameRecord::drawMs));
    const Summary flatSwap = summarise(log.values("flat", &FrameRecord::swapMs));
    double flightSeconds = 0;
    for (double ms : running) flightSeconds += ms / 1000.0;

    const bool drawnAsAsked = run.drawn == settings.windowSize();
    std::printf("\n== talvix_bench: %dx%d%s, %d samples, culling %s, %s, %s, %s%s ==\n", run.drawn.width,
                run.drawn.height, drawnAsAsked ? "" : format(" (asked %dx%d)", settings.width, settings.height).c_str(),
                run.samples, opt.cullingOff ? "OFF" : "on", run.keys.c_str(), run.duckTyped ? "duck typed" : "no duck",
                run.outcome.c_str(), opt.fixedStep > 0 ? " (fixed step: timing figures are not the game's)" : "");
    if (!drawnAsAsked)
        std::printf(
            "  the window system gave a %dx%d window where %dx%d was asked: the figures are of the smaller one\n",
            run.drawn.width, run.drawn.height, settings.width, settings.height);
    std::printf(
        "  start-up to first presented frame: %.1f ms since process start, %.1f ms since main\n"
        "    (window and context %.1f ms, game objects %.1f ms, first frame %.1f ms)\n",
        run.startupMs, run.startupSinceMainMs, run.windowReadyMs, run.gameBuildMs,
        run.startupSinceMainMs - run.windowReadyMs - run.gameBuildMs);
    if (!firstRunning.empty()) std::printf("  first running frame: %.1f ms\n", firstRunning.front());
    printSummary("frame", flight);
    printSummary("  game update", update);
    printSummary("  draw submission", draw);
    printSummary("  buffer swap", swap);
    printSummary("  events + end", poll);
    printSummary("  (pilot, not counted)", summarise(log.values("running", &FrameRecord::pilotMs, 1)));
    printSummary("  (pilot, processor)", summarise(log.values("running", &FrameRecord::pilotCpuMs, 1)));
    printSummary("floor frame", floor);
    printSummary("  floor submission", floorDraw);
    printSummary("  floor swap", floorSwap);
    printSummary("flat frame", flat);
    printSummary("  flat submission", flatDraw);
    printSummary("  flat swap", flatSwap);
    const double hudCost = opt.hudEveryOther ? printHudCost(log) : 0;
    if (opt.passTimes) {
        printPassTimes(log, "running", 1);
        printPassTimes(log, "floor", 0);
        printPassTimes(log, "flat", 0);
    }
    const double fps = flightSeconds > 0 ? static_cast<double>(running.size()) / flightSeconds : 0;
    std::printf("  fps: %.1f over the flight (%.1f s), %.1f at the median frame\n", fps, flightSeconds,
                flight.median > 0 ? 1000.0 / flight.median : 0);
    const double frames = std::max(run.flightCpuFrames, 1);
    std::printf(
        "  processor time per frame  %.3f ms (all threads, user and system, less the pilot's %.3f ms; %d "
        "frames)\n",
        (run.flightCpuMs - run.flightPilotCpuMs) / frames, run.flightPilotCpuMs / frames, run.flightCpuFrames);
    const auto scales = log.values("running", &FrameRecord::renderScale, 1);
    int scaleChanges = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) scaleChanges += scales[i] != scales[i - 1] ? 1 : 0;
    const Summary scale = summarise(scales);
    const bool steered = opt.renderScale.automatic && opt.qualityStep < 0;
    std::printf("  render scale (%s): min %.3f  median %.3f  max %.3f, %d changes; floor and flat frames at %.3f\n",
                opt.qualityStep >= 0 ? "one step"
                : steered            ? "steered"
                                     : "pinned",
                scales.empty() ? 0 : *std::min_element(scales.begin(), scales.end()), scale.median, scale.max,
                scaleChanges, run.finalScale);
    std::printf("  median / floor: %.2f\n", floor.median > 0 ? flight.median / floor.median : 0);
    std::printf("  median / flat: %.2f\n", flat.median > 0 ? flight.median / flat.median : 0);

    // The targets, one line each: what is claimed, whether the flight met it, and what it measured.
    struct Target {
        const char* claim;
        bool met;
        std::string measured;
    };
    std::vector<Target> targets;
    // The frame rate is the steered game's target; a pinned scale shows what that scale costs.
    const std::string fpsClaim = format("median >= %g fps (steered)", opt.fpsTarget);
    if (steered)
        targets.push_back({fpsClaim.c_str(), flight.median <= 1000.0 / opt.fpsTarget,
                           format("%.1f fps", flight.median > 0 ? 1000.0 / flight.median : 0)});
    targets.push_back({"median <= 3 x floor", flight.median <= 3 * floor.median,
                       format("%.2f ms <= %.2f ms", flight.median, 3 * floor.median)});
    if (flat.count > 0)
        targets.push_back({"median <= 1.6 x flat", flight.median <= 1.6 * flat.median,
                           format("%.2f ms <= %.2f ms", flight.median, 1.6 * flat.median)});
    targets.push_back({"p99 <= 1.5 x median", flight.p99 <= 1.5 * flight.median,
                       format("%.2f ms <= %.2f ms", flight.p99, 1.5 * flight.median)});
    targets.push_back({"no frame over 50 ms", flight.max <= 50, format("max %.2f ms", flight.max)});
    targets.push_back(
        {"start-up <= 500 ms", run.startupMs >= 0 && run.startupMs <= 500, format("%.1f ms", run.startupMs)});
    targets.push_back(
        {"update <= 0.1 ms", update.median <= 0.1, format("median %.4f ms, max %.4f ms", update.median, update.max)});
    if (opt.hudEveryOther)
        targets.push_back({"heads-up display <= 0.5 ms", hudCost >= 0 && hudCost <= 0.5,
                           hudCost >= 0 ? format("median %.3f ms processor time a frame", hudCost)
                                        : std::string("no frame with it between two without")});
    std::printf("targets:\n");
    for (const Target& t : targets) std::printf("  %-25s %s (%s)\n", t.claim, verdict(t.met), t.measured.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!parse(argc, argv, opt)) {
        printUsage(stderr);
        return 2;
    }
    if (opt.help) {
        printUsage(stdout);
        return 0;
    }
    if (!check(opt)) return 2;

    // The game's own window, but for the samples, and the size when asked.
    auto platform = Platform::start();
    if (!platform) return -1;
    GameSettings settings = readGameSettings("config.cfg");
    if (!opt.window.empty()) {
        settings.width = opt.window.width;
        settings.height = opt.window.height;
    }
    const std::string sizeProblem = windowSizeProblem(settings);
    if (!sizeProblem.empty()) {
        std::fprintf(stderr, "%s\n", sizeProblem.c_str());
        return -1;
    }
    settings.pictureSamples = opt.samples;
    const WindowRequest window = WindowRequest::forGame(settings, opt.renderScale);
    if (!platform->openWindow(window) || !platform->glewReady()) return -1;

    Run run;
    run.windowReadyMs = msSince(mainEntry);
    run.drawn = platform->framebufferSize();
    std::optional<KeyLog> recorded;
    {
        const auto buildStart = Clock::now();
        auto game = std::make_unique<Game>(settings, run.drawn, opt.renderScale, opt.hud);
        run.gameBuildMs = msSince(buildStart);
        run.samples = game->renderer().pictureSamples();
        if (opt.qualityStep >= 0) game->renderer().pinQuality(static_cast<std::size_t>(opt.qualityStep));
        PassClock passClock;
        if (opt.passTimes) game->setPassProbe([&passClock](const char* pass) { passClock.passDone(pass); });

        Flight flight(*platform, *game, opt, passClock, run);
        flight.fly();
        recorded = flight.recorded();
        run.finalScale = game->renderer().quality().scale;
        measureFloor(*platform, *game, opt, passClock, run.log);
        measureFlat(*platform, *game, opt, passClock, run, run.log);
        run.views.clear();
    }  // every GL object is released here, while the context exists
    platform.reset();

    printFigures(opt, settings, run);
    if (!opt.csv.empty()) {
        if (!run.log.writeCsv(opt.csv)) {
            std::fprintf(stderr, "cannot write %s\n", opt.csv.c_str());
            return 1;
        }
        std::printf("frames written to %s\n", opt.csv.c_str());
    }
    if (recorded) {
        std::ofstream out(opt.recordKeys, std::ios::binary);
        out << recorded->text();
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", opt.recordKeys.c_str());
            return 1;
        }
        std::printf("keys written to %s (%zu events)\n", opt.recordKeys.c_str(), recorded->events().size());
    }
    return 0;
}
