// vx3-demo-game INSTALL SAVE: writes the demo game into the folder INSTALL and its default
// system data into SAVE.
#include <cstdio>
#include <exception>

#include "tools/demo_game/demo_game.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INSTALL_FOLDER SAVE_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    demo::WriteDemoGame(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
