// Role creation: the player picks the lord's figure from three generals, and names him.
#pragma once

#include "client/login/carousel.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace engine {
class TextField;
class Widget;
}  // namespace engine

namespace protocol {
class RandomRoleNameResponse;
}

namespace tables {
struct GeneralRow;
}

namespace morvex {

class CreateLayer : public Screen {
public:
    CreateLayer();
    /// The screen's fixed texts, for each general that it offers, as it writes them: for laying their glyphs into the
    /// atlas before it first opens.
    static std::unique_ptr<engine::Node> fixedTexts();

    void refreshRoleInfo();
    void randomRoleName();
    /// The name is the server's to judge, and the reply is `Game`'s to handle.
    void createRole();

private:
    void addGenerals();
    void onDrag(engine::TouchPhase phase, const engine::Touch& touch);
    void randomCallBack(const Reply<protocol::RandomRoleNameResponse>& reply);
    const tables::GeneralRow& chosenGeneral() const;
    void playVoice() const;

    engine::Node& stage_;
    engine::Node& info_;
    engine::Widget& scrollView;
    engine::TextField& labelName;
    Carousel carousel_;
};

}  // namespace morvex
