#include "config/RenderScale.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::optional<RenderScaleChoice> parseRenderScale(const std::string& text)
{
    if (text == "auto") return RenderScaleChoice{};
    if (text.empty() || text.size() > 16) return std::nullopt;  // a fraction needs no more digits than that
    // Plain decimal only: no blanks, signs, hexadecimal, infinities or exponents.
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < static_cast<double>(renderScaleFloor) || value > 1.0) return std::nullopt;
    return RenderScaleChoice::pinned(static_cast<float>(value));
}
