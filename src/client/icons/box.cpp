/*
 * Builds the picture for an id by stacking images on a frame, or without the frame when a bare
 * icon is asked for. `getIcon` sorts ids into units and items, `getItemIcon` sorts items by type,
 * and the getter of that type reads its config row and picks frame and layers. `getMoneyIcon` does
 * a similar sorting for prices and rewards and adds name, kind and grade. `getItemIcon` hands
 * currencies to `getMoneyIcon`, which does not call back, so the two cannot loop. Nothing is kept
 * between calls; the caller owns the icon it gets.
 */
#include "client/icons/box.h"

#include "client/base/cfg.h"
#include "client/widgets/factories.h"

namespace morvex::box {

using namespace engine;
using tables::ItemType;
using tables::PropKind;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

constexpr int kDefaultEquipPicture = 30019;
constexpr int kDefaultKitPicture = 10201;
// A head figure, not an item picture: the number equals the kit default, but it goes through
// `headImage` and so to another folder.
constexpr int kOwnerlessSoulHead = 10201;
/// What an icon shows for an id without a row.
constexpr char kUnknownPicture[] = "UI/mark_question.png";

// Indexed by currency id minus 1, so the order is fixed: id 2 reads the second entry. A new
// currency needs its entry at the matching place before the upper bound in `getMoneyIcon` may
// rise.
constexpr struct {
    const char* name;
    const char* picture;
} kCurrencies[] = {{"银两", "UI/icon_copper1.png"},   {"元宝", "UI/icon_gold1.png"},
                   {"战功", "UI/icon_prestige.png"},  {"经验", "UI/icon_exp.png"},
                   {"体力", "UI/icon_physical1.png"}, {"帮贡", "UI/icon_contribution.png"},
                   {"积分", "UI/icon_integral.png"}};

Icon touchable(const std::string& image) {
    Icon icon = getImage(image);
    icon->setTouchEnabled(true);
    return icon;
}

std::string itemImage(int icon) {
    return fmt::format("icon/item/{}.png", icon);
}

// An empty image name leaves the frame empty, which is how `getSkillIcon` shows a skill without a
// row.
Icon framed(const std::string& frame, const std::string& image) {
    Icon icon = touchable(frame);
    if (!image.empty()) addCentered(*icon, getImage(image));
    return icon;
}

// Without a row the two forms differ: a bare icon falls back to the default picture, a framed one
// shows the question mark in the frame of grade 0, which is the plain `UI/box.png`.
Icon itemIcon(const tables::ItemRow* row, int defaultPicture, bool bare) {
    if (bare) return touchable(itemImage(row ? row->icon : defaultPicture));
    return row ? framed(getItemBox(row->grade), itemImage(row->icon)) : framed(getItemBox(0), kUnknownPicture);
}

/// The picture of what a scrap or a scroll makes; `steps` is 2 for the scrap of a scroll.
std::unique_ptr<ImageView> productImage(int id, int steps = 1) {
    while (steps-- > 0) id = cfg().getScrapProduct(id).value_or(0);
    // A step that finds no product goes on with id 0, so a broken chain ends here as well and gets
    // the default equipment picture if there is no item row.
    const tables::ItemRow* product = cfg().getItemCfg(id);
    return getImage(itemImage(product ? product->icon : kDefaultEquipPicture));
}

// The prop does not name its general; the general names the prop in `upItem`, hence the search
// through the table.
void addSoul(Node& base, int propId) {
    const auto* general = cfg().general.findIf([&](const auto& row) { return row.upItem == propId; });
    addCentered(base, getImage("public/soul_bg.png"));
    addCentered(base, getImage(headImage(general ? general->icon : kOwnerlessSoulHead))).setScale(0.9);
    addCentered(base, getImage("public/soul.png"));
}

// Takes the product's picture ready-made, because a scroll is one step away from its product and
// the scrap of a scroll two.
void addScroll(Node& base, std::unique_ptr<ImageView> product) {
    addCentered(base, getImage("public/scrap_bg.png"));
    addCentered(base, getImage("public/scroll.png"));
    product->setScale(0.4);
    product->setRotation(25);
    addAt(base, std::move(product), {65, 55});
}

void addScrapBadge(Node& base) {
    addAt(base, getImage("public/scrap.png"), {25, 85});
}

void addPropLayers(Node& base, const tables::PropRow& prop) {
    switch (prop.type) {
        case PropKind::kSoul: return addSoul(base, prop.id);
        case PropKind::kPropScrap:
        case PropKind::kEquipScrap:
            addCentered(base, getImage("public/scrap_bg.png"));
            addCentered(base, getImage("public/scrap_box.png"));
            addCentered(base, productImage(prop.id));
            return addScrapBadge(base);
        case PropKind::kEquipScroll: return addScroll(base, productImage(prop.id));
        case PropKind::kScrollScrap:
            // Two steps: the scrap makes a scroll, and that scroll makes the item whose picture
            // belongs here. One step would show the scroll itself.
            addScroll(base, productImage(prop.id, 2));
            addScrapBadge(base);
            addCentered(base, getImage("public/scrap_box.png"));
            return;
        default: addCentered(base, getImage(itemImage(prop.icon)));
    }
}

// Grade must be 1 to 5, as it indexes the table unchecked: grade 1 gives `UI/box_110.png`, grade 3
// `UI/box_110Blue.png`. Both callers test with `isGrade` first, so the table needs a colour for
// each grade up to `kTopStar`.
std::string frameOf(std::string_view family, int grade) {
    constexpr const char* kColours[] = {"", "Green", "Blue", "Red", "Yellow"};
    return fmt::format("{}{}.png", family, kColours[grade - 1]);
}

bool isGrade(int grade) {
    return grade >= 1 && grade <= tables::kTopStar;
}

Money moneyOfItem(const tables::ItemRow* row, Icon picture, MoneyKind kind) {
    return {std::move(picture), row ? row->name : "", kind, row ? row->grade : 1};
}

}  // namespace

