#pragma once
#include <optional>
#include <string>

// The host application's bridge class and the static field holding its object.
inline constexpr const char* kHostClass = "com.company.product.OverrideStageActivity";
inline constexpr const char* kHostInstanceField = "instance";

// One guarded call on the host bridge: any failure (no host, missing class,
// field or method, an error raised by the host) is caught and ignored.
void CallHost(const std::string& method, const std::optional<std::string>& arg = std::nullopt);
