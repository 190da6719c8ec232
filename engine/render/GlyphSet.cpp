#include "engine/render/GlyphSet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/HexDigit.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Widgets.h"

namespace fe {

void AddGlyphs(std::string_view s, GlyphSet& out) {
  for (size_t i = 0; i < s.size();) {
    const utf8::Decoded d = utf8::DecodeAt(s, i);
    if (d.valid && d.codePoint >= 0x80) out.insert(d.codePoint);
    i += d.size;
  }
}

void AddSceneGlyphs(const Scene& scene, GlyphSet& out) {
  for (auto* o : scene.AllObjects()) {
    if (auto* t = o->GetComponent<Text>()) AddGlyphs(t->text, out);
    if (auto* d = o->GetComponent<Dropdown>())
      for (auto& opt : d->options) AddGlyphs(opt, out);
  }
}

namespace {

// The code unit of a \uXXXX escape at text[at] ('\\' at at - 1), or -1.
long escapedUnit(std::string_view text, size_t at) {
  if (at + 5 > text.size() || text[at] != 'u') return -1;
  long v = 0;
  for (size_t k = 1; k <= 4; ++k) {
    const int d = HexDigitValue(text[at + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The characters beyond ASCII inside the strings (keys too) of JSON text,
// escapes decoded; outside strings JSON is ASCII. Reading the text this way
// is some fifty times quicker than parsing it.
void addStringGlyphs(std::string_view text, GlyphSet& out) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      inString = !inString;
    } else if (inString && c == '\\') {
      const long unit = escapedUnit(text, i + 1);
      if (unit < 0) {
        ++i;  // \" \\ \n ...: one escaped character
        continue;
      }
      long cp = unit;
      i += 5;
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] == '\\') {
        const long low = escapedUnit(text, i + 2);
        if (low >= 0xDC00 && low < 0xE000) {
          cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
      }
      if (cp >= 0x80 && (cp < 0xD800 || cp >= 0xE000)) out.insert(static_cast<uint32_t>(cp));
    } else if (inString && static_cast<unsigned char>(c) >= 0x80) {
      const utf8::Decoded d = utf8::DecodeAt(text, i);
      if (d.valid) out.insert(d.codePoint);
      i += d.size - 1;
    }
  }
}

}  // namespace

void AddContentGlyphs(const std::string& dir, GlyphSet& out) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string text(static_cast<size_t>(it->file_size(ec)), '\0');
    if (ec || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) continue;
    GlyphSet found;
    addStringGlyphs(text, found);
    // A file that is not JSON gives nothing; only one that brings new
    // characters needs the (slower) check.
    if (std::any_of(found.begin(), found.end(), [&](uint32_t cp) { return !out.count(cp); }) &&
        nlohmann::json::accept(text))
      out.merge(found);
  }
}

void AddGameGlyphs(GlyphSet& out) {
  // Digits, units and signs of the live readings, and the names a host may
  // send that no scene holds.
  static const char* kTexts[] = {
      "km/h m km min s % ：·—…“”（）【】，。！？、",
      "速度 距离 时间 热量 心率 踏频 阻力 坡度 步数 千卡 公里 分钟 秒 米 排名 名次 用户 玩家 机器人 完成 用时 开始 "
      "暂停 继续 "
      "停止 结束 退出 返回 确定 取消 加载中 正在加载 倒计时 第一 第二 第三 第四 第五 第六 第七 第八 名 你 我",
      // Words the scripts write: the countdown's, the trail's edge hint.
      "正在匹配玩家 准备出发 转向以继续",
      // The default players' names (the simulated machine's user, the game's own).
      "李明 小明",
  };
  for (auto* t : kTexts) AddGlyphs(t, out);
}

const std::vector<FontFile>& CjkFontCandidates() {
  static const std::vector<FontFile> k = {
      {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
      {"/usr/share/fonts/truetype/arphic/uming.ttc", 0},
  };
  return k;
}

std::optional<FontFile> FindFont(const std::vector<FontFile>& candidates) {
  for (auto& f : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(f.path, ec)) return f;
  }
  return std::nullopt;
}

}  // namespace fe
