#include "config/SettingsFile.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace settingsfile {

fs::path userFile(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is not a place to look: it would depend on
    // the working directory, which is the data folder by then.
    if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / "talvix" / "config.cfg";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "talvix" / "config.cfg";
    return {};
}

fs::path userFile() { return userFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

fs::path choose(const fs::path& userFile)
{
    std::error_code ec;
    if (!userFile.empty() && fs::exists(userFile, ec)) return userFile;
    return "config.cfg";
}

}  // namespace settingsfile
