// Modal messages to the player: a one-line notice and an OK/Cancel question. Texts are the
// game's Shift-JIS strings; a backend converts them for display. The window installs the
// real message box; until then, and in tests, messages go to a recording sink.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows text and waits until the player dismisses it.
  virtual void ShowMessage(std::string_view sjis_text) = 0;
  // Asks a question; true for OK.
  virtual bool AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) = 0;
};

// Records every message (as given, in Shift-JIS) and answers questions from a queue,
// OK when the queue is empty.
class RecordingMessageSink final : public MessageSink {
 public:
  void ShowMessage(std::string_view sjis_text) override;
  bool AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) override;

  void QueueAnswer(bool ok);
  std::vector<std::string> Messages() const;
  // The recorded messages converted to UTF-8, for readable test expectations.
  std::vector<std::string> MessagesUtf8() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::vector<std::string> messages_;
  std::deque<bool> answers_;
};

// The sink in use; a process-wide recording sink unless another was installed.
MessageSink& Messages();
// Installs sink (nullptr restores the default recording sink). The caller keeps it alive.
void SetMessageSink(MessageSink* sink);
// The default recording sink, for tests that did not install their own.
RecordingMessageSink& DefaultMessageSink();

inline void ShowMessage(std::string_view sjis_text) {
  Messages().ShowMessage(sjis_text);
}

}  // namespace platform
