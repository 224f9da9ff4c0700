// The program itself, started as a process: a second start ends at once with 1, a start
// without a configured game says which file it looked for and ends with 2, and so does a
// start that finds no folder for its lock file. SDL runs on its dummy drivers, so no display
// is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/startup_failure.h"
#include "platform/instance_lock.h"
#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
  int exit_code = -1;
  std::string err;
};

// Runs the program with only the given environment; its standard error is kept.
Outcome RunProgram(const std::vector<std::string>& env, const testkit::TempDir& dir) {
  const std::string err_path = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>(VX3_PROGRAM), nullptr};
  pid_t pid = 0;
  Outcome out;
  if (posix_spawn(&pid, VX3_PROGRAM, &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    out.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ostringstream text;
  text << std::ifstream(err_path).rdbuf();
  out.err = text.str();
  return out;
}

class ProgramTest : public ::testing::Test {
 protected:
  std::vector<std::string> Environment() const {
    return {"HOME=" + (dir_ / "home").string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
            "XDG_RUNTIME_DIR=" + dir_.path().string(), "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            // Leaks are checked, all but those of SDL's own libraries.
            std::string("LSAN_OPTIONS=suppressions=") + VX3_LSAN_SUPPRESSIONS};
  }
  testkit::TempDir dir_;
};

TEST_F(ProgramTest, ASecondStartEndsAtOnceWithOne) {
  platform::InstanceLock running(dir_ / "VX3-EXE-Quellmarin.lock");
  ASSERT_TRUE(running.Held());
  const Outcome out = RunProgram(Environment(), dir_);
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_EQ(out.err, "");
}

TEST_F(ProgramTest, WithoutAConfiguredGameItNamesTheSettingsFileAndFails) {
  const Outcome out = RunProgram(Environment(), dir_);
  EXPECT_EQ(out.exit_code, shell::kExitCannotStart);
  EXPECT_NE(out.err.find((dir_ / "config" / "Quellmarin" / "Install.ini").string()),
            std::string::npos)
      << out.err;
  // The lock went with the process: the next start is not a second instance.
  platform::InstanceLock next(dir_ / "VX3-EXE-Quellmarin.lock");
  EXPECT_TRUE(next.Held());
}

// Without a usable runtime folder the lock goes to the temporary folder; without that too,
// the program says why it cannot start.
TEST_F(ProgramTest, TheLockFallsBackToTheTemporaryFolderAndWithoutOneSaysWhy) {
  const std::string missing_run = (dir_ / "no-run").string();
  std::vector<std::string> env = Environment();
  std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR="); });
  env.push_back("XDG_RUNTIME_DIR=" + missing_run);
  std::filesystem::create_directories(dir_ / "tmp");
  env.push_back("TMPDIR=" + (dir_ / "tmp").string());

  // The temporary folder serves: start-up goes on to the missing settings.
  Outcome out = RunProgram(env, dir_);
  EXPECT_EQ(out.exit_code, shell::kExitCannotStart);
  EXPECT_NE(out.err.find("Install.ini"), std::string::npos) << out.err;

  env.back() = "TMPDIR=" + (dir_ / "no-tmp").string();
  out = RunProgram(env, dir_);
  EXPECT_EQ(out.exit_code, shell::kExitCannotStart);
  EXPECT_NE(out.err.find(missing_run + "/VX3-EXE-Quellmarin.lock: No such file or directory"),
            std::string::npos)
      << out.err;
  EXPECT_NE(out.err.find((dir_ / "no-tmp").string() + "/VX3-EXE-Quellmarin-"), std::string::npos)
      << out.err;
  EXPECT_EQ(out.err.find("Install.ini"), std::string::npos) << out.err;
}

}  // namespace
