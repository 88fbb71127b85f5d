#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// Thin RAII wrappers over SQLite. Every value reaches SQL through a bound parameter; the only
// SQL texts are the string literals of the store.
namespace svc::sql {

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const std::string& path);
    void close();
    // For statements without parameters (schema, pragmas, transaction control).
    bool execute(const char* sqlText);
    std::string lastError() const;
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_{nullptr};
};

enum class StepResult { Row, Done, Error };

class Statement {
public:
    Statement(Database& db, const char* sqlText);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr && bindOk_; }

    // Parameters are numbered from 1, in the order of the "?" in the SQL text.
    template <std::integral T> Statement& bind(int index, T value) {
        return bindInteger(index, static_cast<std::int64_t>(value));
    }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view{value}); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view{value}); }
    Statement& bindNull(int index);
    Statement& bind(int index, const std::optional<std::string>& value);

    Statement& bindInteger(int index, std::int64_t value);

    // Back to the start with no values bound, to run again.
    void reset();
    StepResult step();
    // Runs a statement that returns no rows; true when it completed.
    bool run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_{nullptr};
    bool bindOk_{true};
};

// BEGIN IMMEDIATE on construction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();

private:
    Database& db_;
    bool active_{false};
};

} // namespace svc::sql
