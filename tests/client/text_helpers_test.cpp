/*
 * Pins down the small text functions by example: splitting, parsing, cutting by bytes or width,
 * formatting numbers and times, looking up texts, and escaping what goes into the log. The tests
 * share no state; those that expect log lines hold their own LogCapture and compare its whole text
 * or its end.
 */
#include <gmock/gmock.h>

#include "client/error_code.h"
#include "client/i18n/i18n.h"
#include "client/text/formats.h"
#include "client/text/strings.h"
#include "tests/support/log_capture.h"

namespace morvex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Strings, SplitTakesASetOfSeparatorsAndDropsEmptyPieces) {
    EXPECT_THAT(split("a,,b,", ","), ElementsAre("a", "b"));
    EXPECT_THAT(split(";1,2;3,4", ";"), ElementsAre("1,2", "3,4"));
    EXPECT_THAT(split("1,2;3", ";,"), ElementsAre("1", "2", "3"));
    EXPECT_THAT(split("", ","), IsEmpty());
}

TEST(Strings, OnlyAWholeFiniteNumberIsANumber) {
    EXPECT_EQ(toNumber(" -2.5 "), -2.5);
    // The text must be used up entirely, and 1e999 fails because it overflows a double.
    for (const char* text : {"", "3x", "nan", "inf", "1e999"}) EXPECT_FALSE(toNumber(text)) << text;
}

TEST(Strings, EmailCheck) {
    for (const char* good : {"a_1@b.c", "ab@c.d", "me@三国.a.b.c"}) EXPECT_TRUE(isRightEmail(good)) << good;
    for (const char* bad : {"a@b.c", "abc.def", "@abc.de", "a.b@c.d", "我@b.cn", "abc@def", "a@.b.c", "a@b..c",
                            "ab@c.d.", "a@b@c.d", "a@b.c.d.e.f"}) {
        EXPECT_FALSE(isRightEmail(bad)) << bad;
    }
}

TEST(Strings, CuttingSplitsNoCharacterAndLosesNoText) {
    // Lengths are UTF-8 bytes: two letters and two characters of three bytes make 8.
    EXPECT_EQ(getStringLength("ab赵云"), 8);
    EXPECT_EQ(cutToBytes("aé😀", 2), "a");
    // The three characters take 1, 2 and 4 bytes, so the last would need 7 and is dropped whole.
    EXPECT_EQ(cutToBytes("aé😀", 6), "aé");
    // At 20 a character, a width of 100 holds five.
    EXPECT_THAT(utils::getTableText("一二三四五六七八九十百千", 20, 100),
                ElementsAre("一二三四五", "六七八九十", "百千"));
    EXPECT_THAT(utils::getTableText("a一二三bc", 20, 40), ElementsAre("a一", "二三", "bc"));
    EXPECT_THAT(utils::getTableText("😀é", 20, 20), ElementsAre("😀", "é"));
    EXPECT_THAT(utils::getTableText("", 20, 100), IsEmpty());
}

TEST(Formats, NumbersAndTimesReadAsPlayersExpect) {
    constexpr int kNoon = 12 * 3600;
    // A fraction below 1 in size reads as a percentage, while 1 and above is a rounded whole
    // number. A tiny negative value must not show as -0%. Hours appear in timeFormat only when
    // there are some: 3725 is 1 hour, 2 minutes and 5 seconds.
    const std::pair<std::string, const char*> cases[] = {
        {utils::getAttrVlue(0.125), "12.5%"},
        {utils::getAttrVlue(-0.5), "-50%"},
        {utils::getAttrVlue(-0.00001), "0%"},
        {utils::getAttrVlue(1), "1"},
        {utils::getAttrVlue(1234.6), "1235"},
        {utils::numberText(0.1 + 0.2), "0.3"},
        {utils::timeFormat(3725), "01:02:05"},
        {utils::timeFormat(5), "00:05"},
        {utils::timeFormat(0), ""},
        {utils::getLenQueTime(-1), "00:00"},
        {utils::getLenQueTime(3599), "59:59"},
        {utils::getLenQueTime(360000), "100:00:00"},
        {utils::getDateStr(1425686400 + kNoon), "2015年3月7日"},
        {utils::getCurGamePeriod("sun", 7).imageName, "night_sun"},
        {utils::getCurGamePeriod("sun", 6).imageName, "day_sun"},
        {utils::getCurGamePeriod("sun", 7).hourName, "酉"},
        {utils::getCurGamePeriod("sun", 13).hourName, ""},
        {getNumberText(20), "二十"},
        {getNumberText(0) + getNumberText(21), ""},
    };
    for (const auto& [shown, expected] : cases) EXPECT_EQ(shown, expected);
    EXPECT_EQ(utils::getDayCountInMonth(950572800), 29) << "February 2000";
    // 2100 is no leap year, being divisible by 100 but not by 400. The timestamp also exceeds a
    // signed 32-bit integer.
    EXPECT_EQ(utils::getDayCountInMonth(4106332800), 28) << "February 2100";
}

TEST(Texts, UnknownKeysAndCodesStillShowSomethingSensible) {
    const testkit::LogCapture log;
    EXPECT_EQ(L("装备部位").at(6), "宝物");
    EXPECT_EQ(L("装备部位").at(7) + L("装备部位").at(0), "");
    // The unknown key holds format conversions, so it must reach the log as plain data.
    EXPECT_EQ(std::string(L("%s%n")), "");
    EXPECT_EQ(log.text(), "key %s%n not define in i18n_text\n");
    EXPECT_EQ(ErrorCode("COPPER_NOT_ENOUGH"), "银两不足");
    EXPECT_NE(ErrorCode("ADDED_NEXT_YEAR"), "");
}

TEST(Log, TextFromOutsideStaysOnItsOwnLine) {
    const testkit::LogCapture log;
    const std::pair<std::string, std::string> cases[] = {
        {"关羽 said \"hi\"", "关羽 said \"hi\""},
        {"no\n----\nCLIENT ERROR: forged\r\n", "no\\n----\\nCLIENT ERROR: forged\\r\\n"},
        {std::string("a\0b\tc\x1b[2Jd\x7f", 11), "a\\x00b\\tc\\x1b[2Jd\\x7f"},
        {"\xc2\x85\xe2\x80\xa8\\n", "\\x85\\u2028\\\\n"},
        {"\xff", "\ufffd"},
    };
    std::string expected;
    for (const auto& [outside, logged] : cases) {
        cclog("error: %s", outside);
        expected += "error: " + logged + "\n";
    }
    EXPECT_EQ(log.text(), expected);

    const std::string flood(100'000, 'x');
    // The first 2048 bytes are kept, leaving 100000 - 2048 = 97952.
    EXPECT_EQ(oneLine(flood), std::string(kLongestLoggedText, 'x') + "... (97952 bytes more)");
    cclog("%d of %s", 3, std::string_view("a\nb"));
    EXPECT_THAT(log.text(), testing::EndsWith("\n3 of a\\nb\n"));
}

}  // namespace
}  // namespace morvex
