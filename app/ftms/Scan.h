#pragma once
#include <string>
#include <vector>

namespace fitgame::ftms {

// `fitgame --scan-machines`: discovers for `seconds` and returns one line a
// fitness machine or strap ("machine ADDRESS TYPE NAME"); false with the
// reason when BlueZ or an adapter is missing.
bool ScanMachines(double seconds, std::vector<std::string>& lines, std::string& error);

}  // namespace fitgame::ftms
