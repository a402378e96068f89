// The tables that the campaign's generator writes. Rows kept by hand in tables/<name>.json are added to its own.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace respack {

inline constexpr std::array<std::string_view, 7> kCampaignTables = {
    "cfg_access", "cfg_army", "cfg_attribute_chest", "cfg_camp", "cfg_camp_exp", "cfg_item_chest", "cfg_monster"};

inline bool isCampaignTable(std::string_view name) {
    return std::ranges::count(kCampaignTables, name) > 0;
}

}  // namespace respack
