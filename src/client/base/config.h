// The configuration constants, and the settings from which some of them follow.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/base/current.h"
#include "native/chanhub.h"

namespace engine {
class FileUtils;
}

namespace morvex {

inline constexpr char DEFAULT_FONT[] = "GUI/UI/fzzy.TTF";
inline constexpr int DESIGN_WIDTH = 1280;
inline constexpr int DESIGN_HEIGHT = 720;

/// The kinds of the animation cache.
enum GafType {
    GAF_TYPE_ATTACK = 1,
    GAF_TYPE_BATTLE = 2,
    GAF_TYPE_BUFF = 3,
    GAF_TYPE_HURT = 4,
    GAF_TYPE_MAP = 5,
    GAF_TYPE_OTHER = 6,
    GAF_TYPE_SKILL = 7,
    GAF_TYPE_RESULT = 8,
};

/// What the command line says.
struct Settings {
    /// These two win over an update package's "settings.json", which wins over the defaults.
    std::optional<std::string> accountHost;
    std::optional<std::string> channel;
    /// Whom channel "yd" knows the player as; without it, a passport drawn for this installation.
    std::optional<std::string> devicePassport;
    /// Whether a channel without a road of its own logs in through the aggregator, and with which keys.
    bool useSdk = false;
    chanhub::Keys sdkKeys;
    /// For developers: the preload scene writes the animation registry anew.
    bool rebuildRegistry = false;
    /// For developers: the battle-map editor opens in place of the log-in.
    bool mapEditor = false;
    /// For developers: the HUD carries a button to the developer panel, which players never see.
    bool developer = false;
    /// The editor's folders of stage scene files and of tile-graph files; empty for those inside the writable folder.
    std::filesystem::path battleMapFolder;
    std::filesystem::path battleMapCfgFolder;
    /// The folder that holds "res".
    std::filesystem::path installDir;
    /// The writable folder.
    std::filesystem::path dataDir;
    std::filesystem::path logFile = "morvex.log";
    bool logToConsole = true;
};

class Config : public Current<Config> {
public:
    explicit Config(Settings settings);

    /// Takes the defaults from the "settings.json" in the search paths, when there is one.
    void reload(const engine::FileUtils& files);

    const Settings& settings() const { return settings_; }
    const std::string& channel() const { return settings_.channel ? *settings_.channel : defaultChannel_; }
    /// The address of a path such as "/morvex/qjLogin" on the account server.
    std::string accountUrl(std::string_view path) const;

private:
    Settings settings_;
    std::string defaultHost_;
    std::string defaultChannel_;
};

inline Config& config() {
    return Config::current();
}

/// The code of the distribution channel.
const std::string& CHANNEL();
/// On "yd" and "qj" the native side logs the player in and out.
bool isNativeChannel();

std::string LOGIN_URL();
std::string REGIST_URL();
std::string VERSION_URL();

}  // namespace morvex
