/*
 * Checks log-ins against accounts held in `entries_`, which fills from the store as names are
 * asked for, and hands out session ids. Each public call takes `mutex_` once and then works
 * through the private helpers, which take no lock and rely on the caller's. A change goes to the
 * store before it goes to memory. Sessions live in memory alone, so a restart ends them while the
 * accounts remain.
 */
#include "localserver/account/accounts.h"

#include <sodium.h>

#include "localserver/rules/names.h"
#include "localserver/store.h"
#include "tools/localserver/save.pb.h"

namespace localserver {
namespace {

// In bytes of UTF-8, not characters: 21 three-byte characters make 63 and pass, 22 make 66 and are
// refused.
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kSessionsKept = 16;

bool isAccountName(const std::string& name) {
    const auto characters = decodeUtf8(name);
    return characters && !name.empty() && name.size() <= kLongestName &&
           std::ranges::none_of(*characters, [](char32_t character) { return character < U' '; });
}

// 16 random bytes become 32 hex digits; the array's 33rd place is for the terminator.
std::string randomSessionId() {
    std::array<unsigned char, 16> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 2 * bytes.size() + 1> digits;
    return sodium_bin2hex(digits.data(), digits.size(), bytes.data(), bytes.size());
}

}  // namespace

Accounts::Accounts(Store& store, const Options& options) : store_(store), cheapHashes_(options.cheapHashes) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium does not start");
    // Saved without a password hash, so `login` refuses this account and `loginByChannel` opens
    // it.
    if (!find(kVeteran)) save(kVeteran, entries_[kVeteran]);
}

Accounts::Outcome Accounts::regist(const std::string& name, const std::string& password) {
    if (password.empty()) return {.error = "password invalid"};
    // Held from the lookup to the add, so that two registrations of one name cannot both succeed.
    // The hash is made under it too, and other calls wait meanwhile.
    const std::scoped_lock lock(mutex_);
    if (find(name)) return {.error = "account already exist"};
    return add(name, {.passwordHash = hash(password)});
}

Accounts::Outcome Accounts::login(const std::string& name, const std::string& password) {
    const std::scoped_lock lock(mutex_);
    Entry* found = find(name);
    if (!found) return {.error = "account not found"};
    const auto& stored = found->passwordHash;
    // An account without a password gets the same answer as a wrong password, and the first test
    // keeps the null hash from being read.
    if (!stored || crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) != 0) {
        return {.error = "password wrong"};
    }
    return openSession(*found);
}

Accounts::Outcome Accounts::loginByChannel(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    Entry* found = find(name);
    if (!found) return add(name, {});
    if (found->passwordHash) return {.error = "account needs its password"};
    return openSession(*found);
}

bool Accounts::hasSession(const std::string& name, const std::string& sessionId) const {
    const std::scoped_lock lock(mutex_);
    const Entry* found = find(name);
    return found && std::ranges::count(found->sessions, sessionId) > 0;
}

void Accounts::noteEntered(const std::string& name, int serverId) {
    const std::scoped_lock lock(mutex_);
    Entry* found = find(name);
    if (!found || found->lastServerId == serverId) return;
    // The copy is saved first, so if the store throws, memory still holds the old server and the
    // next call tries again.
    Entry changed = *found;
    changed.lastServerId = serverId;
    save(name, changed);
    found->lastServerId = serverId;
}

std::string Accounts::hash(const std::string& password) const {
    const auto work = cheapHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto memory = cheapHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    std::array<char, crypto_pwhash_STRBYTES> text;
    if (crypto_pwhash_str(text.data(), password.data(), password.size(), work, memory) != 0) {
        throw std::runtime_error("out of memory for a password hash");
    }
    // The text carries its own salt and cost settings, so hashes of either cost can be verified
    // later.
    return text.data();
}

Accounts::Outcome Accounts::add(const std::string& name, Entry entry) {
    if (!isAccountName(name)) return {.error = "username invalid"};
    save(name, entry);
    // The session is opened on the entry in the map; one opened on the parameter would be lost
    // with it.
    return openSession(entries_[name] = std::move(entry));
}

Accounts::Outcome Accounts::openSession(Entry& entry) {
    if (entry.sessions.size() == kSessionsKept) entry.sessions.pop_front();
    return {.sessionId = entry.sessions.emplace_back(randomSessionId()), .lastServerId = entry.lastServerId};
}

Accounts::Entry* Accounts::find(const std::string& name) const {
    if (const auto found = entries_.find(name); found != entries_.end()) return &found->second;
    // A lord's account may have been made by the world's store, as a channel's would be.
    const std::optional<Account> stored = store_.account(name);
    if (!stored) return nullptr;
    // Made only once the store knows the name, so that failed look-ups leave no empty account
    // behind. Map entries do not move, so the pointer outlasts later insertions.
    Entry& entry = entries_[name];
    if (stored->has_passwordhash()) entry.passwordHash = stored->passwordhash();
    entry.lastServerId = stored->lastserverid();
    return &entry;
}

void Accounts::save(const std::string& name, const Entry& entry) const {
    Account account;
    account.set_name(name);
    if (entry.passwordHash) account.set_passwordhash(*entry.passwordHash);
    account.set_lastserverid(entry.lastServerId);
    store_.putAccount(account);
}

}  // namespace localserver
