#include "app/screens/status.h"

#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

namespace {

// Layers of the panel bank, by index.
constexpr int kFullIcon = 9;          // icon i of a full 10 points: layer 9 - i
constexpr int kPartIcon = 19;         // the last icon of fewer than 10 points: layer 19 - i
constexpr int kVirelUnitsHigh = 20;   // units 5..9
constexpr int kVirelUnitsLow = 21;    // units 0..4, and the last digit of 100
constexpr int kVirelTensBase = 21;    // tens 1..9: layer 21 + tens
constexpr int kVirelHundredMid = 31;  // the middle digit of 100
constexpr int kVirelHundred = 32;     // the first digit of 100
constexpr int kDayBase = 43;          // day d (1..10): layer 43 - d
constexpr int kCityRoute = 43;
constexpr int kEscapeRoute = 44;
constexpr int kPrisonRoute = 45;
constexpr int kIcons = 10;

int16_t ValueOf(const int16_t* reg) {
  return reg ? *reg : int16_t{0};
}

bool IsDay(int days) {
  return days >= 1 && days <= 10;
}

}  // namespace

TStatus::TStatus(TScnPlay& player) : player_(player) {}
TStatus::~TStatus() {
  // The player outlives the panel: it must not call into it afterwards.
  if (player_.OnRedrawOverlay.Context == this) player_.OnRedrawOverlay.Clear();
}

void TStatus::Init() {
  if (!bank_) bank_ = player_.LoadMbf(platform::texts::Sjis("DATA\\パネル.mbf"));
  prison_days_ = player_.FindRegister("$.DaysPrison");
  escape_days_ = player_.FindRegister("$.DaysEscape");
  city_days_ = player_.FindRegister("$.DaysCity");
  virel_ = player_.FindRegister("$.VirelPoint");
  vostane_ = player_.FindRegister("$.VostanePoint");
  player_.OnRedrawOverlay = TScnHook<void(TScnPlay*)>::Bind<&TStatus::DrawOverlay>(this);
  shown_ = 1;
}

void TStatus::DrawLayer(int index) {
  std::shared_ptr<TDIBUnit> layer = bank_->GetUnit(index);
  if (layer) player_.box.Blit(nullptr, layer.get(), layer->HotX, layer->HotY);
}

void TStatus::Draw() {
  if (!shown_ || !bank_) return;
  int route = 0;
  int day = 0;
  if (IsDay(ValueOf(city_days_))) {
    route = kCityRoute;
    day = ValueOf(city_days_);
  } else if (IsDay(ValueOf(escape_days_))) {
    route = kEscapeRoute;
    day = ValueOf(escape_days_);
  } else if (IsDay(ValueOf(prison_days_))) {
    route = kPrisonRoute;
    day = ValueOf(prison_days_);
  } else {
    return;  // no route in play: not even the gauges
  }
  DrawLayer(route);
  DrawLayer(kDayBase - day);

  // The gauge shows the points rounded down to a multiple of 5.
  if (virel_) {
    const int v = *virel_;
    if (v >= 100) {
      DrawLayer(kVirelHundred);
      DrawLayer(kVirelHundredMid);
      DrawLayer(kVirelUnitsLow);
    } else if (v >= 0) {
      if (v >= 10) DrawLayer(kVirelTensBase + v / 10);
      DrawLayer(v % 10 < 5 ? kVirelUnitsLow : kVirelUnitsHigh);
    }
  }

  if (vostane_) {
    int n = *vostane_;
    for (int i = 0; i < kIcons && n > 0; ++i) {
      const int index = n >= 10 ? kFullIcon - i : kPartIcon - i;
      std::shared_ptr<TDIBUnit> icon = bank_->GetUnit(index);
      if (!icon) continue;  // a missing icon takes nothing off
      player_.box.Blit(nullptr, icon.get(), icon->HotX, icon->HotY);
      n -= 10;
    }
  }
}
