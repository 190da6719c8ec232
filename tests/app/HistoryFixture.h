#pragma once
#include <memory>
#include <string>

#include "app/history/HistoryStore.h"

namespace apptest {

// Opens a workout history, failing the test with the reason when refused.
std::unique_ptr<fitgame::history::HistoryStore> OpenStore(const std::string& path);
// The first column of the first row a query gives ("" without a row).
std::string AskText(fitgame::history::HistoryStore& s, const std::string& sql);
long long AskInt(fitgame::history::HistoryStore& s, const std::string& sql);

}  // namespace apptest