Icon getIcon(std::int64_t wideId, bool bare) {
    const int id = tables::clampedInt(wideId);
    Icon icon = tables::isUnit(id) ? getGeneralIcon(id, 0, {.bare = bare}) : getItemIcon(id, bare);
    // The scales go on the inner icon, not on the holder, so a caller can scale the result without
    // overwriting them. `TurntablePanel` sets 0.6 on the holder, and a currency then shows at 2 *
    // 0.6 = 1.2.
    if (tables::isUnit(id)) icon->setScale(11.0 / 12);
    if (tables::isCurrency(id)) icon->setScale(2);
    Icon holder = getImage("public/nothing.png");
    // An id that is neither unit, currency nor known item type has no icon; the caller still gets
    // the empty holder instead of null.
    if (icon) addCentered(*holder, std::move(icon));
    return holder;
}

Icon getSkillIcon(int skillId, bool bare) {
    const tables::SkillRow* row = findRow(cfg().skill, skillId);
    const std::string image = row ? fmt::format("icon/skill/{}.png", row->icon) : "icon/skill/0.png";
    return bare ? touchable(image) : framed("UI/box_110.png", row ? image : "");
}

// Null for an id of no known type, so check the result. Currencies ignore `bare`, since
// `getMoneyIcon` has no framed form.
Icon getItemIcon(std::int64_t wideId, bool bare) {
    const int id = tables::clampedInt(wideId);
    if (tables::isCurrency(id)) return getMoneyIcon(id).picture;
    switch (tables::itemTypeOf(id)) {
        case ItemType::kProp: return getPropsIcon(id, bare);
        case ItemType::kEquip: return getEquipIcon(id, bare);
        case ItemType::kKit: return getGemIcon(id, bare);
        default: return nullptr;
    }
}

Icon getEquipIcon(int equipId, bool bare) {
    return itemIcon(findRow(cfg().equip, equipId), kDefaultEquipPicture, bare);
}

Icon getPropsIcon(int propId, bool bare) {
    const tables::PropRow* row = findRow(cfg().prop, propId);
    // Even a bare prop needs a base image, because its picture is made of several children that
    // must hang on something.
    Icon icon = touchable(bare ? "public/noKuang.png" : getItemBox(row ? row->colour : 0));
    if (row) {
        addPropLayers(*icon, *row);
    } else {
        addCentered(*icon, getImage(kUnknownPicture));
    }
    return icon;
}

Icon getGemIcon(int kitId, bool bare) {
    return itemIcon(findRow(cfg().kits, kitId), kDefaultKitPicture, bare);
}

// A missing row counts as level 1 and so gets the frame of grade 1. Stars are as many as the
// grade, and a bare icon returns before they are added.
Icon getMaterialIcon(int materialId, bool bare, bool withStars) {
    const tables::MaterialRow* row = findRow(cfg().material, materialId);
    const std::string picture = row ? machinePicture(*row) : kUnknownPicture;
    if (bare) return touchable(picture);
    const int grade = materialGrade(row ? row->level : 1);
    Icon icon = framed(getGeneralBox(grade), picture);
    if (withStars) icon->addChild(getStarRow(grade));
    return icon;
}

