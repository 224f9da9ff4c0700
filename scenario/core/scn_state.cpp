/*
 * Turns the player's state and registers into fixed-size byte blocks and back. WriteState and
 * ReadState walk the same sequence of counters, record tables and reserved bytes, handing each
 * record to a Put or Get overload that moves a shared cursor along. Nothing in the block names a
 * field, so position alone identifies it: a field added, dropped or moved on one side must change
 * the same way on the other, and blocks stored earlier no longer match.
 */
#include "scenario/core/scn_state.h"

#include <cstring>

#include "platform/le_bytes.h"

namespace scn {
namespace {

// Walks a byte block field by field; every field is written or read at the cursor.
class Writer {
 public:
  // The cursor knows no end, so the caller's block must have room for everything written.
  explicit Writer(uint8_t* p) : p_(p) {}
  void I16(int16_t v) {
    p_[0] = static_cast<uint8_t>(v & 0xFF);
    // Values are stored low byte first on any machine: -2 is 0xFFFE and becomes FE, then FF.
    p_[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    p_ += 2;
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) p_[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    p_ += 4;
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Bytes(const void* src, std::size_t n) {
    std::memcpy(p_, src, n);
    p_ += n;
  }
  uint8_t* at() const { return p_; }

 private:
  uint8_t* p_;
};

class Reader {
 public:
  explicit Reader(const uint8_t* p) : p_(p) {}
  int16_t I16() {
    int16_t v = LeI16(p_);
    p_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = LeU32(p_);
    p_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  void Bytes(void* dst, std::size_t n) {
    std::memcpy(dst, p_, n);
    p_ += n;
  }
  // A character field: its bytes, with the last one forced to NUL so that it always ends.
  template <std::size_t N>
  void Chars(char (&dst)[N]) {
    Bytes(dst, N);
    dst[N - 1] = '\0';
  }
  const uint8_t* at() const { return p_; }

 private:
  const uint8_t* p_;
};

void Put(Writer& w, const tagLAYERREC& r) {
  w.Bytes(r.name, sizeof r.name);
  w.I16(r.kind);
  w.I16(r.x);
  w.I16(r.y);
}
void Get(Reader& rd, tagLAYERREC& r) {
  rd.Chars(r.name);
  r.kind = rd.I16();
  r.x = rd.I16();
  r.y = rd.I16();
}

void Put(Writer& w, const tagWINDOWREC& r) {
  w.I16(r.layoutId);
  w.I16(r.index);
  w.Bytes(r.faceName, sizeof r.faceName);
  w.U32(r.flags);
  w.I32(r.textCount);
  // This flag takes a single byte, so the fields after it lie at odd offsets; byte-wise access
  // makes that harmless.
  w.Bytes(&r.noWait, 1);
  w.Bytes(r.speakerName, sizeof r.speakerName);
  w.Bytes(r.text, sizeof r.text);
  w.U32(r.writePos);
}
void Get(Reader& rd, tagWINDOWREC& r) {
  r.layoutId = rd.I16();
  r.index = rd.I16();
  rd.Chars(r.faceName);
  r.flags = rd.U32();
  r.textCount = rd.I32();
  rd.Bytes(&r.noWait, 1);
  rd.Chars(r.speakerName);
  // The text is copied raw, with no NUL forced at its end as Chars does for the names.
  rd.Bytes(r.text, sizeof r.text);
  // A stored write position is meaningless outside the running program; keep it in range.
  r.writePos = rd.U32();
  // A position equal to kTextSize is kept; only larger ones go back to 0.
  if (r.writePos > tagWINDOWREC::kTextSize) r.writePos = 0;
}

void Put(Writer& w, const tagOBJECTREC& r) {
  w.Bytes(r.name, sizeof r.name);
  w.Bytes(r.part, sizeof r.part);
  w.I16(r.x);
  w.I16(r.y);
  w.I16(r.kind);
}
void Get(Reader& rd, tagOBJECTREC& r) {
  rd.Chars(r.name);
  rd.Chars(r.part);
  r.x = rd.I16();
  r.y = rd.I16();
  r.kind = rd.I16();
}

void Put(Writer& w, const tagBUTTONREC& r) {
  w.Bytes(r.name, sizeof r.name);
  w.Bytes(r.caption, sizeof r.caption);
  w.Bytes(r.target, sizeof r.target);
  w.Bytes(r.reserved, sizeof r.reserved);
  for (int16_t v : {r.x, r.y, r.left, r.top, r.right, r.bottom, r.kind}) w.I16(v);
}
void Get(Reader& rd, tagBUTTONREC& r) {
  rd.Chars(r.name);
  rd.Chars(r.caption);
  rd.Chars(r.target);
  rd.Bytes(r.reserved, sizeof r.reserved);
  // The list holds pointers because its elements are copies, and assigning to plain values would
  // not reach the record.
  for (int16_t* v : {&r.x, &r.y, &r.left, &r.top, &r.right, &r.bottom, &r.kind}) *v = rd.I16();
}

}  // namespace

void WriteState(const tagSCNSTATE& s, std::span<uint8_t, tagSCNSTATE::kBytes> out) {
  Writer w(out.data());
  // These nine counters take the first 36 bytes.
  for (int32_t v : {s.curWindow, s.playStateCopy, s.layerCount, s.windowCount, s.objectCount,
                    s.animCount, s.buttonCount, s.callDepth, s.menuValueCopy})
    w.I32(v);
  for (const auto& r : s.layers) Put(w, r);
  // Reserved bytes are carried through unchanged, so loading and saving again gives them back as
  // they were.
  w.Bytes(s.reserved1, sizeof s.reserved1);
  for (const auto& r : s.windows) Put(w, r);
  for (const auto& r : s.objects) Put(w, r);
  w.Bytes(s.reserved2, sizeof s.reserved2);
  for (const auto& r : s.buttons) Put(w, r);
}

void ReadState(std::span<const uint8_t, tagSCNSTATE::kBytes> in, tagSCNSTATE& s) {
  Reader rd(in.data());
  for (int32_t* v : {&s.curWindow, &s.playStateCopy, &s.layerCount, &s.windowCount, &s.objectCount,
                     &s.animCount, &s.buttonCount, &s.callDepth, &s.menuValueCopy})
    *v = rd.I32();
  for (auto& r : s.layers) Get(rd, r);
  rd.Bytes(s.reserved1, sizeof s.reserved1);
  for (auto& r : s.windows) Get(rd, r);
  for (auto& r : s.objects) Get(rd, r);
  rd.Bytes(s.reserved2, sizeof s.reserved2);
  for (auto& r : s.buttons) Get(rd, r);
}

// The block of 2048 bytes has room for 1024 registers of two bytes, and the table must not outgrow
// that.
void WriteRegisters(const tagSCNSYSDATA& data, std::span<uint8_t, 2048> out) {
  Writer w(out.data());
  for (int16_t v : data.registers) w.I16(v);
}

void ReadRegisters(std::span<const uint8_t, 2048> in, tagSCNSYSDATA& data) {
  Reader rd(in.data());
  for (int16_t& v : data.registers) v = rd.I16();
}

}  // namespace scn
