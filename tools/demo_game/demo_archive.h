// The demo's archives: entries named in UTF-8, filed under their folder (matched with ASCII
// letters folded) and written as "ARCG".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/arcg_writer.h"

namespace demo {

class DemoArchive {
 public:
  // folder and name in UTF-8; an empty folder files the entry at the top.
  void Add(std::string_view folder, std::string_view name, std::string bytes);
  std::string Build() const { return writer_.Build(); }

 private:
  testkit::ArcgWriter writer_;
  std::vector<std::pair<std::string, int>> folders_;  // folded name, number
};

}  // namespace demo
