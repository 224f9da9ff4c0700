/*
 * Converts strings through iconv, with one long-lived converter per direction, made at the first
 * call and shared by later ones. Each conversion starts from a reset descriptor, passes its output
 * through a small buffer and puts a replacement where bytes fail.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// One converter per direction; iconv descriptors are not thread-safe, hence the lock.
class Converter {
 public:
  Converter(const char* to, const char* from, std::string_view replacement)
      : cd_(iconv_open(to, from)), replacement_(replacement) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view in) {
    std::string out;
    // With no descriptor the text comes back unconverted.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::lock_guard guard(lock_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char chunk[256];
    while (src_left > 0) {
      char* dst = chunk;
      std::size_t dst_left = sizeof chunk;
      std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(chunk, static_cast<std::size_t>(dst - chunk));
      if (r == static_cast<std::size_t>(-1)) {
        // Here chunk is full and the input is not at fault: src has already moved past what was
        // converted, so the next round goes on from there.
        if (errno == E2BIG) continue;
        // Invalid or truncated sequence: replace one byte and go on.
        out.append(replacement_);
        // src still points at the sequence that failed; skipping one byte lets the bytes after it
        // be tried again and makes sure the loop ends.
        ++src;
        --src_left;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(chunk, static_cast<std::size_t>(dst - chunk));
    return out;
  }

 private:
  iconv_t cd_;
  std::string replacement_;
  std::mutex lock_;
};

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  static Converter conv("UTF-8", "CP932", "\xEF\xBF\xBD");
  return conv.Convert(sjis);
}

std::string Utf8ToSjis(std::string_view utf8) {
  static Converter conv("CP932", "UTF-8", "?");
  return conv.Convert(utf8);
}

}  // namespace platform
