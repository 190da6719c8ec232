/*
 * Finds and maps the CJK font file and bakes its glyphs into an ImGui atlas, either directly or on
 * a worker thread. UiFontJob gathers the characters, loads the font and builds the atlas in the
 * background, and Take waits for it and hands the results over.
 */
#include "engine/render/backend/UiFont.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace fe {

// Any failure leaves the object without a mapping instead of raising an error.
UiFontData::UiFontData(const FontFile& file) : file_(file) {
  const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      bytes_ = p;
      size_ = static_cast<size_t>(st.st_size);
    }
  }
  // The mapping stays valid after the descriptor is closed.
  close(fd);
}

UiFontData::~UiFontData() { unmap(); }

UiFontData& UiFontData::operator=(UiFontData&& o) noexcept {
  if (this != &o) {
    unmap();
    file_ = std::move(o.file_);
    // Emptying the source keeps its destructor from unmapping the same bytes.
    bytes_ = std::exchange(o.bytes_, nullptr);
    size_ = std::exchange(o.size_, 0);
  }
  return *this;
}

void UiFontData::unmap() {
  if (bytes_) munmap(bytes_, size_);
  bytes_ = nullptr;
  size_ = 0;
}

UiFontData LoadUiFontData() {
  auto f = FindFont(CjkFontCandidates());
  return f ? UiFontData(*f) : UiFontData();
}

ImFont* AddUiFont(ImFontAtlas& atlas, UiFontData& data, const GlyphSet& glyphs, GlyphRanges& ranges) {
  if (data.empty()) return nullptr;
  ImFontGlyphRangesBuilder b;
  b.AddRanges(atlas.GetGlyphRangesDefault());
  for (uint32_t cp : glyphs)
    if (cp <= 0xFFFF) b.AddChar(static_cast<ImWchar>(cp));
  // The atlas keeps a pointer to these ranges, so the caller owns them and must keep them as long
  // as the font is in use.
  ranges = std::make_unique<ImVector<ImWchar>>();
  b.BuildRanges(ranges.get());
  ImFontConfig cfg;
  cfg.FontNo = data.file().face;
  cfg.OversampleH = 1;               // the atlas stays small; text is drawn near its size
  cfg.FontDataOwnedByAtlas = false;  // the mapping serves every rebuild; it is only read
  ImFont* font =
      atlas.AddFontFromMemoryTTF(data.bytes(), static_cast<int>(data.size()), kUiFontPixels, &cfg, ranges->Data);
  if (font && !atlas.Build()) return nullptr;
  return font;
}

UiFontJob::UiFontJob(std::string contentDir) {
  result_.contentDir = std::move(contentDir);
  // Only the worker touches result_ until it is joined, so no lock is needed. An early return
  // still leaves the characters gathered so far.
  worker_ = std::thread([this] {
    Result& r = result_;
    AddContentGlyphs(r.contentDir, r.content);
    AddGameGlyphs(r.glyphs);
    r.glyphs.insert(r.content.begin(), r.content.end());
    r.data = LoadUiFontData();
    if (r.data.empty()) return;
    r.atlas.reset(IM_NEW(ImFontAtlas)());
    r.font = AddUiFont(*r.atlas, r.data, r.glyphs, r.ranges);
    if (!r.font) {
      r.atlas.reset();
      return;
    }
    // The pixels the GL backend uploads, made here too.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The atlas caches these pixels, so the later upload need not convert them on the main thread.
    r.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  });
}

UiFontJob::~UiFontJob() {
  if (worker_.joinable()) worker_.join();
}

// Moves the results out, so it is meant to be called once.
UiFontJob::Result UiFontJob::Take() {
  if (worker_.joinable()) worker_.join();
  return std::move(result_);
}

}  // namespace fe
