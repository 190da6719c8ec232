// The host guide's example session is the game's own: played into the
// executable, its out lines (log lines left out) are the guide's, line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "ChildProcess.h"

namespace {

// The fenced block that follows `marker` in the guide.
std::string BlockAfter(const std::string& doc, const std::string& marker) {
  const size_t at = doc.find(marker);
  if (at == std::string::npos) return {};
  const size_t open = doc.find("```\n", at);
  const size_t close = doc.find("\n```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return {};
  return doc.substr(open + 4, close - open - 4);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(HostGuide, TheExampleSessionPlaysBackLineForLine) {
  std::ifstream f(std::string(FITGAME_SOURCE_DIR) + "/docs/host-guide.md");
  ASSERT_TRUE(f) << "docs/host-guide.md";
  std::stringstream doc;
  doc << f.rdbuf();
  const std::string in = BlockAfter(doc.str(), "<!-- session-in -->");
  const auto expected = Lines(BlockAfter(doc.str(), "<!-- session-out -->"));
  ASSERT_FALSE(in.empty());
  ASSERT_GT(expected.size(), 10u);
  auto r = apptest::RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--host", "stdio"}, in + "\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  std::vector<std::string> got;
  for (const auto& l : r.lines)
    if (l.rfind("log ", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, expected);
}

}  // namespace
