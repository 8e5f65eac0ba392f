/*
 * Runs the soak: the constructor takes over the console sink, drains GL errors already raised and
 * records the census and resident size before any game. playAll calls playGame until the seconds
 * are used; each game draws a Style and a KeyStorm seed from rng_, builds a fresh Game and runs it
 * under runFrames with hooks that time frames, feed keys, check errors, sample mid-game and choose
 * the ending. Afterwards the Game is destroyed and its objects, errors and memory are checked and
 * kept in between_; report prints it all and turns failed checks into lines.
 */
#include "SoakRun.h"

#include "GlDriver.h"
#include "KeyStorm.h"
#include "ProcessMemory.h"

#include "app/Game.h"
#include "config/GameSettings.h"
#include "core/Console.h"
#include "platform/Platform.h"
#include "render/Gl.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char* stateName(GameState s)
{
    switch (s) {
    case GameState::StartScreen: return "start";
    case GameState::Lost: return "lost";
    case GameState::Won: return "won";
    case GameState::Running: return "running";
    }
    return "?";
}

// Lines the game prints only when its data or GL set-up is broken; the run
// folder is complete, so none of them may appear.
bool isLoadError(const std::string& line)
{
    static const char* const marks[] = {"couldn't be loaded",       "fif unknown", "no dib", "data is NULL",
                                        "unsupported pixel layout", "FB error",    "Failed", "fail to open",
                                        "Config konnte nicht"};
    for (const char* m : marks)
        if (line.find(m) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string SoakRun::Clock::describe() const
{
    if (mode == Measured) return "measured";
    char text[40];
    // A fixed step of 0.25 reads "fixed 0.2500", the jittered clock with step 0.2 reads "jitter
    // <0.20".
    std::snprintf(text, sizeof text, mode == Fixed ? "fixed %.4f" : "jitter <%.2f", step);
    return text;
}

// A cap of 0 becomes a tenth of the soak held to 3..40 s: 60 s gives 6, 20 s gives 3, 600 s gives
// 40.
SoakRun::SoakRun(const SoakOptions& options, Platform& platform) :
    options_(options),
    platform_(platform),
    gameCap_(options.gameCap > 0 ? options.gameCap : std::clamp(options.seconds / 10, 3.0, 40.0)),
    start_(std::chrono::steady_clock::now()),
    rng_(options.seed)
{
    // Frame-rate lines differ every time, so they share one key; otherwise each would become a
    // distinct entry in the report's tally. Only the first ten load errors are kept.
    console::setSink([this](const std::string& text) {
        ++consoleTotal_;
        const bool frameRateReport = text.find(" FPS | ") != std::string::npos;
        ++consoleLines_[frameRateReport ? "<frame-rate report>" : text];
        if (isLoadError(text) && loadErrors_.size() < 10) loadErrors_.push_back(text);
    });
    while (glGetError() != GL_NO_ERROR) ++platformErrors_;
    // Taken after the platform's window is up, so its own objects are part of the count each
    // finished game must return to.
    baseline_ = census_.take();
    startRssMb_ = processMemory::residentMegabytes();
}

SoakRun::~SoakRun() { console::setSink(nullptr); }

double SoakRun::elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SoakRun::checkGl(const std::string& where)
{
    // glGetError hands back one recorded error per call, so it is read until clear; every error is
    // counted, only the first ten are described.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ++glErrorCount_;
        if (glErrors_.size() < 10) glErrors_.push_back(std::string(glDriver::errorName(e)) + " " + where);
    }
}

void SoakRun::playAll()
{
    std::printf("soak: %.0f s, seed %llu, game cap %.1f s; GL objects before the first game: %d (%s); RSS %.1f MB\n",
                options_.seconds, static_cast<unsigned long long>(options_.seed), gameCap_, baseline_.total(),
                baseline_.describe().c_str(), startRssMb_);
    std::fflush(stdout);
    while (elapsed() < options_.seconds) playGame();
}

SoakRun::Style SoakRun::chooseStyle()
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Style s;
    // One game in four is a sprint to the end with big fixed steps, so the
    // lost and won screens come up even when frames are slow.
    s.sprint = unit(rng_) < 0.25;
    // Outside sprints c picks the clock: below 0.4 measured, below 0.75 a fixed step, else
    // jittered, which makes 30 %, 26 % and 19 % of all games.
    const double c = unit(rng_);
    if (s.sprint) {
        // Steps of a second jump the ship 100 units at full speed, past most
        // meteors: those games tend to end won rather than lost.
        s.clock = {Clock::Fixed, c < 1.0 / 3 ? 0.25 : c < 2.0 / 3 ? 0.5 : 1.0};
    } else if (c < 0.4) {
        s.clock = {Clock::Measured, 0};
    } else if (c < 0.75) {
        const double steps[] = {1.0 / 144, 1.0 / 60, 1.0 / 30, 1.0 / 10, 0.25};
        s.clock = {Clock::Fixed, steps[std::uniform_int_distribution<int>(0, 4)(rng_)]};
    } else {
        s.clock = {Clock::Jittered, 0.2};
    }
    // A sprint's cap is never below the usual one and is raised to the smaller of 20 s and a third
    // of the soak: 60 s with a cap of 6 gives 20, 30 s with a cap of 3 gives 10.
    s.cap = s.sprint ? std::max(gameCap_, std::min(20.0, options_.seconds / 3)) : gameCap_;
    s.linger = 0.3 + 1.5 * unit(rng_);
    return s;
}

