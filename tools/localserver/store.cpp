/*
 * Keeps accounts, lords, chat and the other parts of the world in one SQLite file, each record as
 * serialized protobuf bytes. The store remembers the bytes it last read or wrote, so that a save
 * touches only rows whose bytes differ. Those remembered bytes change only after a commit, and
 * thus still match the file when a save fails. On the first start the older save files are taken
 * over into the new database. The public reads and saves hold one mutex, because the connection
 * and its prepared statements are shared, and database errors surface as `StoreError`.
 */
#include "localserver/store.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <set>
#include <unordered_set>

#include "localserver/files.h"

namespace localserver {
namespace {

namespace fs = std::filesystem;
using google::protobuf::FieldDescriptor;

// Must not be 0, which is what SQLite reports for a file that was never stamped.
constexpr int kSchemaVersion = 1;

/// A lord whom the server plays has a passport that no account can have, and no account.
bool isPlayers(const Lord& lord) {
    return !lord.role().passport().starts_with('\x01');
}

// `place` keeps the order of the lords in the world. `account` is unique, so an account has at
// most one lord, yet SQLite allows many NULLs there for the lords the server plays. `line` is the
// chat line's index, and `part` is the field number in `World`, so renumbering a field would cut
// it off from its stored row.
const char* const kSchema = R"(
CREATE TABLE accounts(name BLOB PRIMARY KEY, record BLOB NOT NULL);
CREATE TABLE lords(
    place INTEGER PRIMARY KEY,
    roleId INTEGER NOT NULL UNIQUE,
    account BLOB UNIQUE REFERENCES accounts(name),
    record BLOB NOT NULL);
CREATE TABLE chat(line INTEGER PRIMARY KEY, record BLOB NOT NULL);
CREATE TABLE world(part INTEGER PRIMARY KEY, record BLOB NOT NULL);
)";

const std::string kWhatToDo = "restore it from a backup, or move it away and the server begins a new world";

/// The parts of the world beside its lords and its chat, each a message of its own.
std::vector<const FieldDescriptor*> worldParts() {
    std::vector<const FieldDescriptor*> parts;
    const auto* descriptor = World::descriptor();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->number() == World::kLordsFieldNumber || field->number() == World::kChatFieldNumber) continue;
        // A scalar or repeated field added to `World` stops the save here instead of being left
        // out of the file unnoticed.
        if (field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
            throw std::logic_error("the world's part " + field->name() + " is no message of its own");
        }
        parts.push_back(field);
    }
    return parts;
}

}  // namespace

/// One statement, bound, stepped and reset when it goes.
struct Store::Statement {
    // The prepared statement is cached and shared by all uses of the same SQL, so two of these for
    // one SQL text must not be alive together: they would step and reset the same cursor.
    Statement(const Store& owner, const char* sql) : store(owner), statement(owner.prepared(sql)) {}
    ~Statement() {
        sqlite3_reset(statement);
        // A reset alone keeps the bound values, and the next user of the cached statement would
        // inherit them.
        sqlite3_clear_bindings(statement);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    Statement& bind(int index, std::string_view bytes) {
        // SQLite copies the bytes, so the caller's buffer need not outlive the call. Text is bound
        // as a blob throughout, because a blob never equals a text value in SQLite and a name
        // bound as text would not be found.
        sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindNull(int index) {
        sqlite3_bind_null(statement, index);
        return *this;
    }
    /// Whether a row came.
    bool step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        // A constraint violation or a lock that outlasts the busy timeout ends here as an
        // exception, so false means that the statement ran to its end.
        if (result != SQLITE_DONE) store.fail(sqlite3_sql(statement));
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement, column); }
    std::string bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        // SQLite returns a null pointer for an empty blob too. A message with no field set has
        // zero bytes, so null has to be read as an empty record.
        return data ? std::string(data, sqlite3_column_bytes(statement, column)) : std::string();
    }

    const Store& store;
    sqlite3_stmt* statement;
};

