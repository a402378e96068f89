// The guild hall: the five buildings' levels and durability, their effects, and their repairs and upgrades.
#pragma once

#include <cstdint>
#include <optional>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/guild.pb.h"
#include "rules/guild.h"

namespace morvex {

class GangHallPanel : public Screen {
public:
    GangHallPanel();

    static constexpr int kBuildings = rules::kBuildings;

    /// What every reply of the hall carries.
    struct State {
        std::vector<int> level;
        std::vector<int> durability;
        std::int64_t money = 0, wood = 0, iron = 0, stone = 0;
    };

    /// The lines that describe building `index` (1 to 5) at that level and durability.
    struct Details {
        std::string effectNow, effectNext, repair, upgrade;
    };
    static Details detailsOf(int index, int level, int durability);
    static std::string effectOf(int index, int level);

private:
    template <class Response>
    void onNetCallback(const Reply<Response>& reply);
    void updateData(const State& state);
    void updateInfo(const State& state);

    engine::Widget& root_;
    int index = 1;
    std::optional<State> last_;
    engine::Weak<engine::Node> frame_;
};

}  // namespace morvex
