// The files that the generals feature is made of.
#pragma once

#include "localserver/handlers/handlers.h"

namespace localserver {

/// "ArmoryUp", "MakeMaterial" and "RecycleMaterial".
void addArmoryHandlers(Router& router);
/// "Unseal", "GemCompose", "BuyItem", "KitsUse" and "KitsUnuse".
void addSmithyHandlers(Router& router);
/// Wears a full kit bag, so that its set bonus shows.
void prepareGeneralsVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis now);

}  // namespace localserver
