// Arbitrary bytes as a workout history (--history-db): the store refuses a
// file that is not one of ours without writing to it; one it opens lists,
// reads and exports whatever its rows hold without harm, and the exports
// keep their form (a FIT file's sizes agree, a TCX document parses).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "app/export/FitExport.h"
#include "app/export/TcxExport.h"
#include "app/history/HistoryStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kTarget = "history_file";

void Check(bool ok, const char* what) { fuzz::Check(ok, kTarget, what); }

const std::string& DbPath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_history_XXXXXX";
    const int fd = mkstemp(name);
    Check(fd >= 0, "no temporary file");
    close(fd);
    return std::string(name);
  }();
  return path;
}

void Remove() {
  std::error_code ec;
  for (const char* end : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(DbPath() + end, ec);
}

uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Remove();
  {
    std::FILE* f = std::fopen(DbPath().c_str(), "wb");
    Check(f != nullptr, "the temporary file cannot be written");
    Check(std::fwrite(data, 1, size, f) == size, "the temporary file cannot be written");
    std::fclose(f);
  }
  std::string error;
  auto store = fitgame::history::HistoryStore::Open(DbPath(), error);
  if (!store) {
    Check(!error.empty(), "a refusal without a reason");
    Check(std::filesystem::file_size(DbPath()) == size, "a refused file was changed");
    Remove();
    return 0;
  }
  int exported = 0;
  for (const auto& w : store->List()) {
    if (++exported > 4) break;
    auto record = store->Record(w.id);
    // A damaged file can list a row (through its index) that it cannot read
    // back by id; the export then says there is no such workout.
    if (!record) continue;
    const std::string fit = fitgame::exporting::FitOf(*record);
    Check(fit.size() >= 16 && fit[0] == 14 && fit.compare(8, 4, ".FIT") == 0, "a FIT file without its header");
    Check(Le32(fit, 4) + 16 == fit.size(), "a FIT file's data size disagrees with its length");
    const std::string tcx = fitgame::exporting::TcxOf(*record);
    pugi::xml_document doc;
    Check(doc.load_buffer(tcx.data(), tcx.size()), "a TCX document that does not parse");
  }
  store.reset();
  Remove();
  return 0;
}
