#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

// The table of eight finishers shown after a race: the user first, then seven
// computer runners whose results are derived from the user's so the rows come
// out ordered. Activating the panel is what builds the table.
class RankPage : public fe::Component {
 public:
  // One row's values, as texts without units.
  struct RankData {
    std::string ID;
    std::string speed;  // km/h, one decimal
    std::string dis;    // km, one decimal
    std::string time;   // minutes, one decimal
  };

  // Binds a row object to its four labels and writes the row's values; a
  // missing label is logged as the page's.
  class RankItem {
   public:
    RankItem(const RankPage& page, fe::SceneObject* go, const RankData& rankData);

    fe::Ref<fe::SceneObject> go;
    fe::Ref<fe::Text> textID;
    fe::Ref<fe::Text> textSpeed;
    fe::Ref<fe::Text> textDis;
    fe::Ref<fe::Text> textTime;

    const RankData& data() const { return rankData; }

   private:
    RankData rankData;
  };

  static constexpr int kRowCount = 8;

  std::vector<fe::Ref<fe::SceneObject>> rankListGos;
  std::vector<RankData> rankListDatas;
  std::vector<RankItem> rankItemDatas;
  std::vector<std::string> names;

  RankPage();

  void InitData();

  // A row's average speed in km/h; a time of exactly 0 minutes gives 0, not a
  // division by zero.
  static float RowSpeed(float km, float minutes);

  void OnEnable() override;
  void Start() override;

  // The robot names as the page keeps them (comma separated).
  const std::string& robotNames() const { return nameStr; }

 private:
  std::string nameStr;
};
