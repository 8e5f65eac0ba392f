#include "config/WindowSize.h"

#include "config/GameSettings.h"
#include "core/InputLimits.h"

std::string windowSizeProblem(const GameSettings& settings)
{
    const auto fits = [](int side) { return side >= 1 && side <= limits::windowSide; };
    if (fits(settings.width) && fits(settings.height)) return {};
    return "Fenstergroesse " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
           " nicht moeglich: Breite und Hoehe muessen zwischen 1 und " + std::to_string(limits::windowSide) +
           " liegen";
}
