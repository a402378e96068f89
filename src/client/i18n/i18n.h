// Display texts by key.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace morvex {

/// What a key stands for: one text, or a list of them.
class LocalText {
public:
    LocalText() = default;
    explicit LocalText(std::span<const std::string_view> texts) : texts_(texts) {}

    operator std::string() const { return at(1); }

    /// An entry of a list, counted from 1; empty outside the list.
    std::string at(int number) const { return number >= 1 && number <= size() ? std::string(texts_[number - 1]) : ""; }
    int size() const { return static_cast<int>(texts_.size()); }

private:
    std::span<const std::string_view> texts_;
};

/// An unknown key is logged and gives the empty text.
LocalText L(std::string_view key);

}  // namespace morvex
