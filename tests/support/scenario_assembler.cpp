#include "tests/support/scenario_assembler.h"

#include "tests/support/le_write.h"

namespace testkit {

ScnAssembler& ScnAssembler::Record(uint8_t op, std::string_view payload) {
  return RawRecord(static_cast<uint8_t>(payload.size() + 2), op, payload);
}

ScnAssembler& ScnAssembler::RawRecord(uint8_t length, uint8_t op, std::string_view payload) {
  code_ += static_cast<char>(length);
  code_ += static_cast<char>(op);
  code_ += payload;
  return *this;
}

ScnAssembler& ScnAssembler::Bytes(std::string_view bytes) {
  code_ += bytes;
  return *this;
}

ScnAssembler& ScnAssembler::Notify(int16_t value) {
  std::string p;
  AppendLe16(p, static_cast<uint16_t>(value));
  return Record(0x01, p);
}

ScnAssembler& ScnAssembler::TextId(uint32_t id) {
  std::string p;
  AppendLe32(p, id);
  return Record(0x07, p);
}

ScnAssembler& ScnAssembler::Text(std::string_view sjis) {
  return Record(0x09, Cstr(sjis));
}
ScnAssembler& ScnAssembler::Jump(std::string_view target) {
  return Record('!', Cstr(target));
}
ScnAssembler& ScnAssembler::Call(std::string_view target) {
  std::string payload(1, '!');
  payload += Cstr(target);
  return Record('!', payload);
}
ScnAssembler& ScnAssembler::Voice(std::string_view voice_record) {
  return Record('#', voice_record);
}
ScnAssembler& ScnAssembler::Chapter(std::string_view title) {
  return Record('&', Cstr(title));
}

ScnAssembler& ScnAssembler::Label(std::string_view name) {
  Record(':', Cstr(name));
  return Mark(std::string(name));
}

ScnAssembler& ScnAssembler::HostCommand(std::string_view text) {
  return Record('>', Cstr(text));
}

ScnAssembler& ScnAssembler::Wait(int16_t frames) {
  std::string p;
  AppendLe16(p, static_cast<uint16_t>(frames));
  return Record('C', p);
}

ScnAssembler& ScnAssembler::Flag(char sign, int16_t index) {
  std::string p(1, sign);
  AppendLe16(p, static_cast<uint16_t>(index));
  return Record('F', p);
}

ScnAssembler& ScnAssembler::Register(char op, int16_t index, char kind, int16_t value) {
  std::string p(1, op);
  AppendLe16(p, static_cast<uint16_t>(index));
  p += kind;
  AppendLe16(p, static_cast<uint16_t>(value));
  return Record('R', p);
}

ScnAssembler& ScnAssembler::Bgm(char mode, int16_t track) {
  std::string p(1, mode);
  AppendLe16(p, static_cast<uint16_t>(track));
  return Record('M', p);
}

ScnAssembler& ScnAssembler::Se(int16_t volume, int8_t loops, std::string_view name) {
  std::string p;
  AppendLe16(p, static_cast<uint16_t>(volume));
  p += static_cast<char>(loops);
  return Record('W', p + Cstr(name));
}

ScnAssembler& ScnAssembler::Layout(std::string_view name) {
  return Record('L', Cstr(name));
}

ScnAssembler& ScnAssembler::System(uint8_t sub, std::string_view arguments) {
  std::string p(1, static_cast<char>(sub));
  return Record('.', p + std::string(arguments));
}

ScnAssembler& ScnAssembler::CG(int16_t slot, int16_t x, int16_t y, std::string_view name) {
  std::string p;
  for (int16_t v : {slot, x, y}) AppendLe16(p, static_cast<uint16_t>(v));
  return Record('G', p + Cstr(name));
}

ScnAssembler& ScnAssembler::Object(char sub, uint8_t mode, std::string_view name) {
  std::string p{sub, static_cast<char>(mode)};
  return Record('P', p + Cstr(name));
}

ScnAssembler& ScnAssembler::Mark(const std::string& name) {
  marks_[name] = Size();
  return *this;
}

}  // namespace testkit
