/*
 * Wraps SQLite's C calls. A Statement that fails to prepare stays null: Bind then does nothing and
 * Step returns an error, so callers need to check only Step or Run. Bind comes first, then Step,
 * and columns are read only while Step gives SQLITE_ROW.
 */
#include "app/history/Sqlite.h"

namespace fitgame::history {

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Parameters count from 1, columns from 0. Returning the statement lets calls be chained.
Statement& Statement::Bind(int i, long long v) {
  if (stmt_) sqlite3_bind_int64(stmt_, i, v);
  return *this;
}
Statement& Statement::Bind(int i, double v) {
  if (stmt_) sqlite3_bind_double(stmt_, i, v);
  return *this;
}
Statement& Statement::Bind(int i, const std::string& v) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so `v` may be gone before Step.
  if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::Bind(int i, std::nullopt_t) {
  if (stmt_) sqlite3_bind_null(stmt_, i);
  return *this;
}

int Statement::Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

bool Statement::Run() {
  int rc;
  while ((rc = Step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

// sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL.
void Statement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

long long Statement::Int(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::Real(int col) const { return sqlite3_column_double(stmt_, col); }
std::string Statement::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  // The length is asked for after the text, because fetching the text may convert it and change
  // its size.
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}
bool Statement::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
std::optional<long long> Statement::OptInt(int col) const {
  return IsNull(col) ? std::nullopt : std::optional<long long>(Int(col));
}
std::optional<double> Statement::OptReal(int col) const {
  return IsNull(col) ? std::nullopt : std::optional<double>(Real(col));
}

// May hold several statements; those before the failing one have run, so a caller inside a
// transaction must roll back.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : ErrorOf(db);
  sqlite3_free(msg);
  return false;
}

// The next call on the connection can overwrite this error, so ask at once.
std::string ErrorOf(sqlite3* db) {
  return std::string(sqlite3_errmsg(db)) + " (" + sqlite3_errstr(sqlite3_extended_errcode(db)) + ")";
}

}  // namespace fitgame::history
