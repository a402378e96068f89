// Texts, numbers and times as the screens show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvex::utils {

/// An estimate in pixels, exact for Chinese text.
double getlabelWidth(std::string_view text, double fontSize);

/// The whole text cut into lines for stacked labels of that width; at least as many as `getlabelWidth` calls for.
std::vector<std::string> getTableText(std::string_view text, double fontSize, double width);

/// The shortest decimal form: "5" and "5.5", never "5.0".
std::string numberText(double number);

/// An attribute between -1 and 1 is a ratio and shows as a percentage; any other is rounded to a whole number.
std::string getAttrVlue(double value);

/// "01:02:05" or "01:05"; empty when no time is left.
std::string timeFormat(std::int64_t seconds);
/// As `timeFormat`, but "00:00" when no time is left.
std::string getLenQueTime(std::int64_t seconds);

/// The local date of a Unix time, as "2015年3月7日".
std::string getDateStr(std::int64_t time);
/// The length of the local month in which a Unix time lies.
int getDayCountInMonth(std::int64_t time);

struct GamePeriod {
    std::string imageName;
    /// Empty outside the periods 1 to 12.
    std::string hourName;
};

GamePeriod getCurGamePeriod(std::string_view prefix, int period);

constexpr bool isNightPeriod(int period) {
    return period > 6;
}

}  // namespace morvex::utils
