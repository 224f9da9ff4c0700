/*
 * Reopens the platform font only when the name or effective height differs.
 */
#include "graphics/text/font.h"

#include <climits>

int TFont::CharHeight() const {
  // Negating INT_MIN would overflow int.
  if (Height == INT_MIN) return INT_MAX;
  const int k = Height < 0 ? -Height : Height;
  return k < 1 ? 1 : k;
}

platform::Font& TFont::Realise() {
  // Heights -12 and 12 both give 12, so switching between them reopens nothing.
  if (!font_ || opened_name_ != Name || opened_height_ != CharHeight()) {
    font_ = platform::Fonts().OpenFont({Name, CharHeight()});
    opened_name_ = Name;
    opened_height_ = CharHeight();
  }
  return *font_;
}
