#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/host/HostBridge.h"

struct JavaVM_;

namespace fe {
class MessageQueue;
}

namespace fitgame {

// The host bridge over JNI: the bridge class by its qualified name, its
// static field, a void method with zero or one String. A Java exception is
// cleared and comes back to the caller as a HostError. The Java side sends
// messages in through com.company.product.FitGame's native methods, which
// post to the message queue of the game that made this host.
class JniHost {
 public:
  // Desktop: starts a JVM with this class path, or joins the one already
  // running in the process (a JVM can be created only once per process, so
  // it is never destroyed). Null with a reason when that fails.
  static std::unique_ptr<JniHost> Create(const std::string& classPath, fe::MessageQueue& messages, std::string& error);
  // A VM that is already running (Android: the app's VM).
  static std::unique_ptr<JniHost> Attach(JavaVM_* vm, fe::MessageQueue& messages, std::string& error);
  ~JniHost();

  std::shared_ptr<fe::HostBridge> bridge() const { return bridge_; }
  // The history the Java side chose with FitGame.setHistory since the last
  // call: a file ("" the default one) or none; nullopt when it chose nothing.
  static std::optional<std::optional<std::string>> TakeHistoryRequest();

 private:
  JniHost() = default;
  std::shared_ptr<fe::HostBridge> bridge_;
};

}  // namespace fitgame
