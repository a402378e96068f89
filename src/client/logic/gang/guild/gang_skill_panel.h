// The guild library: eight guild skills that the guild researches and each member learns.
#pragma once

#include <cstdint>
#include <optional>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/guild.pb.h"
#include "rules/guild.h"

namespace morvex {

class GangSkillPanel : public Screen {
public:
    GangSkillPanel();

    static constexpr int kSkills = rules::kGuildSkills;

    /// What every reply of the library carries.
    struct State {
        std::vector<int> level;
        std::vector<int> levelMax;
        int condition = 0;
        std::int64_t money = 0;
    };
    /// The detail lines of skill `index` (1 to 8) for a lord of that silver.
    struct Details {
        std::string now, next, contribution, silver, fund;
    };
    static Details detailsOf(int index, const State& state, long long silver);

private:
    template <class Response>
    void onNetCallback(const Reply<Response>& reply);
    void updateInfo(const State& state);
    void research();

    engine::Widget& root_;
    int index = 1;
    std::optional<State> last_;
    engine::Weak<engine::Node> frame_;
};

}  // namespace morvex
