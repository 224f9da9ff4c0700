// JPEG from memory, as the picture reader hands an entry's bytes to the decoder, with the
// engine's cap on a picture's pixel bytes.
#include "graphics/image/dibunit.h"
#include "graphics/image/jpeg_decoder.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void Run(fuzz::Input data) {
  JpegImage image;
  if (!DecodeJpeg(data, TDIBUnit::kMaxPixelBytes, image)) return;
  fuzz::Check(image.width > 0 && image.height > 0, "a decoded picture has a size");
  fuzz::Check(image.rows.size() == static_cast<std::size_t>(image.width) * 3 *
                                       static_cast<std::size_t>(image.height),
              "every row is there");
}

std::vector<std::string> Seeds() {
  return {fuzz::DataFile("quadrants.jpg")};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