/// All or nothing; only the outermost one begins and commits.
class Store::Transaction {
public:
    // Autocommit is off while a transaction is open, which is how an inner one knows to leave
    // BEGIN and COMMIT to the outer. `takeOver` relies on this when it calls `putAccount` and
    // `saveWorld`.
    explicit Transaction(Store& owner) : store_(owner), outermost_(sqlite3_get_autocommit(owner.db_) != 0) {
        // Takes the write lock at once, so a competing writer is met here and not halfway through
        // the changes.
        if (outermost_) store_.execute("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        // Calls SQLite directly and ignores the result, since `execute` could throw, and an
        // exception out of a destructor ends the program.
        if (outermost_ && !done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        if (outermost_) store_.execute("COMMIT");
        // Set only after COMMIT has succeeded, so a failed one is still rolled back by the
        // destructor.
        done_ = true;
    }

private:
    Store& store_;
    bool outermost_;
    bool done_ = false;
};

Store::Store(const fs::path& folder) : file_(folder / kFileName) {
    fs::create_directories(folder);
    // Has to be asked before opening, which creates the file.
    const bool isNew = !fs::exists(file_);
    try {
        openAndCheck(isNew);
        // The old save files are read only when there was no database. Once one exists, they are
        // not looked at again.
        if (isNew) takeOver(folder);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here. Statements go first, because `sqlite3_close` refuses to close a
        // connection that still has some.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        // A database that was only begun would hide the save files from the next start.
        if (isNew) {
            for (const char* end : {"", "-wal", "-shm"}) fs::remove(file_.string() + end);
        }
        throw;
    }
}

Store::~Store() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void Store::openAndCheck(bool isNew) {
    // NOMUTEX turns off SQLite's own locking of the connection, so `mutex_` has to keep threads
    // apart. A failed open may still leave a handle in `db_`, which the constructor's handler
    // closes.
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        throw StoreError(
            fmt::format("cannot open {}: {}", file_.string(), db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }
    // Comes before WAL mode is switched on, because SQLite gives the -wal and -shm files the
    // permissions of the database file.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    // Waits up to five seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);

    if (!isNew) {
        std::string verdict;
        // A sound file answers with the single row "ok", a damaged one with a row for each
        // problem, joined here by "; ". Returning 1 stops the query once the text passes 1000
        // bytes. Whatever ends up in `verdict`, only exactly "ok" lets the start go on.
        const auto collect = [](void* into, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(into);
            if (!text.empty()) text += "; ";
            text += values[0] ? values[0] : "";
            return text.size() > 1000 ? 1 : 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db_, "PRAGMA integrity_check", collect, &verdict, &error) != SQLITE_OK && !error) {
            verdict = sqlite3_errmsg(db_);
        }
        if (error) {
            verdict = error;
            sqlite3_free(error);
        }
        if (verdict != "ok")
            throw StoreError(fmt::format("{} fails its integrity check ({}): {}", file_.string(), verdict, kWhatToDo));
    }

    execute("PRAGMA journal_mode = WAL");
    // In WAL mode this level may lose the latest commits in a power cut, but it does not corrupt
    // the file.
    execute("PRAGMA synchronous = NORMAL");
    // SQLite leaves foreign keys off by default and keeps the setting per connection, so it is
    // needed at every opening.
    execute("PRAGMA foreign_keys = ON");
    int version = 0;
    {
        Statement read(*this, "PRAGMA user_version");
        if (read.step()) version = static_cast<int>(read.integer(0));
    }
    // Tables and version stamp are committed together, so a file cannot end up with tables but no
    // version. If an unstamped file already holds one of these tables, CREATE TABLE fails and the
    // start is refused.
    if (version == 0) {
        Transaction transaction(*this);
        execute(kSchema);
        execute(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
        transaction.commit();
        if (!isNew) opening_ = fmt::format("a new world begins in {}, which was empty", file_.string());
    } else if (version != kSchemaVersion) {
        throw StoreError(fmt::format("{} is of another version ({}): {}", file_.string(), version, kWhatToDo));
    }

    // Foreign keys are checked only when rows change, so rows already in the file are checked
    // here. A lord without an account passes only with a role id below 1000001, and a named
    // account must exist.
    Statement orphans(*this,
                      "SELECT count(*) FROM lords WHERE (account IS NULL AND roleId >= 1000001) OR "
                      "(account IS NOT NULL AND account NOT IN (SELECT name FROM accounts))");
    // A bare count(*) yields one row even for an empty table, so the result of the step needs no
    // check.
    orphans.step();
    if (const std::int64_t count = orphans.integer(0)) {
        throw StoreError(fmt::format("{} holds {} lords without accounts: {}", file_.string(), count, kWhatToDo));
    }
}

// Reads both files into memory and checks them against each other before anything is written. The
// import is then one transaction, and the files are renamed after it, so a failure up to the
// commit leaves them in place for the next start.
void Store::takeOver(const fs::path& folder) {
    const fs::path accountFile = folder / "accounts.save";
    const fs::path worldFile = folder / "world.save";
    if (!fs::exists(accountFile) && !fs::exists(worldFile)) {
        opening_ = fmt::format("a new world begins in {}", file_.string());
        return;
    }
    const auto load = [&](const fs::path& path, google::protobuf::Message& record) {
        try {
            loadRecord(path, record);
        } catch (const std::exception& error) {
            throw StoreError(
                fmt::format("{}: mend it or move it away, and the server begins without it", error.what()));
        }
    };
    AccountList accounts;
    World world;
    load(accountFile, accounts);
    load(worldFile, world);

    // The lord with the passport "veteran" may lack an account record; `writeLord` makes one when
    // it stores him.
    std::set<std::string> names = {"veteran"};
    for (const Account& account : accounts.accounts()) names.insert(account.name());
    for (const Lord& lord : world.lords()) {
        if (isPlayers(lord) && !names.contains(lord.role().passport())) {
            throw StoreError(fmt::format(
                "{} holds the lord of {:?}, whom {} does not know: put back the accounts file that belongs with it, or "
                "move both away and the server begins a new world",
                worldFile.string(), lord.role().passport(), accountFile.string()));
        }
    }

    Transaction transaction(*this);
    // Accounts go in before the lords who refer to them. `writeLord` then finds them present and
    // leaves their full records alone.
    for (const Account& account : accounts.accounts()) putAccount(account);
    saveWorld(world);
    transaction.commit();
    std::string taken;
    for (const fs::path& path : {accountFile, worldFile}) {
        if (!fs::exists(path)) continue;
        fs::rename(path, path.string() + ".taken");
        taken += fmt::format("{}{}", taken.empty() ? "" : " and ", path.filename().string());
    }
    opening_ = fmt::format("{} is taken over into {}, and kept aside as .taken", taken, file_.string());
}

std::vector<Account> Store::accounts() const {
    const std::scoped_lock lock(mutex_);
    std::vector<Account> found;
    Statement read(*this, "SELECT record FROM accounts ORDER BY name");
    while (read.step()) {
        if (!found.emplace_back().ParseFromString(read.bytes(0))) fail("an account's record is broken");
    }
    return found;
}

// An unknown name gives nullopt, while a record that cannot be parsed throws, so damage is not
// mistaken for a missing account.
std::optional<Account> Store::account(const std::string& name) const {
    const std::scoped_lock lock(mutex_);
    Statement read(*this, "SELECT record FROM accounts WHERE name = ?");
    read.bind(1, name);
    if (!read.step()) return std::nullopt;
    Account account;
    if (!account.ParseFromString(read.bytes(0))) fail("the account record of " + name + " is broken");
    return account;
}

void Store::putAccount(const Account& account) {
    const std::scoped_lock lock(mutex_);
    Transaction transaction(*this);
    // REPLACE deletes the old row and inserts a new one. The foreign key is checked when the
    // statement ends, by which time the name is back, so a lord who refers to the account is no
    // obstacle.
    Statement write(*this, "INSERT OR REPLACE INTO accounts(name, record) VALUES (?, ?)");
    write.bind(1, account.name()).bind(2, account.SerializeAsString()).step();
    transaction.commit();
}

// Besides building the world, this fills the remembered bytes that later saves compare with. On a
// database that already holds lords it must run before the first save, or known lords would be
// inserted again and fail on their unique role id.
World Store::world() {
    const std::scoped_lock lock(mutex_);
    World world;
    lords_.clear();
    chat_.clear();
    parts_.clear();
    const auto broken = [&](const std::string& what) {
        throw StoreError(fmt::format("{} holds a broken record ({}): {}", file_.string(), what, kWhatToDo));
    };
    {
        Statement read(*this, "SELECT place, roleId, record FROM lords ORDER BY place");
        while (read.step()) {
            std::string bytes = read.bytes(2);
            Lord& lord = *world.add_lords();
            // Rows and remembered bytes are both keyed by role id, so the id inside the record has
            // to agree with its column.
            if (!lord.ParseFromString(bytes) || lord.role().roleid() != read.integer(1)) {
                broken(fmt::format("lord {}", read.integer(1)));
            }
            // Rows come in order of place, so the last one read leaves the highest. Places 1, 2
            // and 5 make the next new lord 6; gaps are not refilled.
            lastPlace_ = static_cast<int>(read.integer(0));
            lords_.emplace(lord.role().roleid(), std::move(bytes));
        }
    }
    {
        Statement read(*this, "SELECT line, record FROM chat ORDER BY line");
        while (read.step()) {
            std::string bytes = read.bytes(1);
            if (!world.add_chat()->ParseFromString(bytes)) broken(fmt::format("chat line {}", read.integer(0)));
            chat_.emplace(static_cast<int>(read.integer(0)), std::move(bytes));
        }
    }
    {
        Statement read(*this, "SELECT part, record FROM world");
        while (read.step()) {
            const int number = static_cast<int>(read.integer(0));
            const FieldDescriptor* field = World::descriptor()->FindFieldByNumber(number);
            std::string bytes = read.bytes(1);
            // The checks on the field come first, because `MutableMessage` may be called only for
            // a single message field, and lords and chat are repeated. A part number that `World`
            // does not know is refused, not skipped.
            if (!field || field->number() == World::kLordsFieldNumber || field->number() == World::kChatFieldNumber ||
                !World::GetReflection()->MutableMessage(&world, field)->ParseFromString(bytes)) {
                broken(fmt::format("part {}", number));
            }
            parts_.emplace(number, std::move(bytes));
        }
    }
    return world;
}

// Makes the file match the given world: new and changed records are written, and whatever the
// world no longer has is deleted. It therefore needs the whole world; a partial one would lose the
// rest.
void Store::saveWorld(const World& world) {
    const std::scoped_lock lock(mutex_);
    Transaction transaction(*this);

    // Changes are gathered in locals and reach the members only after the commit. If any statement
    // throws, the file is rolled back and the members still describe it.
    std::vector<std::pair<int, std::string>> lordsWritten;
    std::vector<int> lordsGone;
    int lastPlace = lastPlace_;
    std::unordered_set<int> present;
    for (const Lord& lord : world.lords()) {
        const int id = lord.role().roleid();
        present.insert(id);
        const auto stored = lords_.find(id);
        if (auto bytes = writeLord(lord, stored == lords_.end() ? nullptr : &stored->second, lastPlace)) {
            lordsWritten.emplace_back(id, std::move(*bytes));
        }
    }
    for (const auto& [id, bytes] : lords_) {
        if (present.contains(id)) continue;
        // The temporary statement lasts until the semicolon, so it is reset before the next pass
        // binds the same one. The lord's account row stays.
        Statement(*this, "DELETE FROM lords WHERE roleId = ?").bind(1, id).step();
        lordsGone.push_back(id);
    }

    // Works on a copy, which replaces the original only once the commit has held.
    auto chat = chat_;
    writeChat(world.chat(), chat);

    std::vector<std::pair<int, std::string>> partsWritten;
    std::vector<int> partsGone;
    for (const FieldDescriptor* field : worldParts()) {
        const auto* reflection = World::GetReflection();
        const auto stored = parts_.find(field->number());
        // An unset part loses its row, whereas a part that is set but empty keeps one with zero
        // bytes, so the difference survives a reload.
        if (!reflection->HasField(world, field)) {
            if (stored == parts_.end()) continue;
            Statement(*this, "DELETE FROM world WHERE part = ?").bind(1, field->number()).step();
            partsGone.push_back(field->number());
            continue;
        }
        std::string bytes = reflection->GetMessage(world, field).SerializeAsString();
        // Comparing bytes errs on the harmless side: if equal content were serialized differently,
        // it would only cost one more write.
        if (stored != parts_.end() && stored->second == bytes) continue;
        Statement(*this, "INSERT OR REPLACE INTO world(part, record) VALUES (?, ?)")
            .bind(1, field->number())
            .bind(2, bytes)
            .step();
        partsWritten.emplace_back(field->number(), std::move(bytes));
    }

    transaction.commit();
    for (auto& [id, bytes] : lordsWritten) lords_[id] = std::move(bytes);
    for (const int id : lordsGone) lords_.erase(id);
    lastPlace_ = lastPlace;
    chat_.swap(chat);
    for (auto& [number, bytes] : partsWritten) parts_[number] = std::move(bytes);
    for (const int number : partsGone) parts_.erase(number);
}

// A smaller save for one lord, the chat or both; null leaves that part alone. It deletes no lord,
// but the chat must be complete, because stored lines missing from it are removed.
void Store::saveParts(const Lord* lord, const ChatLines* chat) {
    const std::scoped_lock lock(mutex_);
    Transaction transaction(*this);
    std::optional<std::string> lordWritten;
    int lastPlace = lastPlace_;
    if (lord) {
        const auto stored = lords_.find(lord->role().roleid());
        lordWritten = writeLord(*lord, stored == lords_.end() ? nullptr : &stored->second, lastPlace);
    }
    std::map<int, std::string> lines;
    if (chat) {
        lines = chat_;
        writeChat(*chat, lines);
    }
    transaction.commit();
    if (lordWritten) lords_[lord->role().roleid()] = std::move(*lordWritten);
    lastPlace_ = lastPlace;
    if (chat) chat_.swap(lines);
}

// Returns the bytes written, for the caller to remember after its commit, or nullopt if the stored
// ones are the same. A null `stored` means a new lord, who is inserted; otherwise his row is
// updated and keeps its place.
std::optional<std::string> Store::writeLord(const Lord& lord, const std::string* stored, int& lastPlace) {
    std::string bytes = lord.SerializeAsString();
    if (stored && *stored == bytes) return std::nullopt;
    const std::string& passport = lord.role().passport();
    if (isPlayers(lord)) {
        // A channel vouches for its players, so a lord of an account not yet made makes it as a log-in would.
        Account account;
        account.set_name(passport);
        // Must precede the lord's row, whose foreign key needs the account. IGNORE leaves an
        // existing account's record untouched.
        Statement(*this, "INSERT OR IGNORE INTO accounts(name, record) VALUES (?, ?)")
            .bind(1, passport)
            .bind(2, account.SerializeAsString())
            .step();
    }
    // Both statements number account, record and role id as 1, 2 and 3, so they share the binds
    // below. Only the insert has a fourth, the place.
    Statement write(*this, stored ? "UPDATE lords SET account = ?, record = ? WHERE roleId = ?"
                                  : "INSERT INTO lords(account, record, roleId, place) VALUES (?, ?, ?, ?)");
    if (isPlayers(lord)) {
        write.bind(1, passport);
    } else {
        write.bindNull(1);
    }
    write.bind(2, bytes).bind(3, lord.role().roleid());
    // Counts up the caller's copy, not the member. With 7 as the last place a new lord gets 8, and
    // after a rollback 8 is free again.
    if (!stored) write.bind(4, ++lastPlace);
    write.step();
    return bytes;
}

void Store::writeChat(const ChatLines& chat, std::map<int, std::string>& written) {
    std::set<int> present;
    for (const ChatLine& line : chat) {
        present.insert(line.index());
        std::string bytes = line.SerializeAsString();
        const auto stored = written.find(line.index());
        if (stored != written.end() && stored->second == bytes) continue;
        Statement(*this, "INSERT OR REPLACE INTO chat(line, record) VALUES (?, ?)")
            .bind(1, line.index())
            .bind(2, bytes)
            .step();
        written[line.index()] = std::move(bytes);
    }
    for (auto stored = written.begin(); stored != written.end();) {
        if (present.contains(stored->first)) {
            ++stored;
            continue;
        }
        Statement(*this, "DELETE FROM chat WHERE line = ?").bind(1, stored->first).step();
        // Erasing invalidates the iterator, so the loop goes on from the one that `erase` returns.
        stored = written.erase(stored);
    }
}

// Runs SQL without parameters or results, and may take several statements in one text, as the
// schema needs.
void Store::execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before its buffer is freed; freeing null does nothing.
        const std::string what = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError(fmt::format("{}: {}", file_.string(), what));
    }
}

sqlite3_stmt* Store::prepared(const char* sql) const {
    // Creates an empty slot on first use, which the prepare call then fills. If preparing fails,
    // the slot is removed, so that no null statement stays in the cache.
    auto& statement = statements_[sql];
    if (!statement && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        statements_.erase(sql);
        fail(sql);
    }
    return statement;
}

// Always throws. The SQLite text is that of the connection's latest call, so this should directly
// follow the call that failed.
void Store::fail(const std::string& what) const {
    throw StoreError(fmt::format("{}: {}: {}", file_.string(), sqlite3_errmsg(db_), what));
}

}  // namespace localserver
