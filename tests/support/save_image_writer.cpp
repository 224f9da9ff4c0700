/*
 * Converts between a save image held as a struct and its raw bytes. Build zero-fills the whole
 * image and then puts each field at its offset from SaveImageLayout; ReadSaveImageFile uses the
 * same offsets, so a change of layout has to be made in both. Counts are fields of their own
 * beside the lists they describe, and the reader follows them only within the limits of the
 * arrays. The number of call frames varies and the menu block comes after the last one, so its
 * place depends on the depth.
 */
#include "tests/support/save_image_writer.h"

#include <algorithm>
#include <cstring>

#include "tests/support/le_write.h"

namespace testkit {
namespace {

using L = SaveImageLayout;

// Clips to the field and replaces as many bytes as it takes, so the image never changes length. A
// shorter text leaves zeros behind it; one that fills the field has no NUL, and GetText then
// returns the whole field.
void PutBytes(std::string& out, std::size_t at, std::size_t size, const std::string& bytes) {
  out.replace(at, std::min(size, bytes.size()), bytes, 0, std::min(size, bytes.size()));
}

uint32_t Get32(const std::string& in, std::size_t at) {
  uint32_t v = 0;
  // The cast to unsigned comes first because char may be signed: a byte 0xC0 would otherwise widen
  // to 0xFFFFFFC0 and set the higher bytes too.
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return v;
}
int16_t Get16(const std::string& in, std::size_t at) {
  // A register of -77 is stored as B3 FF and joined to 0xFFB3, which the outer cast makes -77
  // again.
  return static_cast<int16_t>(static_cast<uint8_t>(in[at]) | static_cast<uint8_t>(in[at + 1]) << 8);
}
std::string GetText(const std::string& in, std::size_t at, std::size_t size) {
  const std::string field = in.substr(at, size);
  return field.substr(0, field.find('\0'));
}

}  // namespace

std::string SaveImageFile::Build() const {
  const std::size_t depth = frames.size();
  std::string out(L::kFixedSize + L::kFrameBytes * depth, '\0');
  PutBytes(out, 0, 4, magic);
  PutLe32(out, 4, date);
  PutBytes(out, L::kTitleAt, 64, title);
  PutBytes(out, L::kSummaryAt, 256, summary);
  PutBytes(out, L::kPaletteAt, 64, palette);
  PutBytes(out, L::kThumbnailAt, 57600, thumbnail);
  for (const auto& [i, v] : registers)
    PutLe16(out, L::kRegistersAt + std::size_t{2} * i, static_cast<uint16_t>(v));
  for (const auto& [i, v] : flags) out[L::kFlagsAt + i] = static_cast<char>(v);
  PutLe32(out, L::kBacklogHeadAt, backlog_head);
  PutLe32(out, L::kBacklogCountAt, backlog_count);
  PutBytes(out, L::kBacklogAt, 16384, backlog);

  // The order is that of the state block and has to match the pointer array in ReadSaveImageFile.
  // A call_depth of 0 is written as the number of frames; any other value goes out as given, even
  // when it disagrees with the list.
  const int32_t counts[] = {
      cur_window,   play_state, layer_count,  window_count,
      object_count, anim_count, button_count, call_depth ? call_depth : int32_t(depth),
      menu_value};
  for (int i = 0; i < 9; ++i)
    PutLe32(out, L::kStateAt + std::size_t{4} * i, static_cast<uint32_t>(counts[i]));
  for (const auto& [i, r] : layers) {
    const std::size_t at = L::kLayersAt + L::kLayerBytes * i;
    PutBytes(out, at, 80, r.name);
    PutLe16(out, at + 80, static_cast<uint16_t>(r.kind));
    PutLe16(out, at + 82, static_cast<uint16_t>(r.x));
    PutLe16(out, at + 84, static_cast<uint16_t>(r.y));
  }
  for (std::size_t i = 0; i < windows.size() && i < 8; ++i) {
    const SaveWindow& w = windows[i];
    const std::size_t at = L::kWindowsAt + L::kWindowBytes * i;
    PutLe16(out, at, static_cast<uint16_t>(w.layout_id));
    PutLe16(out, at + 2, static_cast<uint16_t>(w.index));
    PutBytes(out, at + 4, 64, w.face);
    PutLe32(out, at + 68, w.flags);
    PutLe32(out, at + 72, static_cast<uint32_t>(w.text_count));
    out[at + 76] = static_cast<char>(w.no_wait);
    PutBytes(out, at + 77, 64, w.speaker);
    PutBytes(out, at + 141, 2051, w.text);
    PutLe32(out, at + 2192, w.write_pos);
  }
  for (std::size_t i = 0; i < objects.size() && i < 21; ++i) {
    const std::size_t at = L::kObjectsAt + L::kObjectBytes * i;
    PutBytes(out, at, 64, objects[i].name);
    PutBytes(out, at + 64, 64, objects[i].part);
    PutLe16(out, at + 132, static_cast<uint16_t>(objects[i].kind));
  }
  for (std::size_t i = 0; i < buttons.size() && i < 64; ++i) {
    const SaveButton& b = buttons[i];
    const std::size_t at = L::kButtonsAt + L::kButtonBytes * i;
    PutBytes(out, at, 48, b.name);
    PutBytes(out, at + 48, 64, b.caption);
    PutBytes(out, at + 112, 64, b.target);
    const int16_t v[] = {b.x, b.y, b.left, b.top, b.right, b.bottom, b.kind};
    for (int k = 0; k < 7; ++k)
      PutLe16(out, at + 240 + std::size_t{2} * k, static_cast<uint16_t>(v[k]));
  }
  for (std::size_t i = 0; i < depth; ++i) {
    const std::size_t at = L::kFramesAt + L::kFrameBytes * i;
    PutBytes(out, at, 128, frames[i].file);
    PutLe32(out, at + 128, frames[i].position);
  }
  const std::size_t menu = L::kFramesAt + L::kFrameBytes * depth;
  PutBytes(out, menu, 64, menu_name);
  out[menu + 64] = static_cast<char>(menu_visible);
  PutLe32(out, menu + 68, menu_x);
  PutLe32(out, menu + 72, menu_y);
  return out;
}

SaveImageFile ReadSaveImageFile(const std::string& in) {
  SaveImageFile f;
  // Too short an input gives the defaults. The check also keeps the subtraction for room further
  // down from wrapping below zero.
  if (in.size() < L::kFixedSize) return f;
  f.magic = in.substr(0, 4);
  f.date = Get32(in, 4);
  f.title = GetText(in, L::kTitleAt, 64);
  // Fields read with substr keep their full width, zeros included, so a 10-byte backlog comes back
  // as 16384 bytes.
  f.summary = in.substr(L::kSummaryAt, 256);
  f.palette = in.substr(L::kPaletteAt, 64);
  f.thumbnail = in.substr(L::kThumbnailAt, 57600);
  // Only non-zero values get an entry: the register 1023 that GoldenSaveImageFile sets to 0 is not
  // added when its image is read.
  for (int i = 0; i < 1024; ++i)
    if (int16_t v = Get16(in, L::kRegistersAt + std::size_t{2} * i)) f.registers[i] = v;
  for (int i = 0; i < 1024; ++i)
    if (uint8_t v = static_cast<uint8_t>(in[L::kFlagsAt + i])) f.flags[i] = v;
  f.backlog_head = Get32(in, L::kBacklogHeadAt);
  f.backlog_count = Get32(in, L::kBacklogCountAt);
  f.backlog = in.substr(L::kBacklogAt, 16384);
  int32_t* counts[] = {&f.cur_window,   &f.play_state,   &f.layer_count,
                       &f.window_count, &f.object_count, &f.anim_count,
                       &f.button_count, &f.call_depth,   &f.menu_value};
  for (int i = 0; i < 9; ++i)
    *counts[i] = static_cast<int32_t>(Get32(in, L::kStateAt + std::size_t{4} * i));
  for (int i = 0; i < 9; ++i) {
    const std::size_t at = L::kLayersAt + L::kLayerBytes * i;
    const int16_t kind = Get16(in, at + 80);
    if (kind != 0)
      f.layers[i] = {GetText(in, at, 80), kind, Get16(in, at + 82), Get16(in, at + 84)};
  }
  // A damaged count cannot lead outside the array: -1 reads none and 500 reads 8.
  for (int i = 0; i < std::clamp(f.window_count, 0, 8); ++i) {
    const std::size_t at = L::kWindowsAt + L::kWindowBytes * i;
    SaveWindow w;
    w.layout_id = Get16(in, at);
    w.index = Get16(in, at + 2);
    w.face = GetText(in, at + 4, 64);
    w.flags = Get32(in, at + 68);
    w.text_count = static_cast<int32_t>(Get32(in, at + 72));
    w.no_wait = static_cast<uint8_t>(in[at + 76]);
    w.speaker = GetText(in, at + 77, 64);
    // The text is a run of records with NULs inside, so GetText would stop within the first.
    w.text = in.substr(at + 141, 2051);
    w.write_pos = Get32(in, at + 2192);
    f.windows.push_back(w);
  }
  for (int i = 0; i < std::clamp(f.object_count, 0, 21); ++i) {
    const std::size_t at = L::kObjectsAt + L::kObjectBytes * i;
    f.objects.push_back({GetText(in, at, 64), GetText(in, at + 64, 64), Get16(in, at + 132)});
  }
  for (int i = 0; i < std::clamp(f.button_count, 0, 64); ++i) {
    const std::size_t at = L::kButtonsAt + L::kButtonBytes * i;
    SaveButton b{GetText(in, at, 48), GetText(in, at + 48, 64), GetText(in, at + 112, 64)};
    int16_t* v[] = {&b.x, &b.y, &b.left, &b.top, &b.right, &b.bottom, &b.kind};
    for (int k = 0; k < 7; ++k) *v[k] = Get16(in, at + 240 + std::size_t{2} * k);
    f.buttons.push_back(b);
  }
  // The whole frames that fit after the fixed part limit the claimed depth: a file with 2 frames
  // that claims 5 yields 2, and a negative claim yields 0.
  const std::size_t room = (in.size() - L::kFixedSize) / L::kFrameBytes;
  const std::size_t depth =
      std::min<std::size_t>(f.call_depth < 0 ? 0 : std::size_t(f.call_depth), room);
  f.frames.clear();
  for (std::size_t i = 0; i < depth; ++i) {
    const std::size_t at = L::kFramesAt + L::kFrameBytes * i;
    f.frames.push_back({GetText(in, at, 128), Get32(in, at + 128)});
  }
  const std::size_t menu = L::kFramesAt + L::kFrameBytes * depth;
  // A menu block that does not fit in whole is passed over and leaves the menu fields at their
  // defaults.
  if (menu + 76 <= in.size()) {
    f.menu_name = GetText(in, menu, 64);
    f.menu_visible = static_cast<uint8_t>(in[menu + 64]);
    f.menu_x = Get32(in, menu + 68);
    f.menu_y = Get32(in, menu + 72);
  }
  return f;
}

std::string PageTextRecord(const std::string& sjis) {
  // The length counts itself, the 0x09 byte and the NUL: two bytes of text give 5, four give 7.
  // Text must stay within 252 bytes for the sum to fit in a byte.
  std::string r(1, static_cast<char>(sjis.size() + 3));
  r += '\x09';
  r += sjis;
  r += '\0';
  return r;
}

SaveImageFile GoldenSaveImageFile() {
  SaveImageFile f;
  f.date = 0x5A5A1234;
  f.title = "Golden";
  f.palette = std::string(64, '\x11');
  f.registers = {{5, -77}, {1023, 0}};
  f.flags = {{3, 1}, {1000, 1}};
  f.backlog_head = 300;
  f.backlog_count = 256;
  f.backlog = "first line";
  f.play_state = 12;  // the page wait
  f.cur_window = 0;
  // This count, like button_count, is set by hand beside its list, because Build does not derive
  // it.
  f.window_count = 1;
  SaveWindow w;
  w.layout_id = 0;
  w.flags = 1;
  w.text_count = 2;
  w.text = PageTextRecord("\x82\xA0") + PageTextRecord("\x82\xA2\x82\xA4");  // あ, いう
  w.write_pos = 0x0041A2C0;  // an address, as older saves hold it
  w.speaker = "Speaker";
  f.windows = {w};
  f.layers[0] = {"BG", 1, 0, 0};
  f.button_count = 1;
  f.buttons = {{"SELECT1", "Yes", "yes", 100, 100, 100, 100, 300, 140, 0}};
  f.menu_value = 4;
  f.frames = {{"main", 0}, {"main", 3}};
  return f;
}

}  // namespace testkit
