/*
 * Checks that an owning pointer always carries its way of freeing: the static assertions reject
 * construction without one, and a count of live objects shows that each is freed once, even after
 * a move.
 */
#include "graphics/engine/owned.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

// An object is never taken without its way of freeing: that would leak it silently.
static_assert(!std::is_constructible_v<Owned<Counted>, Counted*>);
static_assert(!std::is_default_constructible_v<LateDeleter<Counted>>);
static_assert(!std::is_constructible_v<LateDeleter<Counted>, std::nullptr_t>);
static_assert(std::is_default_constructible_v<Owned<Counted>>);  // empty members
static_assert(!std::is_copy_constructible_v<Owned<Counted>>);

TEST(OwnedTest, FreesOnceThroughTheFunctionBoundAtMaking) {
  {
    std::vector<Owned<Counted>> list;
    list.push_back(MakeOwned<Counted>());
    list.push_back(MakeOwned<Counted>());
    // The moved-from element stays in the list but is empty, so clearing the list frees only the
    // second object.
    Owned<Counted> moved = std::move(list.front());
    EXPECT_EQ(Counted::alive, 2);
    list.clear();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_TRUE(moved);
  }
  EXPECT_EQ(Counted::alive, 0);

  // Static, because a lambda without captures could not change an ordinary local.
  static int released = 0;
  Owned<Counted> custom(new Counted(), LateDeleter<Counted>([](Counted* c) {
                          ++released;
                          delete c;
                        }));
  custom.reset();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(custom, nullptr);
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
