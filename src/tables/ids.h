// The one id space of currencies, generals and items, and the ids and limits that rules name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tables {

/// The wire carries numbers as 64 bits, while the tables number their rows, kinds and levels with `int`. A peer's
/// number beyond that is held at the nearest one that fits, which names no row and no one.
constexpr int clampedInt(std::int64_t number) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(number, Limits::min(), Limits::max()));
}

enum Currency : int {
    kSilver = 1,
    kIngots = 2,
    kWarMerit = 3,
    kExperience = 4,
    kStamina = 5,
    kGuildContribution = 6,
    kPoints = 7,
};

constexpr bool isCurrency(int id) {
    return id <= 1000;
}

/// A general (10xx) or a siege machine (20xx).
constexpr bool isUnit(int id) {
    return id > 1000 && id < 10000;
}

/// The ten-thousands of an item's id, and the `type` of its bag entry.
enum class ItemType { kNone = 0, kProp = 1, kEquip = 2, kKit = 3 };

constexpr ItemType itemTypeOf(int id) {
    return id >= 10000 && id < 40000 ? static_cast<ItemType>(id / 10000) : ItemType::kNone;
}

/// The `type` of a roster entry, or of a guild mate's general who is for hire.
enum class UnitType { kNone = 0, kGeneral = 1, kMachine = 2, kHelper = 3 };

/// The `type` of a random event.
enum class EventType {
    kNone = 0,
    kMysteryMerchant = 1,
    kBully = 2,
    kGeneralForSale = 4,
    kBossAttack = 5,
    kGuard = 6,
    kTreasureCave = 8,
};
/// The `status` of an event that is over.
constexpr int kEventEnded = 4;

constexpr int kSweepTicket = 10023;
/// The stone that blesses a kit's composition.
constexpr int kBlessingStone = 10018;

/// The turntable's slots that name no item but a prize drawn when the wheel stops on them.
enum TurntablePrize : int {
    kRandomSoul = 1294,
    kRandomBlueEquipment = 1295,
    kRandomGeneral = 1296,
    kRandomSkillBook = 1297,
};

constexpr int kTopLevel = 75;
/// Generals may always reach this level; above it they may not pass their lord.
constexpr int kFreeGeneralLevel = 15;
constexpr int kTopStar = 5;
constexpr int kTopPost = 26;
constexpr int kEquipParts = 6;

}  // namespace tables
