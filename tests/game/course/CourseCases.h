#pragma once
// The race courses of the build list on both machine types: a treadmill
// (type "1") and a resistance machine (type "2") see a course from
// different cameras, on the lagoon even from different tracks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/BuildList.h"

namespace course_test {

struct CourseAndMachine {
  std::string scene;
  const char* machineType;
};

inline std::ostream& operator<<(std::ostream& os, const CourseAndMachine& c) {
  return os << c.scene << " type " << c.machineType;
}

// Every scene of the build list with a finish line is a race course.
inline std::vector<std::string> RaceCourses() { return fe::test::BuildScenesPlacing("FinishLine"); }

inline std::vector<CourseAndMachine> CoursesAndMachines() {
  std::vector<CourseAndMachine> out;
  for (const std::string& scene : RaceCourses())
    for (const char* type : {"1", "2"}) out.push_back({scene, type});
  return out;
}

inline std::string CaseName(const ::testing::TestParamInfo<CourseAndMachine>& info) {
  return fe::test::CaseNameOf(info.param.scene) + "_type" + info.param.machineType;
}

}  // namespace course_test
