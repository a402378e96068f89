// The named colours of texts.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/color.h"

namespace morvex::color {

constexpr engine::Color white{255, 255, 255};
constexpr engine::Color black{0, 0, 0};
constexpr engine::Color yellow{255, 198, 0};
constexpr engine::Color brown{215, 201, 157};
constexpr engine::Color green{114, 227, 23};
constexpr engine::Color red{245, 26, 26};
constexpr engine::Color purple{255, 35, 252};
constexpr engine::Color blue{18, 188, 244};
constexpr engine::Color gray{125, 125, 125};

/// Of prices and marks; it has no name in the palette.
constexpr engine::Color pureYellow{255, 255, 0};

std::optional<engine::Color> get(std::string_view name);

/// White for anything but the grades 2 to 5.
engine::Color getQualityColor(int grade);

}  // namespace morvex::color
