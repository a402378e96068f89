#include "tests/support/paths.h"

namespace testkit {

// Only this file is told the path, so that the compiler cache serves every other one to any checkout.
std::filesystem::path sourceDir() {
    return MORVEX_SOURCE_DIR;
}

}  // namespace testkit
