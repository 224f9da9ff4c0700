// The event room, the music room and the movie room; the tabs of the gallery and the event
// room; and what a click on a room's item does.
#include <charconv>

#include "app/screens/extras.h"
#include "app/screens/extras_names.h"
#include "app/screens/screen_host.h"
#include "graphics/menu/menuman.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

// The track a music-room item plays: its name as a decimal number, else track 1.
int TrackOf(const std::string& name) {
  int track = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, track);
  return error == std::errc{} && stop == end ? track : 1;
}

}  // namespace

void TExtra::ShowEventPage() {
  ResetMenus();
  const std::string& character = *extras_names::EventCharacters()[memory_.character];
  const std::string page = extras_names::EventPage(character);
  TScnPlay& player = host_.Player();
  player.ShowCG("SYS\\" + page);
  tab_menu_ = player.LoadMenu(extras_names::EventTabBank());
  if (tab_menu_) {
    tab_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::TabClick>(this);
    tab_menu_->SetItemPressedByName(character, true);
  }
  content_menu_ = player.LoadMenu("DATA\\" + page + ".mbf");
  if (content_menu_) {
    content_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::ContentClick>(this);
    for (int item = 0; item < content_menu_->GetItemCount(); ++item) {
      const std::string scene = extras_names::kSceneLabelPrefix + content_menu_->GetItemName(item);
      if (!player.IsScenarioRead(scene)) content_menu_->SetItemEnabled(item, false);
    }
  }
  position_ = -1;
  DrawMenus();
}

void TExtra::ShowBgmRoom() {
  ResetMenus();
  host_.Sound().SetWSMEnabled(1);
  TScnPlay& player = host_.Player();
  player.ShowCG(extras_names::kBgmPicture);
  content_menu_ = player.LoadMenu(extras_names::kBgmBank);
  if (content_menu_) content_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::ContentClick>(this);
  position_ = -1;
  DrawMenus();
}

void TExtra::ShowMovieRoom() {
  ResetMenus();
  TScnPlay& player = host_.Player();
  player.ShowCG(extras_names::MoviePicture());
  content_menu_ = player.LoadMenu(extras_names::MovieBank());
  if (content_menu_) content_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::ContentClick>(this);
  position_ = -1;
  DrawMenus();
}

void TExtra::TabClick(TMenuMan*, int item) {
  const std::string name = tab_menu_ ? tab_menu_->GetItemName(item) : std::string();
  if (memory_.room == kCgRoom) {
    for (int page = 1; page <= extras_names::kCgPages; ++page)
      if (name == extras_names::CgPageTab(page)) memory_.page = page;
    ShowCgPage();
  } else if (memory_.room == kEventRoom) {
    // A tab that names no character keeps the page shown.
    const auto& characters = extras_names::EventCharacters();
    for (std::size_t i = 0; i < characters.size(); ++i)
      if (name == *characters[i]) memory_.character = static_cast<int>(i);
    ShowEventPage();
  }
}

void TExtra::ContentClick(TMenuMan*, int item) {
  const std::string name = content_menu_ ? content_menu_->GetItemName(item) : std::string();
  if (name.empty()) return;  // not an item of the room (a click on a bank without items)
  switch (memory_.room) {
    case kCgRoom:
      GalleryClick(item);
      return;
    case kEventRoom:
      EventClick(name);
      return;
    case kBgmRoom:
      BgmClick(item, name);
      return;
    case kMovieRoom:
      MovieClick();
      return;
  }
}

// The scene replaces this screen object: nothing of it may be touched afterwards. When the
// scene ends the form opens a new extras screen, on this character's page.
void TExtra::EventClick(const std::string& scene) {
  SetInactive(true);
  host_.Sound().StopWSM();
  host_.PlayRecollection(scene);
}

void TExtra::BgmClick(int item, const std::string& name) {
  if (position_ >= 0) content_menu_->SetItemOn(position_, false);
  if (name == extras_names::kStopItem) {
    position_ = -1;
    host_.Sound().StopWSM();
  } else {
    content_menu_->SetItemToggle(item, true);
    content_menu_->SetItemOn(item, true);
    position_ = item;
    host_.Sound().PlayWSM(TrackOf(name));
  }
  content_menu_->Draw();
}

// When the movie ends the form gives this screen its input back and repaints it. The music
// stops only once the movie plays: a movie that does not start is reported, and the room
// goes on as it was, music and all.
void TExtra::MovieClick() {
  SetInactive(true);
  if (!host_.PlayOpeningMovie(true)) {
    SetInactive(false);
    return;
  }
  host_.Sound().StopWSM();
}
