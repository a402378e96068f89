/*
 * Gives a change its own copies of the parts it touches and puts them back together at the end. A
 * context starts with no copy, may hold a lord and the chat separately, and moves both into a
 * whole copy once `wholeWorld` is called; from then on each accessor works on that one.
 */
#include "localserver/game/context.h"

#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"

namespace localserver {

Realm::Realm(const tables::Config& tables, Store& storage, Accounts& accountList, const Options& settings)
    : cfg(tables),
      store(storage),
      accounts(accountList),
      options(settings),
      dice(settings.seed),
      world(store.world()) {}

World& Context::wholeWorld() const {
    if (changed_) return *changed_;
    changed_ = realm.world;
    if (ownLord_) {
        auto& lords = *changed_->mutable_lords();
        // The lord object itself moves in, so pointers to it hold. With three lords and place 1,
        // it is added at 3 and swapped with 1, and the stale copy, now last, is removed.
        lords.AddAllocated(ownLord_.release());
        lords.SwapElements(ownPlace_, lords.size() - 1);
        lords.RemoveLast();
    }
    if (chat_) {
        changed_->mutable_chat()->Swap(chat_.get());
        chat_.reset();
    }
    return *changed_;
}

World& Context::world() {
    return wholeWorld();
}

const World& Context::view() const {
    if (changed_) return *changed_;
    // Pending parts must show in what is read, so they force the whole copy.
    return ownLord_ || chat_ ? wholeWorld() : realm.world;
}

ChatLines& Context::chat() {
    if (changed_) return *changed_->mutable_chat();
    if (!chat_) chat_ = std::make_unique<ChatLines>(realm.world.chat());
    return *chat_;
}

Lord& Context::lord() {
    Lord* found = nullptr;
    if (changed_) {
        found = findLord(*changed_, caller.passport);
    } else if (ownLord_) {
        found = ownLord_.get();
    } else {
        const auto& lords = realm.world.lords();
        const auto stored =
            std::ranges::find(lords, caller.passport, [](const Lord& lord) { return lord.role().passport(); });
        if (stored != lords.end()) {
            ownPlace_ = static_cast<int>(stored - lords.begin());
            ownLord_ = std::make_unique<Lord>(*stored);
            found = ownLord_.get();
        }
    }
    require(found, "ROLE_NOT_CREATED");
    // Runs on the copy, so the catching up is lost unless `commit` follows.
    catchUp(cfg, *found, now, realm.options.utcOffset);
    return *found;
}

protocol::RoleData Context::snapshot() {
    return snapshotOf(cfg, lord(), now);
}

void Context::commit() {
    if (changed_) {
        // The store comes first: if it throws, the world in memory is unchanged.
        realm.store.saveWorld(*changed_);
        realm.world.Swap(&*changed_);
        changed_.reset();
        return;
    }
    if (!ownLord_ && !chat_) return;
    realm.store.saveParts(ownLord_.get(), chat_.get());
    if (ownLord_) realm.world.mutable_lords(ownPlace_)->Swap(ownLord_.get());
    if (chat_) realm.world.mutable_chat()->Swap(chat_.get());
    ownLord_.reset();
    chat_.reset();
}

}  // namespace localserver
