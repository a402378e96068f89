#pragma once
// A local server whose handlers a test calls directly, inside one change of its world.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "localserver/game/router.h"
#include "localserver/local_server.h"
#include "localserver/rules/refusal.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace testkit {

class HandlerTest : public testing::Test {
protected:
    template <class Response>
    Response ask(localserver::Context& context, const google::protobuf::Message& request) {
        Response response;
        router.find(localserver::typeOf(request))->handle(context, request, response);
        return response;
    }
    /// The error code that the request was refused with, or nothing.
    static std::string refusalOf(const std::function<void()>& request) {
        try {
            request();
            return "";
        } catch (const localserver::Refusal& refusal) {
            return refusal.what();
        }
    }

    const tables::Config& cfg = packTables();
    TempFolder folder;
    localserver::LocalServer server{cfg, serverOptions(folder.path())};
    localserver::Router router;
};

}  // namespace testkit
