#include "graphics/image/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <limits>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back to
// the decode call instead of ending the process.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf resume;
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(errors->resume, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings (a cut scan) are not fatal and not shown

// Only plain C objects live in this frame, so the jump skips no destructor. Returns false on
// any error; rows is sized by the caller's callback before the scanlines are read.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const uint8_t> data,
            std::size_t max_bytes, std::vector<uint8_t>& rows, int& width, int& height) {
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  if (setjmp(errors.resume)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // libjpeg's own buffers (whole-picture coefficients of a progressive picture) get room for
  // a picture of max_bytes and no more; past it the decode fails instead of allocating.
  constexpr auto kLongMax = static_cast<std::size_t>(std::numeric_limits<long>::max());
  const std::size_t room = max_bytes > kLongMax / 4 ? kLongMax : 3 * max_bytes + (1u << 24);
  info.mem->max_memory_to_use = static_cast<long>(room);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  // The size is checked from the headers, before start allocates for the picture.
  jpeg_calc_output_dimensions(&info);
  const std::size_t row_bytes = std::size_t{info.output_width} * 3;
  if (info.output_components != 3 || row_bytes * info.output_height > max_bytes) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  rows.resize(row_bytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &rows[row_bytes * info.output_scanline];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> data, std::size_t max_bytes, JpegImage& out) {
  if (data.empty()) return false;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  std::vector<uint8_t> rows;
  int width = 0, height = 0;
  if (!Decode(info, errors, data, max_bytes, rows, width, height) || width <= 0 || height <= 0)
    return false;
  out.width = width;
  out.height = height;
  out.rows = std::move(rows);
  return true;
}
