/*
 * Wraps SQLite connections, prepared statements and transactions, and reports SQLite's failures
 * through return values. A Database is opened first; a Statement is prepared on its handle, given
 * its values, then stepped through rows or run to completion, where an earlier prepare or bind
 * failure also shows up. A Transaction keeps a reference to its Database, which must outlive it,
 * and undoes the writes made on that connection unless commit() succeeds.
 */
#include "service/sqlite_db.h"

#include <sqlite3.h>

#include <mutex>

namespace svc::sql {

Database::~Database() {
    close();
}

bool Database::open(const std::string& path) {
    close();
    // The memory statistics take a process-wide mutex at every allocation, which serialises
    // readers on their own connections. Only possible before SQLite starts; later calls are refused
    // harmlessly.
    static std::once_flag configured{};
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    const int flags{SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX};
    // SQLite usually hands back a handle even when opening fails. It stays in db_ so that
    // lastError() can read the reason; the next open() or the destructor closes it.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    return true;
}

void Database::close() {
    if (db_ != nullptr) {
        // Unlike sqlite3_close, this accepts statements not yet finalized and frees the connection
        // after the last of them.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::execute(const char* sqlText) {
    return db_ != nullptr && sqlite3_exec(db_, sqlText, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::lastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "database not open";
}

std::int64_t Database::lastInsertId() const {
    return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

Statement::Statement(Database& db, const char* sqlText) {
    if (db.handle() == nullptr ||
        sqlite3_prepare_v2(db.handle(), sqlText, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::reset() {
    if (stmt_ != nullptr) {
        // Resetting alone would keep the old values, so they are cleared as well; a parameter not
        // bound again is NULL.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    bindOk_ = true;
}

Statement& Statement::bindInteger(int index, std::int64_t value) {
    // A failure sticks: later binds are skipped and step() answers Error until reset(), so a chain
    // of binds needs no check of its own.
    bindOk_ = bindOk_ && stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
    return *this;
}

Statement& Statement::bind(int index, double value) {
    bindOk_ = bindOk_ && stmt_ != nullptr && sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    bindOk_ = bindOk_ && stmt_ != nullptr &&
              sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
                  SQLITE_OK;
    return *this;
}

Statement& Statement::bindNull(int index) {
    bindOk_ = bindOk_ && stmt_ != nullptr && sqlite3_bind_null(stmt_, index) == SQLITE_OK;
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view{*value}) : bindNull(index);
}

StepResult Statement::step() {
    if (!ok()) {
        return StepResult::Error;
    }
    switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
        return StepResult::Row;
    case SQLITE_DONE:
        return StepResult::Done;
    default:
        return StepResult::Error;
    }
}

bool Statement::run() {
    return step() == StepResult::Done;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::text(int column) const {
    // The text is fetched before its byte count because the fetch may convert the value and change
    // its length. NULL reads as an empty string; isNull() tells the two apart.
    const unsigned char* value{sqlite3_column_text(stmt_, column)};
    if (value == nullptr) {
        return {};
    }
    return std::string{reinterpret_cast<const char*>(value),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : db_{db}, active_{db.execute("BEGIN IMMEDIATE")} {}

Transaction::~Transaction() {
    if (active_) {
        db_.execute("ROLLBACK");
    }
}

bool Transaction::commit() {
    if (!active_) {
        return false;
    }
    // Cleared first so the destructor does not roll back again. A failed COMMIT can leave the
    // transaction open, hence the ROLLBACK below.
    active_ = false;
    if (db_.execute("COMMIT")) {
        return true;
    }
    db_.execute("ROLLBACK");
    return false;
}

} // namespace svc::sql
