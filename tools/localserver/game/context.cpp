#include "localserver/game/context.h"

#include "localserver/files.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

std::filesystem::path worldFile(const Options& options) {
    return options.dataFolder / "world.save";
}

}  // namespace

Realm::Realm(const tables::Config& tables, Accounts& accountList, const Options& settings)
    : cfg(tables), accounts(accountList), options(settings), dice(settings.seed) {
    loadRecord(worldFile(options), world);
}

World& Context::world() {
    if (!changed_) changed_ = realm.world;
    return *changed_;
}

Lord& Context::lord() {
    Lord* found = findLord(world(), caller.passport);
    require(found, "ROLE_NOT_CREATED");
    catchUp(cfg, *found, now, realm.options.utcOffset);
    return *found;
}

protocol::RoleData Context::snapshot() {
    return snapshotOf(cfg, lord(), now);
}

void Context::commit() {
    if (!changed_) return;
    saveRecord(worldFile(realm.options), *changed_);
    realm.world.Swap(&*changed_);
    changed_.reset();
}

}  // namespace localserver
