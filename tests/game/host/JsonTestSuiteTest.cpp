// Every file of the public JSON parser test suite through the record decoder:
// y_ texts are valid JSON, n_ texts are not, i_ texts may go either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "game/host/ExtString.h"
#include "game/host/Records.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The decoder's contract, restated as the JSON kinds each field accepts.
using Accepts = bool (*)(const json&);
bool TextOrNull(const json& v) { return v.is_string() || v.is_null(); }
bool AnyNumber(const json& v) { return v.is_number(); }
bool Int32(const json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 2147483647u;
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i >= -2147483648LL && i <= 2147483647LL;
  }
  return false;
}
bool Boolean(const json& v) { return v.is_boolean(); }

template <class T>
std::map<std::string, Accepts> FieldKinds();
template <>
std::map<std::string, Accepts> FieldKinds<StageBean>() {
  return {{"speed", AnyNumber},    {"distance", TextOrNull},       {"elapsedTime", TextOrNull},
          {"slop", TextOrNull},    {"expendedEnergy", TextOrNull}, {"heartRate", TextOrNull},
          {"cadence", TextOrNull}, {"resistance", TextOrNull},     {"stepCount", TextOrNull}};
}
template <>
std::map<std::string, Accepts> FieldKinds<UserData>() {
  return {{"userName", TextOrNull}, {"sex", TextOrNull}, {"machineTypeIndex", TextOrNull}};
}
template <>
std::map<std::string, Accepts> FieldKinds<SceneInfo>() {
  return {{"endPoint", Boolean}, {"pointDistance", Int32}};
}
template <>
std::map<std::string, Accepts> FieldKinds<ControlData>() {
  return {{"command", TextOrNull}};
}

// True when the text's top level is an object and no member of it (every
// occurrence, duplicates included) has a kind its field refuses.
template <class T>
bool ObjectWithoutMismatch(const std::string& text) {
  const auto kinds = FieldKinds<T>();
  bool mismatch = false, topIsObject = false;
  Accepts pending = nullptr;
  json::parser_callback_t cb = [&](int depth, json::parse_event_t ev, json& parsed) {
    if (depth == 0 && ev == json::parse_event_t::object_start) topIsObject = true;
    if (depth == 1 && ev == json::parse_event_t::key) {
      auto it = kinds.find(parsed.get<std::string>());
      pending = it == kinds.end() ? nullptr : it->second;
    }
    // A member's scalar value comes at depth 1; an object or array value
    // starts at depth 1 too (the depth before entering it).
    if (pending && depth == 1 && ev == json::parse_event_t::value) {
      if (!pending(parsed)) mismatch = true;
      pending = nullptr;
    }
    if (pending && depth == 1 && (ev == json::parse_event_t::object_start || ev == json::parse_event_t::array_start)) {
      mismatch = true;
      pending = nullptr;
    }
    return true;
  };
  const json ignored = json::parse(text, cb, false);
  (void)ignored;
  return topIsObject && !mismatch;
}

// The suite lives beside the repository, not in it. The environment
// variable FITGAME_SHARED_DATA, when set, wins over the folder the build was
// configured with (the CMake option of the same name).
fs::path SuiteDir() {
  const char* env = std::getenv("FITGAME_SHARED_DATA");
  return fs::path(env && *env ? env : FITGAME_SHARED_DATA) / "JSONTestSuite" / "test_parsing";
}

// True when the run may go without the data (a fresh clone); CI sets
// FITGAME_REQUIRE_SHARED_DATA=1 so that missing data fails instead.
bool SharedDataRequired() {
  const char* v = std::getenv("FITGAME_REQUIRE_SHARED_DATA");
  return v && std::string_view(v) != "" && std::string_view(v) != "0";
}

template <class T>
void RunSuite(const char* record) {
  const fs::path dir = SuiteDir();
  if (!fs::is_directory(dir)) {
    const std::string why = "no JSON parser test suite at " + dir.string() +
                            "; point the FITGAME_SHARED_DATA CMake option or environment variable at the folder "
                            "that holds JSONTestSuite/";
    if (SharedDataRequired()) FAIL() << why << " (FITGAME_REQUIRE_SHARED_DATA is set)";
    GTEST_SKIP() << why;
  }
  int files = 0, yDecoded = 0, nRejected = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string text = ReadAll(entry.path());
    std::string error;
    const bool decoded = ExtString::J2o<T>(text, error) != nullptr;  // must not crash, whatever the file
    ++files;
    if (name.starts_with("n_")) {
      EXPECT_FALSE(decoded) << record << ": accepted invalid JSON " << name;
      nRejected += !decoded;
    } else if (name.starts_with("y_")) {
      ASSERT_TRUE(json::accept(text)) << name << " is valid JSON";
      if (ObjectWithoutMismatch<T>(text)) {
        EXPECT_TRUE(decoded) << record << ": refused " << name << ": " << error;
        yDecoded += decoded;
      } else {
        EXPECT_FALSE(decoded) << record << ": " << name << " is no object or has a mismatched field";
      }
    }
  }
  EXPECT_GT(files, 300);
  EXPECT_GT(nRejected, 150);
  EXPECT_GT(yDecoded, 10);
}

TEST(JsonTestSuite, StageBean) { RunSuite<StageBean>("StageBean"); }
TEST(JsonTestSuite, UserData) { RunSuite<UserData>("UserData"); }
TEST(JsonTestSuite, SceneInfo) { RunSuite<SceneInfo>("SceneInfo"); }
TEST(JsonTestSuite, ControlData) { RunSuite<ControlData>("ControlData"); }

}  // namespace
