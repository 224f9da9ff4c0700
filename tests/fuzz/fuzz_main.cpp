// The libFuzzer entry of one target program: the single target linked in gets every input.
#include <cstdio>
#include <cstdlib>

#include "platform/message_sink.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// Messages to the player would pile up in the recording sink over millions of runs.
class DiscardingSink final : public platform::MessageSink {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskOkCancel(std::string_view, std::string_view) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (fuzz::Targets().size() != 1) {
    std::fprintf(stderr, "a fuzz program holds exactly one target\n");
    std::abort();
  }
  static DiscardingSink sink;
  platform::SetMessageSink(&sink);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Targets().front().run(fuzz::Input(data, size));
  return 0;
}
