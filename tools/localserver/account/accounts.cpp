#include "localserver/account/accounts.h"

#include <sodium.h>

#include "localserver/files.h"
#include "localserver/rules/names.h"
#include "tools/localserver/save.pb.h"

namespace localserver {
namespace {

constexpr std::size_t kLongestName = 64;
constexpr std::size_t kSessionsKept = 16;

bool isAccountName(const std::string& name) {
    const auto characters = decodeUtf8(name);
    return characters && !name.empty() && name.size() <= kLongestName &&
           std::ranges::none_of(*characters, [](char32_t character) { return character < U' '; });
}

std::string randomSessionId() {
    std::array<unsigned char, 16> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 2 * bytes.size() + 1> digits;
    return sodium_bin2hex(digits.data(), digits.size(), bytes.data(), bytes.size());
}

}  // namespace

Accounts::Accounts(const Options& options)
    : file_(options.dataFolder / "accounts.save"), cheapHashes_(options.cheapHashes) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium does not start");
    AccountList saved;
    loadRecord(file_, saved);
    entries_[kVeteran] = {};
    for (const Account& account : saved.accounts()) {
        Entry& entry = entries_[account.name()];
        if (account.has_passwordhash()) entry.passwordHash = account.passwordhash();
        entry.lastServerId = account.lastserverid();
    }
}

Accounts::Outcome Accounts::regist(const std::string& name, const std::string& password) {
    if (password.empty()) return {.error = "password invalid"};
    const std::scoped_lock lock(mutex_);
    if (entries_.contains(name)) return {.error = "account already exist"};
    return add(name, {.passwordHash = hash(password)});
}

Accounts::Outcome Accounts::login(const std::string& name, const std::string& password) {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(name);
    if (found == entries_.end()) return {.error = "account not found"};
    const auto& stored = found->second.passwordHash;
    if (!stored || crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) != 0) {
        return {.error = "password wrong"};
    }
    return openSession(found->second);
}

Accounts::Outcome Accounts::loginByChannel(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(name);
    if (found == entries_.end()) return add(name, {});
    if (found->second.passwordHash) return {.error = "account needs its password"};
    return openSession(found->second);
}

bool Accounts::hasSession(const std::string& name, const std::string& sessionId) const {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(name);
    return found != entries_.end() && std::ranges::count(found->second.sessions, sessionId) > 0;
}

void Accounts::noteEntered(const std::string& name, int serverId) {
    const std::scoped_lock lock(mutex_);
    if (std::exchange(entries_.at(name).lastServerId, serverId) != serverId) save();
}

std::string Accounts::hash(const std::string& password) const {
    const auto work = cheapHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto memory = cheapHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    std::array<char, crypto_pwhash_STRBYTES> text;
    if (crypto_pwhash_str(text.data(), password.data(), password.size(), work, memory) != 0) {
        throw std::runtime_error("out of memory for a password hash");
    }
    return text.data();
}

Accounts::Outcome Accounts::add(const std::string& name, Entry entry) {
    if (!isAccountName(name)) return {.error = "username invalid"};
    entries_[name] = std::move(entry);
    try {
        save();
    } catch (const std::exception&) {
        entries_.erase(name);
        throw;
    }
    return openSession(entries_[name]);
}

Accounts::Outcome Accounts::openSession(Entry& entry) {
    if (entry.sessions.size() == kSessionsKept) entry.sessions.pop_front();
    return {.sessionId = entry.sessions.emplace_back(randomSessionId()), .lastServerId = entry.lastServerId};
}

void Accounts::save() const {
    AccountList list;
    for (const auto& [name, entry] : entries_) {
        Account& account = *list.add_accounts();
        account.set_name(name);
        if (entry.passwordHash) account.set_passwordhash(*entry.passwordHash);
        account.set_lastserverid(entry.lastServerId);
    }
    saveRecord(file_, list);
}

}  // namespace localserver
