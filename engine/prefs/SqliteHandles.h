#pragma once
// Owning handles of SQLite connections and statements, and the few calls that the store and its
// writer both make on them.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null when the statement does not compile.
Statement Prepare(sqlite3* db, const char* sql, unsigned flags = 0);
bool Exec(sqlite3* db, const char* sql);
// Runs a prepared statement to completion and leaves it ready for the next call.
bool Run(sqlite3_stmt* stmt);
// The connection's last error, or what a connection that could not be allocated means.
std::string ErrorText(sqlite3* db);

}  // namespace engine
