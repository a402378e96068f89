#include "rules/recruit.h"

#include <algorithm>

#include "tables/ids.h"

namespace rules {

int refreshPrice(std::int64_t refreshCount) {
    if (refreshCount <= 1) return 50;
    if (refreshCount <= 5) return 100;
    if (refreshCount <= 8) return 200;
    if (refreshCount <= 11) return 400;
    return 1000;
}

std::optional<int> challengeLimit(int vip) {
    if (vip >= 10) return std::nullopt;
    return 5 + std::max(vip, 0) / 2;
}

std::optional<tables::Award> challengeCost(std::int64_t challengeCount) {
    switch (challengeCount) {
        case 0: return std::nullopt;
        case 1: return tables::Award{tables::kSilver, 10000};
        case 2: return tables::Award{tables::kIngots, 10};
        case 3: return tables::Award{tables::kIngots, 20};
        case 4:
        case 5: return tables::Award{tables::kIngots, 50};
        case 6:
        case 7: return tables::Award{tables::kIngots, 100};
        default: return tables::Award{tables::kIngots, 150};
    }
}

}  // namespace rules
