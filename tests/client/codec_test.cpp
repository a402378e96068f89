/*
 * Checks that Codec translates between the client's compiled messages and a server whose
 * descriptor file differs in types, defaults and field names. ForeignSchema plays that server: its
 * callback edits field descriptions, and it encodes and decodes text-format messages under the
 * result. registerDescriptors has to come before encode or decode, since it tells the codec what
 * the other side expects.
 */
#include "client/net/codec.h"

#include <gmock/gmock.h>

#include "engine/io/file_utils.h"
#include "proto/bag.pb.h"
#include "proto/chat.pb.h"
#include "proto/session.pb.h"
#include "tests/support/foreign_schema.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace morvex {
namespace {

using Field = google::protobuf::FieldDescriptorProto;
using testing::HasSubstr;

TEST(Codec, FollowsTheDescriptorFilesNumbersWidthsAndDefaults) {
    testkit::ForeignSchema server([](Field& field) {
        if (field.name() == "gold") field.set_type(Field::TYPE_INT64);
        if (field.name() == "level") field.set_type(Field::TYPE_UINT64);
        if (field.name() == "unsealLevel") field.set_type(Field::TYPE_DOUBLE);
        if (field.name() == "isMusicOpen") field.set_default_value("true");
        // With the server's field renamed, the client's sound has no counterpart, so its value
        // must be left out of the encoded request.
        if (field.name() == "sound") field.set_name("unknownToUs");
    });
    Codec codec;
    codec.registerDescriptors(server.descriptorFile(), "protocol.pb");

    protocol::LoginRequest request;
    request.set_passport("刘备");
    request.set_session_id("s1");
    request.set_sound("dropped");
    EXPECT_EQ(codec.encode(request), server.encode("LoginRequest", R"(passport: "刘备" session_id: "s1")"));

    protocol::LoginResponse reply;
    ASSERT_TRUE(codec.decode(server.encode("LoginResponse", R"(historyPointGuide: 7 roleData {
        gold: 5000000000 level: 18446744073709551615 unsealLevel: [2, nan] generalsData { id: 4 skillData { skillLevel: 3 } } generalsData {} })"),
                             reply));
    // Values that do not fit are brought into range: the largest unsigned 64-bit level becomes the
    // largest signed one, and nan becomes 0. isMusicOpen was not sent and takes the server's
    // default, and the empty generalsData stays as an element of its own.
    EXPECT_EQ(reply.ShortDebugString(),
              "roleData { gold: 5000000000 level: 9223372036854775807 unsealLevel: 2 unsealLevel: 0 isMusicOpen: true "
              "generalsData { id: 4 skillData { skillLevel: 3 } } generalsData { } } historyPointGuide: 7");
}

TEST(Codec, ChatIndexesOfAWidePeerGoBothWaysWhole) {
    testkit::ForeignSchema server;
    Codec codec;
    codec.registerDescriptors(server.descriptorFile(), "protocol.pb");
    protocol::GetChatMessageResponse reply;
    ASSERT_TRUE(codec.decode(server.encode("GetChatMessageResponse", "lastIndex: 3000000007"), reply));
    // 3000000007 lies above 2147483647, so a signed 32-bit step in either direction would spoil
    // it.
    EXPECT_EQ(reply.lastindex(), 3'000'000'007);
    protocol::GetChatMessageRequest poll;
    poll.set_lastindex(reply.lastindex());
    EXPECT_EQ(server.decode("GetChatMessageRequest", codec.encode(poll)), "lastIndex: 3000000007");
}

TEST(Codec, SendsANarrowerServerNoNumberBeyondItsWidth) {
    Codec codec;
    codec.registerDescriptors(engine::readFile(testkit::packDir() / "protocol/protocol.pb"), "protocol.pb");
    protocol::ItemUseRequest use;
    // This is 2 to the power of 32, plus 1.
    use.set_num(4'294'967'297);
    use.set_generalid(-3);
    protocol::ItemUseRequest sent;
    ASSERT_TRUE(sent.ParseFromString(codec.encode(use)));
    // Cut to its low 32 bits, the count would have read 1.
    EXPECT_EQ(sent.num(), 2'147'483'647);
    // A negative number within the range passes unchanged; just the value beyond the limit is
    // clamped.
    EXPECT_EQ(sent.generalid(), -3);
}

TEST(Codec, NamesABrokenFileAndAFieldThatCannotBeConverted) {
    testkit::ForeignSchema server([](Field& field) {
        if (field.name() == "finishGuide") field.set_type(Field::TYPE_INT32);
    });
    Codec codec;
    // An empty file, plain text and a descriptor cut off after 99 bytes must each be refused with
    // an error that names the file.
    for (const std::string& broken : {std::string(), std::string("text"), server.descriptorFile().substr(0, 99)}) {
        EXPECT_THAT([&] { codec.registerDescriptors(broken, "my.pb"); },
                    testing::ThrowsMessage<engine::Error>(HasSubstr("my.pb")));
    }

    const testkit::LogCapture log;
    // The same codec accepts a good file after the three failures.
    codec.registerDescriptors(server.descriptorFile(), "my.pb");
    protocol::LoginResponse reply;
    // A number cannot become the client's text field, so decoding reports failure, and the log
    // names the message and the field.
    EXPECT_FALSE(codec.decode(server.encode("LoginResponse", "finishGuide: 1"), reply));
    EXPECT_THAT(log.text(), HasSubstr("LoginResponse.finishGuide"));
}

}  // namespace
}  // namespace morvex
