// The accounts and their sessions. Safe to use from several threads.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "localserver/options.h"

namespace localserver {

/// The channel account that comes with a high-level lord.
inline const std::string kVeteran = "veteran";

class Store;

class Accounts {
public:
    /// Either `error` or `sessionId` is set.
    struct Outcome {
        std::string error;
        std::string sessionId;
        int lastServerId = 0;
    };

    Accounts(Store& store, const Options& options);

    Outcome regist(const std::string& name, const std::string& password);
    Outcome login(const std::string& name, const std::string& password);
    /// A channel vouches for its players, so the account is made on first use. It never opens one with a password.
    Outcome loginByChannel(const std::string& name);

    bool hasSession(const std::string& name, const std::string& sessionId) const;
    void noteEntered(const std::string& name, int serverId);

private:
    struct Entry {
        std::optional<std::string> passwordHash;
        int lastServerId = 0;
        /// Several stay valid: a player who taps twice may go on with either reply.
        std::deque<std::string> sessions;
    };

    std::string hash(const std::string& password) const;
    /// From memory, else from the store; null when there is no such account.
    Entry* find(const std::string& name) const;
    Outcome add(const std::string& name, Entry entry);
    static Outcome openSession(Entry& entry);
    void save(const std::string& name, const Entry& entry) const;

    Store& store_;
    bool cheapHashes_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, Entry> entries_;
};

}  // namespace localserver
