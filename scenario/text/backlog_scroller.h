// The History screen's scroller menu: its items, in the order of its image bank.
#pragma once

namespace backlog_scroller {

inline constexpr int kNextLine = 0;
inline constexpr int kPreviousLine = 1;
inline constexpr int kSlider = 2;
inline constexpr int kClose = 3;

}  // namespace backlog_scroller
