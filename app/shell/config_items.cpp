/*
 * Turns configuration values into menu item states and item names back into numbers, with the
 * bank's item names as the only link between the two.
 */
#include "app/shell/config_items.h"

#include <charconv>
#include <cstdio>

#include "graphics/menu/menuman.h"
#include "platform/game_strings.h"

namespace config_screen {

using platform::texts::Sjis;

const std::string& MenuBank() {
  return Sjis("Data\\コンフィグ.mbf");
}
const std::string& Picture() {
  return Sjis("SYS\\コンフィグ");
}
const std::string& OverlayName() {
  return Sjis("コンフィグ");
}
const std::string& TitleDialogBank() {
  return Sjis("タイトルダイアログ.mbf");
}

// Exactly one name can match, so a name from outside the group switches the whole group off.
void SetGroup(TMenuMan& menu, Group group, std::string_view on) {
  for (std::string_view name : group) menu.SetItemOn(menu.FindItem(name), name == on);
}

void SetNumbered(TMenuMan& menu, std::string_view prefix, int n) {
  for (int i = 0; i < kNumberedItems; ++i)
    menu.SetItemOn(menu.FindItem(NumberedName(prefix, i)), i == n);
}

std::string NumberedName(std::string_view prefix, int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", n + 1);
  return std::string(prefix) + digits;
}

// Only the prefix's length counts; its text is not compared. With "wait_", "wait_10" yields "10"
// and so 9; with "effect1_", "effect1_on" yields "on" and so -1.
int NumberIn(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size()) return -1;
  const std::string_view text = name.substr(prefix.size(), 2);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return number - 1;
}

}  // namespace config_screen
