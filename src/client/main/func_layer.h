// The developer panel: grants through developer requests, a few screens and tryouts of dialogs and animations. No
// control of the game leads to it.
#pragma once

#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace morvex {

class FuncLayer : public Screen {
public:
    /// The request that a typed item id makes, by its length and leading digit; nothing for any other text.
    enum class Grant { None, General, Prop, Equip, Gem };
    static Grant grantOf(const std::string& typed);

    FuncLayer();

    void shop();
    void itemDialog();
    void gangDialog();
    void close() override;

private:
    void addCountdown();
    void dialogTest();
    void armatureTest();
    void gafTest();
    void registCallback();
    template <class Body>
    void onNetCallback(const Reply<Body>& reply);

    int secondsLeft_ = 120;
    engine::Timer earnSchedule;
};

}  // namespace morvex
