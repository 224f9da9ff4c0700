// Writes scenario byte code: one method per record kind, each appending [length][op][payload]
// with little-endian numbers and NUL-terminated Shift-JIS strings. Marks name positions in
// the code, so that tests can compare the player's offsets with them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace testkit {

class ScnAssembler {
 public:
  // Any record: op and payload as given; the length byte is computed (payloads of more than
  // 253 bytes are the caller's mistake).
  ScnAssembler& Record(uint8_t op, std::string_view payload = {});
  // A record with a length byte of the caller's choosing, for damaged code.
  ScnAssembler& RawRecord(uint8_t length, uint8_t op, std::string_view payload = {});
  ScnAssembler& Bytes(std::string_view bytes);  // bytes as they are

  ScnAssembler& Nop() { return Record(0x00); }
  ScnAssembler& Notify(int16_t value);
  ScnAssembler& TextId(uint32_t id);
  ScnAssembler& Text(std::string_view sjis);
  ScnAssembler& EndMessage() { return Record(0x0A); }
  ScnAssembler& Jump(std::string_view target);  // "label", "@file" or "@file:label"
  ScnAssembler& Call(std::string_view target);  // the same, as a call
  ScnAssembler& Voice(std::string_view voice_record);
  ScnAssembler& Chapter(std::string_view title);
  // '%': the speaker's name and face picture (empty strings for none).
  ScnAssembler& Speaker(std::string_view name, std::string_view face = {});
  ScnAssembler& Label(std::string_view name);  // also marks the position after it
  ScnAssembler& HostCommand(std::string_view text);
  ScnAssembler& End() { return Record('@'); }
  ScnAssembler& Wait(int16_t frames);
  ScnAssembler& Flag(char sign, int16_t index);
  // op '+', '-', '='; kind 'R' takes the operand from register value.
  ScnAssembler& Register(char op, int16_t index, char kind, int16_t value);
  ScnAssembler& Bgm(char mode, int16_t track);
  ScnAssembler& Se(int16_t volume, int8_t loops, std::string_view name);
  ScnAssembler& Layout(std::string_view name);
  ScnAssembler& System(uint8_t sub, std::string_view arguments = {});
  // Conditions of the if (sub 1) and if-not (sub 2) records: on a flag, on a register (kind
  // 'R' compares with register value), or on a scenario having been read.
  ScnAssembler& IfFlag(uint8_t sub, char sign, int16_t flag);
  ScnAssembler& IfRegister(uint8_t sub, char kind, char op1, char op2, int16_t reg, int16_t value);
  ScnAssembler& IfRead(uint8_t sub, std::string_view scenario);
  // A picture into a layer slot; an empty name frees the slot.
  ScnAssembler& CG(int16_t slot, int16_t x, int16_t y, std::string_view name);
  // The update '~' and the screen effect '*', each with its effect number.
  ScnAssembler& Update(int16_t effect);
  ScnAssembler& ScreenEffect(int16_t effect);
  // A picture object: sub 'O', 'A' or 'M', a mode byte, the name ("-" first removes).
  ScnAssembler& Object(char sub, uint8_t mode, std::string_view name);

  // '$': a button at (x, y) with its caption and target; what follows the target picks
  // the kind: 'M' + bank file, 'A' + part set, 'O' + part set, else a layout name.
  ScnAssembler& Button(int16_t x, int16_t y, std::string_view caption, std::string_view target,
                       std::string_view kind_and_name);
  ScnAssembler& ButtonArea(int16_t x, int16_t y, int16_t step_x, int16_t step_y);  // '$['
  ScnAssembler& RemoveButton(std::string_view caption);                            // '$-'
  ScnAssembler& ClearButtons() { return Record('$', std::string(1, '\0')); }
  // '?': one answer of a choice.
  ScnAssembler& Select(std::string_view caption, std::string_view target);
  // 'B': the items of group set.group answer separately into register reg.
  ScnAssembler& BalButton(int16_t reg, std::string_view set_group, std::string_view target,
                          std::string_view caption = {});
  // Remembers the current position under name.
  ScnAssembler& Mark(const std::string& name);
  // The position of a mark (a label's: the record after it).
  uint32_t Offset(const std::string& name) const { return marks_.at(name); }
  uint32_t Size() const { return static_cast<uint32_t>(code_.size()); }
  const std::string& Code() const { return code_; }

 private:
  std::string code_;
  std::map<std::string, uint32_t> marks_;
};

// The NUL-terminated form of a string field.
inline std::string Cstr(std::string_view s) {
  std::string out(s);
  out += '\0';
  return out;
}

}  // namespace testkit
