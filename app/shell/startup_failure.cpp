#include "app/shell/startup_failure.h"

#include <ostream>

#include "platform/game_strings.h"
#include "platform/message_sink.h"
#include "platform/text_encoding.h"

namespace shell {
namespace {

const std::string& GameText(StartupFailure::Kind kind) {
  return kind == StartupFailure::Kind::kNotConfigured ? platform::texts::NotInstalled()
                                                      : platform::texts::DataFilesMissing();
}

}  // namespace

std::string StartupFailureText(const StartupFailure& failure) {
  return GameText(failure.kind) + "\n" + platform::Utf8ToSjis(failure.looked_for.string());
}

void ReportStartupFailure(const StartupFailure& failure, std::ostream& err) {
  // The host path goes to the terminal as it is; only the message box needs Shift-JIS.
  err << "vx3: " << platform::SjisToUtf8(GameText(failure.kind)) << "\n"
      << "vx3: " << failure.looked_for.string() << std::endl;
  platform::ShowMessage(StartupFailureText(failure));
}

}  // namespace shell
