/*
 * Turns key events into switches and requests. onKey flips switches on presses, queues one-shot
 * requests (camera nudges, lamp shifts, speed taps, start, the duck swap), keeps the held steering
 * values and follows releases for the secret sequence. takeRequests hands the queue over and
 * empties it while the steering stays, and the caller takes it after each event. Toggles come from
 * a table of switch fields with their console lines; F4 and F5 step render modes.
 */
#include "game/KeyHandler.h"

#include "core/Console.h"

// Matched against released keys, one by one, from the first.
const std::array<Key, 10> KeyHandler::secretSequence = {Key::Right, Key::Right, Key::Left, Key::Left, Key::Down,
                                                        Key::Up,    Key::Down,  Key::Up,   Key::X,    Key::S};

namespace {

constexpr double lightStep = 0.1;   // model units per press of 1 or 2
constexpr double cameraStep = 0.5;  // model units per press or repeat

}  // namespace

PlayerInput KeyHandler::takeRequests()
{
    // A copy of everything asked since the last call. The fresh input_ drops the one-shot
    // requests, then the four steering values are put back because they last as long as their keys
    // are held.
    PlayerInput taken = input_;
    input_ = PlayerInput{};
    input_.steerRight = taken.steerRight;
    input_.steerLeft = taken.steerLeft;
    input_.steerUp = taken.steerUp;
    input_.steerDown = taken.steerDown;
    return taken;
}

void KeyHandler::onKey(Key key, KeyAction action)
{
    const bool press = action == KeyAction::Press;
    const bool pressOrRepeat = press || action == KeyAction::Repeat;
    const bool release = action == KeyAction::Release;

    // Switches change only on a press, never on a repeat, so holding F6 flips pause once.
    if (press) switchFor(key);

    // Lamp shifts ignore repeats, so holding 1 moves the lamps once.
    if (switches_.lightMode && press) {
        if (key == Key::Num1) input_.lightShifts.push_back(lightStep);
        if (key == Key::Num2) input_.lightShifts.push_back(-lightStep);
    }

    // Camera nudges count repeats too: a held key keeps stepping by 0.5 at the key-repeat rate.
    if (switches_.cameraMode && pressOrRepeat) {
        using M = CameraMove;
        auto nudge = [this](M::Kind kind, M::Axis axis, double by) { input_.cameraMoves.push_back({kind, axis, by}); };
        switch (key) {
        case Key::J: nudge(M::Kind::NudgeEye, M::Axis::X, cameraStep); break;
        case Key::L: nudge(M::Kind::NudgeEye, M::Axis::X, -cameraStep); break;
        case Key::I: nudge(M::Kind::NudgeEye, M::Axis::Y, cameraStep); break;
        case Key::K: nudge(M::Kind::NudgeEye, M::Axis::Y, -cameraStep); break;
        case Key::O: nudge(M::Kind::NudgeEye, M::Axis::Z, cameraStep); break;
        case Key::U: nudge(M::Kind::NudgeEye, M::Axis::Z, -cameraStep); break;
        case Key::H: nudge(M::Kind::NudgeTarget, M::Axis::X, cameraStep); break;
        case Key::F: nudge(M::Kind::NudgeTarget, M::Axis::X, -cameraStep); break;
        case Key::T: nudge(M::Kind::NudgeTarget, M::Axis::Y, cameraStep); break;
        case Key::G: nudge(M::Kind::NudgeTarget, M::Axis::Y, -cameraStep); break;
        case Key::Y: nudge(M::Kind::NudgeTarget, M::Axis::Z, cameraStep); break;
        case Key::R: nudge(M::Kind::NudgeTarget, M::Axis::Z, -cameraStep); break;
        default: break;
        }
    }

    // The free camera while paused keeps the ship's inputs untouched.
    if (!(switches_.cameraMode && switches_.paused)) {
        // Points at the one steering component the key drives: W and S set y, A and D set x.
        float* steer = nullptr;
        switch (key) {
        case Key::W: steer = &input_.steerUp.y; break;
        case Key::S: steer = &input_.steerDown.y; break;
        case Key::A: steer = &input_.steerLeft.x; break;
        case Key::D: steer = &input_.steerRight.x; break;
        default: break;
        }
        if (steer) {
            // A press sets the full steer, and nothing below concerns a press of these keys, so it
            // returns at once.
            if (press) {
                *steer = steerInput;
                return;
            }
            if (release) *steer = 0;
        } else if (key == Key::Up && pressOrRepeat) {
            // Each press and each repeat of Up or Down is one tap.
            input_.speedTaps.push_back(SpeedTap::Faster);
        } else if (key == Key::Down && pressOrRepeat) {
            input_.speedTaps.push_back(SpeedTap::Slower);
        }
    }

    // Every release, steering keys included, feeds the secret sequence.
    if (release) secretRelease(key);
}