Icon getGeneralIcon(std::int64_t generalId, int star, GeneralIconOptions options) {
    const tables::GeneralRow* row = findRow(cfg().general, generalId);
    const std::string head = headImage(row ? row->icon : kDefaultHead);
    Icon icon = touchable(options.bare ? head : getGeneralBox(star));
    // In the framed form the head is a child with its own tag; in the bare form it is the icon
    // itself and `kHeadTag` finds nothing. An id of 0 or less leaves the frame empty, while a
    // positive id without a row shows `kDefaultHead`.
    if (!options.bare && generalId > 0) {
        icon->addChild(getImage(head), 1, kHeadTag).setPosition(icon->contentSize().center());
    }
    if (options.withBadge && row) addBadge(*icon, star, row->type);
    if (options.withStars) icon->addChild(getStarRow(star), 10, kStarsTag);
    return icon;
}

// Star i stands at x = 18 * i, and the row is one pitch wider than its stars: 3 stars stand at 18,
// 36 and 54 in a width of 72. Zero stars give a row without height.
std::unique_ptr<Widget> getStarRow(int stars) {
    constexpr double kPitch = 18;
    stars = std::clamp(stars, 0, tables::kTopStar);
    auto row = std::make_unique<Widget>();
    double height = 0;
    for (int i = 1; i <= stars; ++i) {
        height = addAt(*row, getImage("UI/star.png"), {kPitch * i, 5}, anchor::kBottomLeft).contentSize().height;
    }
    row->setContentSize({kPitch * (stars + 1), height});
    row->place({-10, 10}, anchor::kLeft);
    return row;
}

// A star count of 0, the default of `getGeneralIcon`, is raised to 1 so that a badge picture
// exists for it. The icon must have its final size by now, as the corner is taken from its height.
Node& addBadge(Node& icon, int star, int type) {
    auto badge = getImage(fmt::format("icon/general/{}.png", std::clamp(star, 1, tables::kTopStar)));
    addCentered(*badge, getImage(fmt::format("icon/general/attr_{}.png", type)));
    badge->place({0, icon.contentSize().height}, anchor::kTopLeft);
    return icon.addChild(std::move(badge), 2, kBadgeTag);
}

Icon getElementIcon(const std::string& name) {
    return getImage("icon/element/" + name + ".png");
}

std::string getItemBox(int grade) {
    return isGrade(grade) ? frameOf("UI/box_110", grade) : "UI/box.png";
}

// Differs from `getItemBox` outside the grades: a general falls back to the frame of grade 1, an
// item to a box of its own.
std::string getGeneralBox(int star) {
    return frameOf("UI/box_120", isGrade(star) ? star : 1);
}

std::string machinePicture(const tables::MaterialRow& machine) {
    return machine.picture.empty() ? headImage(machine.icon) : machine.picture;
}

std::string headImage(std::int64_t figure) {
    return fmt::format("figure/head/{}.png", figure);
}

// Two levels share a grade until the top: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3, and from
// 7 on it stays 4.
int materialGrade(int level) {
    return level < 3 ? 1 : level < 5 ? 2 : level < 7 ? 3 : 4;
}

Money getMoneyIcon(std::int64_t wideId) {
    const int id = tables::clampedInt(wideId);
    if (id >= tables::kSilver && id <= tables::kPoints) {
        return {touchable(kCurrencies[id - 1].picture), kCurrencies[id - 1].name, id};
    }
    if (tables::isUnit(id)) {
        const tables::GeneralRow* row = cfg().general.find(id);
        // For a unit the star count of its row serves as the grade.
        return {getGeneralIcon(id, 0, {.bare = true}), row ? row->name : "", kGeneralKind, row ? row->star : 1};
    }
    const tables::ItemRow* row = cfg().getItemCfg(id);
    switch (tables::itemTypeOf(id)) {
        case ItemType::kProp: return moneyOfItem(row, getPropsIcon(id, true), kPropKind);
        case ItemType::kEquip: return moneyOfItem(row, getEquipIcon(id, true), kEquipKind);
        case ItemType::kKit: return moneyOfItem(row, getGemIcon(id, true), kKitKind);
        // An unknown id still gets an image object, made from an empty file name, and its own id
        // as the kind.
        default: return {touchable({}), "", id};
    }
}

}  // namespace morvex::box