void SoakRun::sampleMidGame()
{
    const GlCensus::Counts live = census_.take();
    midGame_.push_back({elapsed(), processMemory::residentMegabytes(), processMemory::heapMegabytes(), live.total()});
    // The first mid-game census becomes the reference for every later one, whichever game they
    // fall in.
    if (!haveFirstMidGame_) {
        firstMidGame_ = live;
        haveFirstMidGame_ = true;
    } else if (live != firstMidGame_) {
        // Every game builds the same objects, and a duck swap replaces the
        // meteor buffers one for one.
        if (++objectFaultCount_ <= 5)
            objectFaults_.push_back("game " + std::to_string(games_) + " mid-game holds " + live.describe() +
                                    ", the first game held " + firstMidGame_.describe());
    }
}

void SoakRun::playGame()
{
    ++games_;
    const Style style = chooseStyle();
    const std::string tag = " of game " + std::to_string(games_);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    const double gameStart = elapsed();
    const GameSettings settings = readGameSettings("config.cfg");
    auto game = std::make_unique<Game>(settings, platform_.framebufferSize(), soakRenderScale);
    // Errors raised while the Game is constructed are attributed to building rather than to the
    // first frame.
    checkGl("while building game " + std::to_string(games_));

    bool escaped = false;
    // The storm's seed is the next draw from rng_. Outside sprints Escapes come at 1/(0.8 × cap)
    // per second, so with a 6 s cap about one per 4.8 s of play; sprints get none.
    KeyStorm storm(rng_(), style.sprint ? KeyStorm::Style::Sprint : KeyStorm::Style::Wild,
                   style.sprint ? 0.0 : 1.0 / (0.8 * gameCap_), [&](Key key, KeyAction action) {
                       if (escaped) return;  // the window closes: no further key reaches the game
                       game->onKey(key, action);
                       if (game->closeRequested()) escaped = true;
                   });

    double lastFrameStart = gameStart, frameStart = gameStart, wall = 0;
    double nextSample = gameStart + 1.0, finalSince = -1, slowest = 0;
    long frames = 0;
    std::string ending;  // why the game is over; empty while it goes on
    FrameHooks hooks;
    hooks.beginFrame = [&](double, double) -> std::optional<double> {
        if (!ending.empty()) return std::nullopt;
        frameStart = elapsed();
        wall = frameStart - lastFrameStart;
        lastFrameStart = frameStart;
        // The first frame's wall time includes building the game, so it is not counted as the
        // slowest.
        if (frames > 0) slowest = std::max(slowest, wall);
        double dt = wall;
        if (style.clock.mode == Clock::Fixed) dt = style.clock.step;
        // Under the jittered clock one frame in a hundred is a hitch of 0.5 to 2 s; the others
        // step a random 0 to 0.2 s.
        if (style.clock.mode == Clock::Jittered)
            dt = unit(rng_) < 0.01 ? 0.5 + 1.5 * unit(rng_) : style.clock.step * unit(rng_);
        // The first frame spans the whole start-up, as in the real program.
        if (frames == 0) dt = frameStart - gameStart;
        return dt;
    };
    // The storm gets real seconds, not the step given to the game, so its start-screen delay and
    // Escape rate follow the wall clock under every clock mode.
    hooks.afterPoll = [&] { storm.poll(game->state(), wall); };
    hooks.afterFrame = [&] {
        ++frames;
        checkGl("in frame " + std::to_string(frames) + tag + " (" + stateName(game->state()) + ")");

        // Sampling, linger and cap all use the frame's start time, the same moment its step was
        // measured from.
        const double now = frameStart;
        if (now >= nextSample) {
            sampleMidGame();
            nextSample = now + options_.sampleEvery;
        }

        // Escape is checked before the final screens, so an Escape while lingering is told apart
        // as its own ending.
        if (escaped) {
            ending = finalSince >= 0 ? "escape on a final screen" : "escape";
            return;
        }
        const GameState s = game->state();
        if (s == GameState::Lost || s == GameState::Won) {
            if (finalSince < 0) finalSince = now;
            // With a linger of 1.0 and Won first seen at a frame starting at 12.0 s, the game ends
            // on the first frame starting after 13.0 s.
            if (now - finalSince > style.linger) {
                ending = stateName(s);
                return;
            }
        }
        // The cap counts from before the Game was built, and the soak's end stops the game in
        // progress too.
        if (now - gameStart > style.cap || now > options_.seconds) ending = "cap";
    };
    runFrames(platform_, *game, hooks);
    if (ending.empty()) ending = "window closed";
    const GameState finalState = game->state();
    frames_ += frames;
    keyEvents_ += storm.events();
    duckSequences_ += storm.duckSequences();
    ++endings_[ending];

    game.reset();
    // glFinish lets the driver complete the deletions, so the census and the error check see the
    // state after destruction.
    glFinish();
    checkGl("while destroying game " + std::to_string(games_));

    const GlCensus::Counts after = census_.take();
    // Only the first five mismatches are described; every mismatch is counted.
    if (after != baseline_ && ++objectFaultCount_ <= 5)
        objectFaults_.push_back("after game " + std::to_string(games_) + ": " + after.describe());
    // Comes before the memory sample, so the driver has let go of what the last game's frames
    // used.
    glDriver::neutralDraw();
    checkGl("in the draw between games");
    processMemory::releaseFreeMemory();
    const double rss = processMemory::residentMegabytes(), heap = processMemory::heapMegabytes();
    between_.push_back({elapsed(), rss, heap, after.total()});

    std::printf(
        "game %3d: %5ld frames %5.1f s (slowest %4.0f ms), %-18s ended by %-6s in %-7s | RSS %6.1f MB"
        " heap %6.1f MB | GL objects %d\n",
        games_, frames, elapsed() - gameStart, slowest * 1000,
        ((style.sprint ? "sprint " : "") + style.clock.describe()).c_str(), ending.c_str(), stateName(finalState), rss,
        heap, after.total());
    std::fflush(stdout);
}

