/*
 * Finds text colours by exact palette name or by quality grade; an unknown name gives no colour,
 * while an unknown grade falls back to white.
 */
#include "client/widgets/color.h"

namespace morvex::color {

std::optional<engine::Color> get(std::string_view name) {
    constexpr std::pair<std::string_view, engine::Color> kPalette[] = {
        {"white", white}, {"black", black},   {"yellow", yellow}, {"brown", brown}, {"green", green},
        {"red", red},     {"purple", purple}, {"blue", blue},     {"gray", gray}};
    for (const auto& [known, color] : kPalette) {
        if (known == name) return color;
    }
    return {};
}

engine::Color getQualityColor(int grade) {
    constexpr engine::Color kByGrade[] = {white, green, blue, purple, yellow};
    // Grades count from 1: grade 3 reads entry 2, blue.
    return grade >= 1 && grade <= 5 ? kByGrade[grade - 1] : white;
}

}  // namespace morvex::color
