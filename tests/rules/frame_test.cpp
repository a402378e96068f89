/*
 * Checks that a frame is a four-byte length followed by its envelope, and that the length reads
 * back.
 */
#include <gtest/gtest.h>

#include "rules/frame.h"

namespace rules {
namespace {

TEST(SharedFrames, AnEnvelopeStandsBehindItsLengthWithTheHighestByteFirst) {
    EXPECT_EQ(toFrame(""), std::string(4, '\0'));
    // The explicit size keeps the leading zero bytes, where a plain literal would end.
    EXPECT_EQ(toFrame("abc"), std::string("\0\0\0\3abc", 7));
    const std::string longer(0x01'02'03, 'x');
    const std::string frame = toFrame(longer);
    EXPECT_EQ(frame.substr(0, kFrameLengthBytes), std::string("\0\x01\x02\x03", 4));
    EXPECT_EQ(frameLength(frame), longer.size());
    EXPECT_EQ(frame.substr(kFrameLengthBytes), longer);
    // Bytes above 0x7f must be read as unsigned.
    EXPECT_EQ(frameLength("\xff\xff\xff\xfe"), 0xff'ff'ff'feu);
}

}  // namespace
}  // namespace rules
