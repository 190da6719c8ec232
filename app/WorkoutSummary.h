#pragma once
#include <string>

#include "app/SimMachine.h"

namespace fitgame {

// What a host that keeps the workout's figures itself (the simulated machine,
// a Bluetooth machine) does on "uploadScore": logs them, as `who`, and with a
// file named writes them there as JSON.
void UploadSummary(const std::string& who, const SimSummary& s, const std::string& machineTypeIndex,
                   const std::string& userJson, const std::string& file);
std::string SummaryJson(const SimSummary& s, const std::string& machineTypeIndex, const std::string& userJson);

}  // namespace fitgame
