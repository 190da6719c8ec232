#include "engine/render/GlyphSet.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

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
void addJsonStrings(const nlohmann::json& j, GlyphSet& out) {
  if (j.is_string()) {
    AddGlyphs(j.get_ref<const std::string&>(), out);
  } else if (j.is_structured()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (j.is_object()) AddGlyphs(it.key(), out);
      addJsonStrings(*it, out);
    }
  }
}
}  // namespace

void AddContentGlyphs(const std::string& dir, GlyphSet& out) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) addJsonStrings(j, out);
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
