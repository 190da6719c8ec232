#pragma once
#include <sqlite3.h>

#include <string>

namespace fitgame::history {

// Marks a database as ours (PRAGMA application_id): "FGWH".
inline constexpr int kApplicationId = 0x46475748;

// The number of the newest schema: the count of migration steps.
int LatestSchema();

// Runs the steps that take a database of ours from schema `from` to `to`,
// each step in its own transaction, setting user_version after each.
bool Migrate(sqlite3* db, int from, int to, std::string& error);

}  // namespace fitgame::history
