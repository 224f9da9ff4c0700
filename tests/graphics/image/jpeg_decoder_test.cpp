/*
 * Checks that a JPEG whose headers declare a huge picture is refused before large buffers are
 * allocated for it. The sanitizer's malloc hook records the largest request made while DecodeJpeg
 * runs, and the test compares that with a small bound.
 */
#include "graphics/image/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/image/dibunit.h"

// The sanitizers' allocation hook; absent from a build without them. The name is theirs.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

// Recording is on only around the decode call, so allocations of the test itself don't count.
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, std::size_t size) {
  if (!g_watching) return;
  std::size_t seen = g_largest;
  // Runs inside malloc, so it uses atomics and allocates nothing. A failed exchange reloads seen,
  // and the loop ends once a larger size is stored.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}
void OnFree(const volatile void*) {}

// Headers of a progressive JPEG of one component with the given frame marker (0xC2: Huffman
// coded, 0xCA: arithmetic coded), and a first scan with no data.
std::string ProgressiveHeaders(uint8_t frame_marker, uint16_t width, uint16_t height) {
  std::string j("\xFF\xD8", 2);
  j += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  j += '\xFF';
  j += static_cast<char>(frame_marker);
  j += std::string("\x00\x0B\x08", 3);
  for (uint16_t v : {height, width}) {
    // JPEG numbers are big-endian, height before width: 20000 is 0x4E20, written as 4E 20.
    j += static_cast<char>(v >> 8);
    j += static_cast<char>(v & 0xFF);
  }
  j += std::string("\x01\x01\x11\x00", 4);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
  j += std::string("\xFF\xD9", 2);
  return j;
}

TEST(JpegDecoderTest, OversizedPictureIsRefusedBeforeItsBuffersAreMade) {
  // The hook is a weak symbol, so its address is null in a build without sanitizers.
  if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs the sanitizers";
  // A static keeps the hooks from being installed again when the test is repeated in one process.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  ASSERT_TRUE(installed);
  for (const uint8_t marker : {uint8_t{0xC2}, uint8_t{0xCA}}) {
    SCOPED_TRACE(static_cast<int>(marker));
    const std::string bytes = ProgressiveHeaders(marker, 20000, 20000);
    JpegImage image;
    g_largest = 0;
    g_watching = true;
    const bool decoded = DecodeJpeg({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                    TDIBUnit::kMaxPixelBytes, image);
    g_watching = false;
    EXPECT_FALSE(decoded);
    EXPECT_EQ(image.width, 0);
    // The bound is 1 MiB, far below what 400 million pixels need.
    EXPECT_LT(g_largest, std::size_t{1} << 20);
  }
}

}  // namespace
