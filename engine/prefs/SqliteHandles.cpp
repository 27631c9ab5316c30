/*
 * Wraps SQLite's C calls so that handles free themselves and failures come back as null or false,
 * with the reason left on the connection.
 */
#include "engine/prefs/SqliteHandles.h"

#include <sqlite3.h>

namespace engine {

void ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement Prepare(sqlite3* db, const char* sql, unsigned flags) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, sql, -1, flags, &stmt, nullptr);
    return Statement(stmt);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // The result is kept first; the reset ends the statement, and clearing drops pointers to text
    // the caller may free.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace engine
