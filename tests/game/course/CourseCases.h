#pragma once
// The five courses on both machine types: a treadmill (type "1") and a
// resistance machine (type "2") see a course from different cameras, on
// the lagoon even from different tracks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace course_test {

struct CourseAndMachine {
  const char* scene;
  const char* machineType;
};

inline std::ostream& operator<<(std::ostream& os, const CourseAndMachine& c) {
  return os << c.scene << " type " << c.machineType;
}

inline const CourseAndMachine kCoursesAndMachines[] = {
    {"S1_OlympicStadium", "1"}, {"S1_OlympicStadium", "2"}, {"S2_Demo_Scene_Lake", "1"}, {"S2_Demo_Scene_Lake", "2"},
    {"S4_LagoonDemo", "1"},     {"S4_LagoonDemo", "2"},     {"S5_CanyonRun", "1"},       {"S5_CanyonRun", "2"},
    {"S6_SnowForest", "1"},     {"S6_SnowForest", "2"}};

inline std::string CaseName(const ::testing::TestParamInfo<CourseAndMachine>& info) {
  return std::string(info.param.scene) + "_type" + info.param.machineType;
}

}  // namespace course_test
