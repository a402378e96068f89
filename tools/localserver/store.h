// The server's database: accounts, lords, chat and the rest of the world, in one SQLite file of the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/localserver/save.pb.h"

struct sqlite3;
struct sqlite3_stmt;

namespace localserver {

using ChatLines = google::protobuf::RepeatedPtrField<ChatLine>;

/// The database cannot be used as it stands; the message names the file and what to do.
class StoreError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Each record is the bytes of its save message, keyed by its id: an account by name, a lord by role id, a chat line
/// by index, and each other part of `World` by its field number. A player's lord refers to his account, so neither a
/// lord without an account nor a second lord of one account can be stored. Only what differs from what was last
/// written is written, in one transaction. Safe to use from several threads.
class Store {
public:
    static constexpr const char* kFileName = "morvex.db";

    /// Opens the database of the folder, or makes it. The save files of earlier versions, where there is no
    /// database yet, are taken over once and renamed aside. Throws a `StoreError` for a database that fails its
    /// integrity check or holds lords without accounts, and for save files that cannot be taken over.
    explicit Store(const std::filesystem::path& folder);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& file() const { return file_; }
    /// What the opening found, for the first line of the server's output.
    const std::string& opening() const { return opening_; }

    /// As stored.
    std::vector<Account> accounts() const;
    std::optional<Account> account(const std::string& name) const;
    /// Adds or replaces an account in a transaction of its own.
    void putAccount(const Account& account);

    /// The world as stored, lords in the order in which they came.
    World world();
    /// Writes what differs from the world last written. On a throw the database holds the world as it was.
    void saveWorld(const World& world);
    /// The same where only these changed: the caller's lord, the chat, or both.
    void saveParts(const Lord* lord, const ChatLines* chat);

private:
    class Transaction;
    struct Statement;

    void openAndCheck(bool isNew);
    void takeOver(const std::filesystem::path& folder);
    void execute(const char* sql) const;
    sqlite3_stmt* prepared(const char* sql) const;
    /// Writes the lord where his bytes differ from those stored, and gives the new ones.
    std::optional<std::string> writeLord(const Lord& lord, const std::string* stored, int& lastPlace);
    void writeChat(const ChatLines& chat, std::map<int, std::string>& written);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    std::string opening_;
    mutable std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    mutable std::map<std::string, sqlite3_stmt*> statements_;

    // What the database holds, as bytes, so that a save writes only what differs.
    std::unordered_map<int, std::string> lords_;
    int lastPlace_ = 0;
    std::map<int, std::string> chat_;
    std::map<int, std::string> parts_;
};

}  // namespace localserver
