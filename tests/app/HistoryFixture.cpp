/*
 * Gives tests short ways to open a history and to read a single value from it; OpenStore records a
 * refusal as a failure and returns null, which callers check before they use the store.
 */
#include "HistoryFixture.h"

#include <gtest/gtest.h>

#include "app/history/Sqlite.h"

namespace apptest {

std::unique_ptr<fitgame::history::HistoryStore> OpenStore(const std::string& path) {
  std::string error;
  auto s = fitgame::history::HistoryStore::Open(path, error);
  EXPECT_TRUE(s) << error;
  return s;
}

std::string AskText(fitgame::history::HistoryStore& s, const std::string& sql) {
  fitgame::history::Statement st(s.db(), sql);
  // A failed expectation does not end the helper, so the column is still read.
  EXPECT_EQ(st.Step(), SQLITE_ROW) << sql;
  return st.Text(0);
}

long long AskInt(fitgame::history::HistoryStore& s, const std::string& sql) {
  fitgame::history::Statement st(s.db(), sql);
  EXPECT_EQ(st.Step(), SQLITE_ROW) << sql;
  return st.Int(0);
}

}  // namespace apptest
