// What the random events offer: the wandering general (his price lies in `rules/general_sale.h`), the bully's army
// and purse, the cave's chests.
#pragma once

#include "localserver/rules/dice.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr int kCaveChests = 3;

/// A general who is not one of the unique ones, at one to three stars. The draw follows from the event, so that the
/// city's figure of the event shows him before the lord has asked.
void makeSaleOffer(const tables::Config& cfg, EventState& state);
/// The general whom the event offers, drawn or to be drawn.
int saleGeneralOf(const tables::Config& cfg, const Lord& lord, int eventId);
/// He joins at the offered star, or his owned self rises to it, or he brings his souls.
void takeGeneralOnSale(const tables::Config& cfg, Lord& lord, int generalCfgId, int star);

/// Ingots for the next chest, by the event's `status`: the first is free, and each one opened raises it.
int chestPrice(int status);
void fillCave(EventState& state, Dice& dice);

/// The bully's army of that lord level, and the ingots that beating him brings.
void makeBully(const tables::Config& cfg, EventState& state, int lordLevel, Dice& dice);

}  // namespace localserver
