// Line breaks for the text of a message box, so that the box fits the desktop: the SDL box
// on X11 is as wide as its longest line and never wraps by itself. Widths are estimated from
// the box font's size (its em): a wide (CJK, full-width) character takes one em, any other
// character half of one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// text (UTF-8) with a line break added wherever a line would grow wider than max_width
// pixels. The text's own line breaks stay. A line breaks before the character that would not
// fit, except that closing punctuation stays with the character before it, and a run of
// letters and digits (a word, "800x600") moves to the next line whole when it fits there.
std::string WrapBoxText(std::string_view text, int max_width, int em);

}  // namespace platform
