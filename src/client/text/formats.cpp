/*
 * Turns numbers, durations, dates and long texts into display strings. Text widths are estimated
 * from byte counts, and the line cutter uses that same estimate, so the two must change together.
 * Both duration functions end in one formatter, and both date functions start from one conversion
 * to the local calendar.
 */
#include "client/text/formats.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

#include "client/text/strings.h"

namespace morvex::utils {
namespace {

constexpr int kChineseBytes = 3;
constexpr size_t kLongestCharacter = 4;

/// Never empty for a text that is not: a character wider than the line gets a line of its own.
std::string_view firstLine(std::string_view text, size_t maxBytes) {
    // Widens the limit when no whole character fits: at 3 bytes a four-byte character gives an
    // empty cut, and at 4 it is taken whole.
    for (size_t bytes = maxBytes; bytes <= std::max(maxBytes, kLongestCharacter); ++bytes) {
        if (const auto line = cutToBytes(text, bytes); !line.empty()) return line;
    }
    // Reached with an empty text, or with malformed bytes that offer no character boundary;
    // cutting these anyway keeps the caller's loop moving forward.
    return text.substr(0, maxBytes);
}

std::chrono::year_month_day localDate(std::int64_t time) {
    constexpr std::int64_t kEndOfYear9999 = 253'402'200'000;
    // Times before 1970 count as 0. The cap lies about 28 hours before the UTC end of 9999, so no
    // time zone pushes the year to five digits.
    const std::time_t moment = std::clamp<std::int64_t>(time, 0, kEndOfYear9999);
    std::tm fields{};
    localtime_r(&moment, &fields);
    return std::chrono::year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday;
}

}  // namespace

double getlabelWidth(std::string_view text, double fontSize) {
    // Three bytes take one font size: 6 bytes at size 20 give 40, while an ASCII letter counts for
    // a third of the size.
    return text.size() * fontSize / kChineseBytes;
}

std::vector<std::string> getTableText(std::string_view text, double fontSize, double width) {
    // Written as a negation so that NaN is caught along with zero and negative sizes; the text
    // then stays one line.
    if (!(fontSize > 0 && width > 0)) return {std::string(text)};
    const double lineCount = std::ceil(getlabelWidth(text, fontSize) / width);
    const auto bytesPerLine = static_cast<size_t>(std::ceil(width / fontSize)) * kChineseBytes;
    std::vector<std::string> lines;
    // Goes on with empty lines once the text is used up. At size 20 and width 50, a line takes 9
    // bytes; 27 bytes fill three lines, but the estimate of 180 / 50 calls for four.
    while (!text.empty() || lines.size() < lineCount) {
        text.remove_prefix(lines.emplace_back(firstLine(text, bytesPerLine)).size());
    }
    return lines;
}

std::string numberText(double number) {
    // Fourteen digits hide the noise of binary fractions, and adding zero turns -0 into 0.
    return fmt::format("{:.14g}", number + 0.0);
}

std::string getAttrVlue(double value) {
    // Rounds to hundredths of a percent: 0.12344 becomes 1234, then "12.34%". Exactly 1 is no
    // ratio and shows as "1".
    if (std::abs(value) < 1) return numberText(std::round(10000 * value) / 100) + "%";
    return numberText(std::round(value));
}

std::string timeFormat(std::int64_t seconds) {
    return seconds > 0 ? getLenQueTime(seconds) : "";
}

std::string getLenQueTime(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::string belowHour = fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
    // Hours do not wrap into days: 90000 seconds give "25:00:00".
    return seconds < 3600 ? belowHour : fmt::format("{:02}:{}", seconds / 3600, belowHour);
}

std::string getDateStr(std::int64_t time) {
    const auto date = localDate(time);
    return fmt::format("{}年{}月{}日", int{date.year()}, unsigned{date.month()}, unsigned{date.day()});
}

int getDayCountInMonth(std::int64_t time) {
    const auto date = localDate(time);
    return unsigned{(date.year() / date.month() / std::chrono::last).day()};
}

GamePeriod getCurGamePeriod(std::string_view prefix, int period) {
    static constexpr std::array kHours = {"卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥", "子", "丑", "寅"};
    // The image name is not limited to the twelve periods: 13 still gives the night image and 0
    // the day image, both without an hour name.
    return {.imageName = (isNightPeriod(period) ? "night_" : "day_") + std::string(prefix),
            .hourName = period >= 1 && period <= std::ssize(kHours) ? kHours[period - 1] : ""};
}

}  // namespace morvex::utils