void SoakRun::judgeMemory(std::vector<std::string>& failures) const
{
    // Judged on the between-games samples from a reference point on: the
    // first sample after the first minute of a long run, the one after the
    // second game of a short run. A leak lifts the floor, a cache that fills
    // and empties does not: the lowest sample of the second half is compared
    // with the lowest of the first half.
    // Under AddressSanitizer the resident size says little (its shadow memory
    // and per-thread caches stay resident after any peak); there the heap in
    // use, as the sanitizer counts it, is judged instead.
    const bool heap = processMemory::sanitizerHeap();
    // A pointer to member picks the field once, so floorOf serves both figures.
    const double Sample::*judged = heap ? &Sample::heapMb : &Sample::rssMb;
    const char* name = heap ? "heap in use" : "resident memory";

    std::size_t ref = between_.size();
    // If no sample reaches 60 s, ref stays at the end and the check below reports too few games.
    if (options_.seconds >= 180) {
        for (std::size_t i = 0; i < between_.size(); ++i)
            if (between_[i].atSeconds >= 60) {
                ref = i;
                break;
            }
    } else {
        ref = 1;
    }
    // Each half needs at least one sample, so at least two from ref on.
    if (ref + 2 > between_.size()) {
        failures.push_back("too few games (" + std::to_string(games_) + ") to judge memory growth");
        return;
    }
    // With ten samples and ref 1, half is 5: the floors are the lowest of indices 1..4 and of
    // 5..9, printed as games 2-5 and 6-10.
    const std::size_t half = ref + (between_.size() - ref) / 2;
    auto floorOf = [&](std::size_t from, std::size_t to) {
        double low = between_[from].*judged;
        for (std::size_t i = from; i < to; ++i) low = std::min(low, between_[i].*judged);
        return low;
    };
    const double early = floorOf(ref, half), late = floorOf(half, between_.size());
    const double growth = 100.0 * (late - early) / early;
    std::printf("%s, lowest of games %zu-%zu: %.1f MB, lowest of games %zu-%zu: %.1f MB: %+.1f %%\n", name, ref + 1,
                half, early, half + 1, between_.size(), late, growth);
    // An early floor of 100 MB and a late one of 106 MB make +6 % and fail; a lower late floor
    // gives a negative growth.
    if (growth > 5.0) {
        char text[96];
        std::snprintf(text, sizeof text, "%s grew %.1f %% (more than 5 %%)", name, growth);
        failures.push_back(text);
    }
}

