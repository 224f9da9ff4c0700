/*
 * Assembles scenario byte code in one growing string. The record methods pack their operands into
 * a payload and pass it to Record, which computes the length byte; RawRecord then appends length,
 * op and payload. The if methods take one more step through System, which puts the sub-code first.
 * Calls return the assembler, so they chain, and their order is the order of the records. Mark
 * stores the code size reached so far, so it is called right before the record it should point to.
 */
#include "tests/support/scenario_assembler.h"

#include "tests/support/le_write.h"

namespace testkit {

// The length counts itself and the op as well as the payload: Text("A") has the payload 41 00 and
// becomes 04 09 41 00. With 253 payload bytes it reaches 255; one more would wrap it to 0.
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
// The second '!' is the first payload byte and is all that sets a call apart from a jump:
// Call("a") gives 05 21 21 61 00.
ScnAssembler& ScnAssembler::Call(std::string_view target) {
  return Record('!', "!" + Cstr(target));
}
ScnAssembler& ScnAssembler::Voice(std::string_view voice_record) {
  return Record('#', voice_record);
}
ScnAssembler& ScnAssembler::Speaker(std::string_view name, std::string_view face) {
  return Record('%', Cstr(name) + Cstr(face));
}
ScnAssembler& ScnAssembler::Chapter(std::string_view title) {
  return Record('&', Cstr(title));
}

ScnAssembler& ScnAssembler::Label(std::string_view name) {
  // Recorded before marking, so that the mark lies behind the label: Label("a") at position 0
  // marks 4.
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

// Register('+', 3, 'R', 5) gives 08 52 2B 03 00 52 05 00.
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

ScnAssembler& ScnAssembler::IfFlag(uint8_t sub, char sign, int16_t flag) {
  std::string p = {'F', sign};
  AppendLe16(p, static_cast<uint16_t>(flag));
  return System(sub, p);
}

ScnAssembler& ScnAssembler::IfRegister(uint8_t sub, char kind, char op1, char op2, int16_t reg,
                                       int16_t value) {
  std::string p = {'R', kind, op1, op2};
  AppendLe16(p, static_cast<uint16_t>(reg));
  AppendLe16(p, static_cast<uint16_t>(value));
  return System(sub, p);
}

ScnAssembler& ScnAssembler::IfRead(uint8_t sub, std::string_view scenario) {
  return System(sub, "@" + Cstr(scenario));
}

ScnAssembler& ScnAssembler::Button(int16_t x, int16_t y, std::string_view caption,
                                   std::string_view target, std::string_view kind_and_name) {
  std::string p;
  AppendLe16(p, static_cast<uint16_t>(x));
  AppendLe16(p, static_cast<uint16_t>(y));
  return Record('$', p + Cstr(caption) + Cstr(target) + Cstr(kind_and_name));
}

ScnAssembler& ScnAssembler::ButtonArea(int16_t x, int16_t y, int16_t step_x, int16_t step_y) {
  std::string p = "[";
  for (int16_t v : {x, y, step_x, step_y}) AppendLe16(p, static_cast<uint16_t>(v));
  return Record('$', p);
}

ScnAssembler& ScnAssembler::RemoveButton(std::string_view caption) {
  std::string p;
  // Zero coordinates fill the four bytes that Button uses for x and y, so the '-' lands where a
  // caption would start.
  AppendLe16(p, 0);
  AppendLe16(p, 0);
  return Record('$', p + "-" + Cstr(caption));
}

ScnAssembler& ScnAssembler::Select(std::string_view caption, std::string_view target) {
  return Record('?', Cstr(caption) + Cstr(target));
}

// An empty caption still adds its NUL, so the third string keeps its place in the record.
ScnAssembler& ScnAssembler::BalButton(int16_t reg, std::string_view set_group,
                                      std::string_view target, std::string_view caption) {
  std::string p;
  AppendLe16(p, static_cast<uint16_t>(reg));
  return Record('B', p + Cstr(set_group) + Cstr(target) + Cstr(caption));
}

ScnAssembler& ScnAssembler::CG(int16_t slot, int16_t x, int16_t y, std::string_view name) {
  std::string p;
  for (int16_t v : {slot, x, y}) AppendLe16(p, static_cast<uint16_t>(v));
  return Record('G', p + Cstr(name));
}

ScnAssembler& ScnAssembler::Object(char sub, uint8_t mode, std::string_view name) {
  // Braces make a string of these two characters; parentheses would take sub as a repeat count.
  std::string p{sub, static_cast<char>(mode)};
  return Record('P', p + Cstr(name));
}

ScnAssembler& ScnAssembler::Mark(const std::string& name) {
  // A name marked twice keeps the later position.
  marks_[name] = Size();
  return *this;
}

}  // namespace testkit
