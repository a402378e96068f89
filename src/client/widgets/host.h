// What the toolkit tells the game that runs it. The toolkit stands below the session and includes none of it; the
// session implements this and hears from its screens and taps through it.
#pragma once

#include <string>

#include "client/base/current.h"

namespace morvex {

/// One stands while a client runs: the session.
class ToolkitHost : public Current<ToolkitHost> {
public:
    /// A screen that names itself has been made, and is the one in front from now on.
    virtual void nameFrontScreen(std::string name) = 0;
    /// A tap's handler has run; the game follows it with the click.
    virtual void tapped() = 0;

protected:
    ToolkitHost() = default;
    ~ToolkitHost() = default;
};

inline ToolkitHost& toolkitHost() {
    return ToolkitHost::current();
}

}  // namespace morvex
