/*
 * Works out which account server and channel the client uses. The command line wins, then the
 * values that reload takes from the settings file, then the constants below. The free functions
 * read the current Config, so they throw when none exists.
 */
#include "client/base/config.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "engine/io/file_utils.h"

namespace morvex {
namespace {

constexpr char kSettingsFile[] = "settings.json";
constexpr char kDefaultHost[] = "127.0.0.1";
constexpr char kDefaultChannel[] = "qj";
constexpr int kAccountPort = 8991;

}  // namespace

Config::Config(Settings settings)
    : settings_(std::move(settings)), defaultHost_(kDefaultHost), defaultChannel_(kDefaultChannel) {}

void Config::reload(const engine::FileUtils& files) {
    try {
        // A missing file is read as an empty object, which puts both defaults back to the
        // constants. Broken JSON leaves the earlier values; a wrongly typed channel is met only
        // after the host has been taken over.
        const auto values = nlohmann::json::parse(files.find(kSettingsFile) ? files.read(kSettingsFile) : "{}");
        defaultHost_ = values.value("accountHost", kDefaultHost);
        defaultChannel_ = values.value("channel", kDefaultChannel);
    } catch (const nlohmann::json::exception& error) {
        engine::reportFault(fmt::format("{}: {}", kSettingsFile, error.what()));
    }
}

std::string Config::accountUrl(std::string_view path) const {
    return fmt::format("http://{}:{}{}", settings_.accountHost.value_or(defaultHost_), kAccountPort, path);
}

const std::string& CHANNEL() {
    return config().channel();
}

bool isNativeChannel() {
    return CHANNEL() == "yd" || CHANNEL() == "qj";
}

std::string LOGIN_URL() {
    return config().accountUrl("/morvex/login");
}

std::string REGIST_URL() {
    return config().accountUrl("/morvex/regist");
}

std::string VERSION_URL() {
    return config().accountUrl("/morvex/getVesion");
}

}  // namespace morvex
