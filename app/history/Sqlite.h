#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

namespace fitgame::history {

// One prepared statement; values are bound by position (from 1), never
// pasted into the SQL text.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int i, long long v);
  Statement& Bind(int i, double v);
  Statement& Bind(int i, const std::string& v);
  Statement& Bind(int i, std::nullopt_t);
  template <class T>
  Statement& Bind(int i, const std::optional<T>& v) {
    return v ? Bind(i, *v) : Bind(i, std::nullopt);
  }
  Statement& Bind(int i, int v) { return Bind(i, static_cast<long long>(v)); }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Step to the end; false on an error.
  bool Run();
  void Reset();

  long long Int(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;
  bool IsNull(int col) const;
  std::optional<long long> OptInt(int col) const;
  std::optional<double> OptReal(int col) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs SQL without values (schema steps, pragmas). False with the reason.
bool Exec(sqlite3* db, const char* sql, std::string& error);
// "the reason (code name)" for the connection's last error.
std::string ErrorOf(sqlite3* db);

}  // namespace fitgame::history
