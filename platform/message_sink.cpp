/*
 * Routes player messages to the installed sink, or to a process-wide recorder when there is none.
 * The recorder guards its texts and queued answers with one mutex.
 */
#include "platform/message_sink.h"

#include <atomic>

#include "platform/text_encoding.h"

namespace platform {
namespace {
std::atomic<MessageSink*> g_sink{nullptr};
}

void RecordingMessageSink::ShowMessage(std::string_view sjis_text) {
  std::lock_guard guard(lock_);
  messages_.emplace_back(sjis_text);
}

bool RecordingMessageSink::AskOkCancel(std::string_view sjis_text, std::string_view) {
  std::lock_guard guard(lock_);
  messages_.emplace_back(sjis_text);
  if (answers_.empty()) return true;
  bool ok = answers_.front();
  answers_.pop_front();
  return ok;
}

void RecordingMessageSink::QueueAnswer(bool ok) {
  std::lock_guard guard(lock_);
  answers_.push_back(ok);
}

std::vector<std::string> RecordingMessageSink::Messages() const {
  std::lock_guard guard(lock_);
  return messages_;
}

std::vector<std::string> RecordingMessageSink::MessagesUtf8() const {
  std::vector<std::string> out;
  // Messages() copies the list under lock_, so the conversion runs unlocked. Taking lock_ here too
  // would deadlock, since std::mutex is not recursive.
  for (const std::string& m : Messages()) out.push_back(SjisToUtf8(m));
  return out;
}

void RecordingMessageSink::Clear() {
  std::lock_guard guard(lock_);
  messages_.clear();
  answers_.clear();
}

RecordingMessageSink& DefaultMessageSink() {
  static RecordingMessageSink sink;
  return sink;
}

MessageSink& Messages() {
  // Loaded once, so the null test and the dereference see the same pointer even if SetMessageSink
  // runs in between.
  MessageSink* s = g_sink.load();
  return s ? *s : DefaultMessageSink();
}

void SetMessageSink(MessageSink* sink) {
  g_sink.store(sink);
}

}  // namespace platform
