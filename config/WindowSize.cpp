/*
 * Checks the configured window size against a lower bound set by the glow divisor and an upper
 * bound of limits::windowSide, returning a German console line when either side falls outside.
 */
#include "config/WindowSize.h"

#include "config/GameSettings.h"
#include "core/InputLimits.h"

int smallestWindowSide(const GameSettings& settings) { return settings.offscreenDivisor; }

std::string windowSizeProblem(const GameSettings& settings)
{
    const int smallest = smallestWindowSide(settings);
    // With divisor 4, a side of 3 gives a 0-pixel glow target and fails; a side of 4 gives 1
    // pixel.
    const auto fits = [smallest](int side) { return side >= smallest && side <= limits::windowSide; };
    if (fits(settings.width) && fits(settings.height)) return {};
    return "Fenstergroesse " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
           " nicht moeglich: Breite und Hoehe muessen zwischen " + std::to_string(smallest) + " und " +
           std::to_string(limits::windowSide) + " liegen (die Glow-Ziele sind 1/" +
           std::to_string(settings.offscreenDivisor) + " so gross und brauchen ein Pixel)";
}