namespace {

// A switch that one key turns on and off, with what the console says each way.
struct Toggle {
    Key key;
    // Returns a reference into the given Switches, so one table entry can flip any bool member.
    bool& (*field)(Switches&);
    const char* onLines[2];  // the second may be null
    const char* offLine;
};

// Looked up by key in switchFor; there a key listed here is only toggled and never reaches the
// other cases.
const Toggle toggles[] = {
    {Key::F2,
     [](Switches& s) -> bool& { return s.showFrameRate; },
     {"FRAMERATE MODE ON.", "F2 TO END FRAMERATE MODE."},
     "FRAMERATE MODE OFF."},
    {Key::F3,
     [](Switches& s) -> bool& { return s.render.wireframe; },
     {"WIREFRAME MODE ON.", "F3 TO END WIREFRAME MODE."},
     "WIREFRAME MODE OFF."},
    {Key::F6, [](Switches& s) -> bool& { return s.paused; }, {"GAME PAUSED.", "F6 TO CONTINUE."}, "GAME CONTINUES."},
    {Key::F7,
     [](Switches& s) -> bool& { return s.cameraMode; },
     {"CAMERA MODE ON.", "F7 TO END CAMERA MODE."},
     "CAMERA MODE OFF."},
    {Key::F8,
     [](Switches& s) -> bool& { return s.cullingDisabled; },
     {"VIEWFRUSTUM CULLING OFF.", "F8 TO ACTIVATE VIEWFRUSTRUM CULLING."},
     "VIEWFRUSTUM CULLING ON."},
    {Key::F9,
     [](Switches& s) -> bool& { return s.render.transparencyDisabled; },
     {"TRANSPARENCY OFF.", "F9 TO ACTIVATE TRANSPARENCY."},
     "TRANSPARENCY ON."},
    {Key::F10,
     [](Switches& s) -> bool& { return s.lightMode; },
     {"LIGHT MODUS ON.", "F10 TO DEACTIVATE LIGHT MODUS."},
     "LIGHT MODUS OFF."},
    {Key::F11,
     [](Switches& s) -> bool& { return s.render.normalMappingDisabled; },
     {"NO NORMALMAPPING.", "F11 TO ACTIVATE NORMALMAPPING."},
     "WALLNORMALMAP NORMALMAPPING."},
};

// F4: linear <-> nearest texels on the walls and the floor.
void switchTextureFilter(RenderSwitches& render)
{
    console::line("F4 CHANGE QUALITY");
    const bool linear = render.textureFilter == TextureFilter::Linear;
    render.textureFilter = linear ? TextureFilter::Nearest : TextureFilter::Linear;
    console::line(linear ? "QUALITY: NEAREST" : "QUALITY: LINEAR");
}

// F5: mipmapping off -> nearest -> linear -> off.
void switchMipmapping(RenderSwitches& render)
{
    console::line("F5 CHANGE MIPMAPPING");
    switch (render.mipmapMode) {
    case MipmapMode::Off: render.mipmapMode = MipmapMode::Nearest; break;
    case MipmapMode::Nearest: render.mipmapMode = MipmapMode::Linear; break;
    case MipmapMode::Linear: render.mipmapMode = MipmapMode::Off; break;
    }
    console::line(render.mipmapMode == MipmapMode::Nearest  ? "MIPMAP: NEAREST"
                  : render.mipmapMode == MipmapMode::Linear ? "MIPMAP: LINEAR"
                                                            : "MIPMAP: OFF");
}

}  // namespace

// Keys not in the toggle table fall to the switch below: Space and Escape raise one-shot flags,
// and F4 and F5 step render settings.
void KeyHandler::switchFor(Key key)
{
    for (const Toggle& t : toggles) {
        if (t.key != key) continue;
        bool& on = t.field(switches_);
        on = !on;
        if (key == Key::F7 && !on) {
            // The eye returns behind the ship; the look-at point stays until
            // the next updating frame makes it follow the ship again.
            input_.cameraMoves.push_back({CameraMove::Kind::EyeHome});
        }
        // Turning on prints both lines, skipping a null second one; turning off prints the single
        // off line.
        if (on) {
            for (const char* line : t.onLines)
                if (line) console::line(line);
        } else {
            console::line(t.offLine);
        }
        return;
    }
    switch (key) {
    case Key::Space:
        input_.start = true;
        console::line("GAME STARTS");
        break;
    case Key::Escape:
        closeRequested_ = true;
        console::line("PRESSED ESC: CLOSE THIS WINDOW NOW.");
        break;
    case Key::F4: switchTextureFilter(switches_.render); break;
    case Key::F5: switchMipmapping(switches_.render); break;
    default: break;  // F1, F12 and every other key switch nothing
    }
}

// Keeps recordedKeys_ a prefix of secretSequence. A release that extends the prefix is kept, the
// tenth fires the swap and empties the record, and anything else starts over.
void KeyHandler::secretRelease(Key key)
{
    lastReleasedKey_ = key;
    recordedKeys_.push_back(key);
    const std::size_t n = recordedKeys_.size();

    bool matches = true;
    // Every stored key is compared again. recordedKeys_ never holds more than ten keys, since
    // reaching ten or a mismatch empties it, so secretSequence[i] stays in range.
    for (std::size_t i = 0; i < n; ++i)
        if (recordedKeys_[i] != secretSequence[i]) matches = false;

    if (matches) {
        if (n == secretSequence.size()) {
            console::line("KONAMI!");
            input_.duckSwap = true;
            recordedKeys_.clear();
        }
        return;
    }

    // A wrong key ends the entry, but a Right may be the start of a new one.
    recordedKeys_.clear();
    // After Right, Right, Left, a Left is kept. A Down instead empties the record, and a Right is
    // kept as a new first key.
    if (lastReleasedKey_ == secretSequence.front()) recordedKeys_.push_back(lastReleasedKey_);
}