std::vector<std::string> SoakRun::report() const
{
    std::vector<std::string> failures;
    std::printf("\n--- report\n");
    std::printf("games %d, frames %ld, key events %ld, duck sequences %d, GL names scanned up to %u\n", games_, frames_,
                keyEvents_, duckSequences_, census_.highestName());
    std::printf("endings:");
    for (const auto& e : endings_) std::printf(" %s %d;", e.first.c_str(), e.second);

    std::printf("\nconsole lines %ld, distinct %zu; the most frequent:", consoleTotal_, consoleLines_.size());
    std::vector<std::pair<long, std::string>> byCount;
    for (const auto& l : consoleLines_) byCount.emplace_back(l.second, l.first);
    std::sort(byCount.rbegin(), byCount.rend());
    for (std::size_t i = 0; i < byCount.size() && i < 5; ++i)
        std::printf(" [%s] x%ld", byCount[i].second.c_str(), byCount[i].first);
    // These two lines are counted only when the game printed exactly that text; a line never seen
    // is shown as 0.
    for (const char* line : {"KONAMI!", "GAME END! Congratulations!"}) {
        const auto it = consoleLines_.find(line);
        std::printf("; [%s] x%ld", line, it == consoleLines_.end() ? 0L : it->second);
    }
    std::printf("\n");

    if (platformErrors_)
        std::printf("note: %d GL error(s) raised by the platform before the first game\n", platformErrors_);
    if (glErrorCount_) {
        failures.push_back(std::to_string(glErrorCount_) + " GL error(s), the first:");
        for (const auto& e : glErrors_) failures.push_back("  " + e);
    }
    for (const auto& l : loadErrors_) failures.push_back("the game printed \"" + l + "\"");

    int midLow = 0, midHigh = 0;
    for (std::size_t i = 0; i < midGame_.size(); ++i) {
        // The first sample seeds both bounds; with no samples both print as 0.
        midLow = i ? std::min(midLow, midGame_[i].glObjects) : midGame_[i].glObjects;
        midHigh = i ? std::max(midHigh, midGame_[i].glObjects) : midGame_[i].glObjects;
    }
    std::printf("GL objects: before the first game %d; between games", baseline_.total());
    for (const auto& s : between_) std::printf(" %d", s.glObjects);
    std::printf("; mid-game %d..%d over %zu samples (%s)\n", midLow, midHigh, midGame_.size(),
                haveFirstMidGame_ ? firstMidGame_.describe().c_str() : "none");
    if (objectFaultCount_) {
        failures.push_back(std::to_string(objectFaultCount_) +
                           " GL object count(s) off: not back to the count before the first game, or unlike the"
                           " first game's; the first:");
        for (const auto& f : objectFaults_) failures.push_back("  " + f);
    }

    std::printf("RSS (MB): start %.1f; between games", startRssMb_);
    for (const auto& s : between_) std::printf(" %.1f", s.rssMb);
    std::printf("\nheap in use (MB), between games");
    for (const auto& s : between_) std::printf(" %.1f", s.heapMb);
    std::printf("\n");
    // Memory is judged last, so its summary line prints after the tables above and its failure, if
    // any, comes last.
    judgeMemory(failures);
    return failures;
}
