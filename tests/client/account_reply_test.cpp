/*
 * Feeds raw JSON to AccountReply::parse and checks which parts of an untidy server answer survive.
 */
#include "client/net/account_reply.h"

#include <gmock/gmock.h>

namespace morvex {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(AccountReply, KeepsTheUsableServersInOrder) {
    const auto reply = AccountReply::parse(R"({"success": true, "session_id": "s", "username": "u", "server_list": [
        {"id": 2, "name": "官渡", "status": 2, "mark": 1, "ip": "a", "port": 80}, 7, {"ip": "b", "port": 1e99},
        {"id": "x", "ip": "c", "port": "81"}], "last_login_server": null})");
    ASSERT_TRUE(reply && reply->success);
    // The 7 is no object and the port 1e99 does not fit, so both entries go. Numbers and strings
    // convert into each other, and absent values become empty or 0.
    EXPECT_THAT(reply->server_list,
                ElementsAre(FieldsAre("2", "官渡", 2, 1, "a", 80), FieldsAre("x", "", 0, 0, "c", 81)));
    EXPECT_FALSE(reply->last_login_server);
}

TEST(AccountReply, OnlyTheBooleanTrueWithSoundTypesIsASuccess) {
    for (const char* text : {"", "<html>", "[]", "true"}) EXPECT_FALSE(AccountReply::parse(text)) << text;
    for (const char* text : {"{}", R"({"success": "true"})", R"({"success": 1, "server_list": 3, "error": {}})",
                             R"({"success": true, "session_id": []})"}) {
        // value() throws on an empty result, so these texts must also parse.
        EXPECT_FALSE(AccountReply::parse(text).value().success) << text;
    }
}

}  // namespace
}  // namespace morvex
