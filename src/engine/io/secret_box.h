// Encrypts the few secrets that the game remembers, with a random key of this installation.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SecretBox {
public:
    /// The key is drawn with the first secret, and kept in a file that only the user can read.
    explicit SecretBox(std::filesystem::path keyFile);

    /// In hexadecimal digits. Throws when the key cannot be stored.
    std::string seal(std::string_view secret) const;
    /// Nothing for a text that was changed, or sealed with another key.
    std::optional<std::string> open(std::string_view sealed) const;

private:
    std::optional<std::string> readKey() const;
    std::string drawKey() const;

    std::filesystem::path keyFile_;
};

}  // namespace engine
