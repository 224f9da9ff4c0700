/*
 * Turns the table and image structs into the byte blocks that the part readers parse. WriteAnm and
 * WriteDbl each build a block that stands alone, with offsets counted from its own start, and
 * WriteBal joins two finished blocks behind a header that says where each begins.
 */
#include "tests/support/bal_writer.h"
#include "tests/support/le_write.h"

#include <algorithm>

namespace testkit {
namespace {

constexpr char kFiller = static_cast<char>(0xA5);

// A fixed text field: the name cut to the field, NUL-padded.
void AppendField(std::string& out, const std::string& text, std::size_t size) {
  std::string field(size, '\0');
  // Both lengths are capped at the field size, so the field never grows. A text that fills it
  // leaves no NUL at the end.
  field.replace(0, std::min(size, text.size()), text.substr(0, size));
  out += field;
}

// An image as the library stores it.
std::string ImageFile(const DblImage& image) {
  BmpPicture picture = image.picture;
  // The picture is a copy, so padding the colour table to 256 entries (1024 bytes) leaves the
  // caller's image as it was.
  if (picture.bits == 8) picture.palette.resize(256, 0);
  std::string file = WriteBmp(picture);
  // 8 bits: the count the test asks for; 32 bits: the 12 mask bytes that precede the rows.
  PutLe32(file, 14 + 32, picture.bits == 8 ? image.colours_used : 12u);
  return file;
}

}  // namespace

// Groups come before animations, and each carries its own item or frame count, so a reader has to
// walk the records in order.
std::string WriteAnm(const AnmTables& t) {
  std::string out = "ANM";
  out += static_cast<char>('0' + t.version);
  out += std::string(2, kFiller);
  AppendLe16(out, static_cast<uint16_t>(t.anims.size()));
  out += std::string(2, kFiller);
  AppendLe16(out, static_cast<uint16_t>(t.groups.size()));

  for (const AnmGroup& g : t.groups) {
    out += std::string(2, kFiller);
    AppendLe16(out, static_cast<uint16_t>(g.items.size()));
    AppendField(out, g.name, t.version >= 4 ? 28 : 12);
    for (const AnmItem& item : g.items) {
      // The low byte is filler in these versions: part 3 is written as 0x035A, and a part above
      // 255 loses its high bits.
      if (t.version <= 1)
        AppendLe16(out, static_cast<uint16_t>(item.part << 8 | 0x5A));
      else
        AppendLe16(out, item.part);
      out += std::string(2, kFiller);
      AppendLe16(out, static_cast<uint16_t>(item.x));
      AppendLe16(out, static_cast<uint16_t>(item.y));
    }
  }
  for (const AnmAnim& a : t.anims) {
    out += std::string(2, kFiller);
    AppendLe16(out, static_cast<uint16_t>(a.frames.size()));
    AppendField(out, a.name, 28);
    for (const AnmFrame& f : a.frames) {
      // A frame takes 16 bytes in both layouts: eight 16-bit words here, or two single bytes, four
      // words and 6 filler bytes below.
      if (t.version >= 3) {
        AppendLe16(out, f.op);
        AppendLe16(out, f.operand);
        AppendLe16(out, f.ticks);
        for (int16_t e : f.extra) AppendLe16(out, static_cast<uint16_t>(e));
      } else {
        out += static_cast<char>(f.op & 0xFF);
        out += static_cast<char>(f.operand & 0xFF);
        AppendLe16(out, f.ticks);
        for (int k = 0; k < 3; ++k) AppendLe16(out, static_cast<uint16_t>(f.extra[k]));
        out += std::string(6, kFiller);
      }
    }
  }
  return out;
}

// The header takes 16 bytes, so entry 2 of a version 1 library lies at 16 + 2 * 32 = 80.
std::size_t DblEntryAt(int version, int i) {
  return 16 + static_cast<std::size_t>(i) * (version == 0 ? 16 : 32);
}

std::string WriteDbl(const DblLibrary& lib) {
  const int n = static_cast<int>(lib.images.size());
  // One entry more than there are images, for the sentinel; the image data starts right behind it.
  const std::size_t index_size = DblEntryAt(lib.version, n + 1);

  std::string data;
  std::vector<uint32_t> offsets;
  for (const DblImage& image : lib.images) {
    // An entry without an image still gets an offset, equal to that of the next entry, so its data
    // has length zero.
    offsets.push_back(static_cast<uint32_t>(index_size + data.size()));
    if (image.present != 0) data += ImageFile(image);
  }
  // It holds the end of the data, so the last image's size can be taken as a difference of offsets
  // like the others.
  offsets.push_back(static_cast<uint32_t>(index_size + data.size()));  // the sentinel

  std::string out = "DB0";
  out += static_cast<char>('0' + lib.version);
  out += std::string(4, kFiller);
  // A test may store a false count here; the entries written below still follow the real number of
  // images.
  AppendLe32(out, static_cast<uint32_t>(lib.count.value_or(n)));
  out += std::string(4, kFiller);
  for (int i = 0; i <= n; ++i) {
    const DblImage blank;
    const DblImage& image = i < n ? lib.images[static_cast<std::size_t>(i)] : blank;
    AppendLe16(out, static_cast<uint16_t>(image.x));
    AppendLe16(out, static_cast<uint16_t>(image.y));
    AppendLe16(out, i < n ? image.present : 0);
    out += std::string(4, kFiller);
    AppendLe16(out, image.flags);
    AppendLe32(out, offsets[static_cast<std::size_t>(i)]);
    if (lib.version != 0) out += std::string(16, kFiller);
  }
  return out + data;
}

// The header is 32 bytes long, so the first block starts at 32 and the second right after it: a
// 100-byte ANM block puts the DB0 block at 132.
std::string WriteBal(const std::string& anm, const std::string& dbl) {
  std::string out = "BAL0";
  out += std::string(4, kFiller);
  AppendLe32(out, 32);
  out += std::string(4, kFiller);
  AppendLe32(out, static_cast<uint32_t>(32 + anm.size()));
  out += std::string(12, kFiller);
  return out + anm + dbl;
}

}  // namespace testkit
