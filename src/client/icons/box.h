// The icons of items, currencies, generals and skills, in the frames of their quality.
#pragma once

#include <cstdint>

#include "engine/ui/image_view.h"

/// A bare icon has no frame. All but those of `getIcon` and `getElementIcon` take touches.
/// An id without a row is logged, and its icon shows as much as can be known without one.
namespace tables {
struct MaterialRow;
}

namespace morvex::box {

using Icon = std::unique_ptr<engine::ImageView>;

/// The head picture of a general who has no row.
constexpr int kDefaultHead = 1000;

/// The children of a general's icon.
constexpr int kHeadTag = 10;
constexpr int kBadgeTag = 11;
constexpr int kStarsTag = 12;

/// A reward of any id but a siege machine's, in a transparent holder.
Icon getIcon(std::int64_t id, bool bare = false);
Icon getSkillIcon(int skillId, bool bare = false);
/// A prop, a piece of equipment, a kit or a currency; nothing for any other id.
Icon getItemIcon(std::int64_t id, bool bare = false);
Icon getEquipIcon(int equipId, bool bare = false);
Icon getPropsIcon(int propId, bool bare = false);
Icon getGemIcon(int kitId, bool bare = false);
Icon getMaterialIcon(int materialId, bool bare = false, bool withStars = false);

struct GeneralIconOptions {
    bool bare = false;
    bool withBadge = false;
    bool withStars = false;
};
Icon getGeneralIcon(std::int64_t generalId, int star = 0, GeneralIconOptions options = {});
/// Small stars, placed for the lower left edge of a frame.
std::unique_ptr<engine::Widget> getStarRow(int stars);
/// Puts the badge of a general's type into the top left corner.
engine::Node& addBadge(engine::Node& icon, int star, int type);
Icon getElementIcon(const std::string& name);

std::string getItemBox(int grade);
std::string getGeneralBox(int star);
/// The picture file of a general's, a monster's or a lord's head.
std::string headImage(std::int64_t figure);
/// The picture of a siege machine at its level.
std::string machinePicture(const tables::MaterialRow& machine);
/// The frame grade of a siege machine of that level.
int materialGrade(int level);

/// The kinds of `getMoneyIcon` beyond the currencies, whose kind is their id.
enum MoneyKind : int { kGeneralKind = 20, kPropKind = 21, kEquipKind = 22, kKitKind = 23 };

struct Money {
    Icon picture;
    std::string name;
    int kind = 0;
    int grade = 1;
};
/// Anything that can be a price or a reward, as a bare picture with its name.
Money getMoneyIcon(std::int64_t id);

}  // namespace morvex::box
