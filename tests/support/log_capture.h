// The client's log, for tests that run without a whole client.
#pragma once

#include "client/base/log.h"
#include "engine/io/file_utils.h"
#include "tests/support/temp_folder.h"

namespace testkit {

class LogCapture {
public:
    std::string text() const { return std::filesystem::exists(file_) ? engine::readFile(file_) : ""; }

private:
    TempFolder folder_;
    std::filesystem::path file_ = folder_.path() / "morvex.log";
    morvex::Log log_{file_, false};
};

}  // namespace testkit
