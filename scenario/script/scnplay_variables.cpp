// Script flags and registers, and the name tables that give some of them names.
#include <cstring>

#include "graphics/archive/arcload.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace {

bool IsVariableIndex(int index) {
  return index >= 0 && index < tagSCNSYSDATA::kRegisterCount;
}

// Walks a name table ([length][index][name NUL] records, length 1..127, a length byte of 0
// or below ending it) for the first record named name. index_bytes is 1 for flags, 2 for
// registers. The index of that record, or nothing when no record has the name.
std::optional<int> LookUpName(const std::vector<uint8_t>& table, std::string_view name,
                              std::size_t index_bytes) {
  std::size_t pos = 0;
  while (pos < table.size()) {
    // A length byte of 0x80 or more reads as negative and ends the table.
    const int length = table[pos] < 0x80 ? table[pos] : table[pos] - 0x100;
    if (length <= 0 || static_cast<std::size_t>(length) > table.size() - pos) break;
    const std::size_t name_at = 1 + index_bytes;
    if (static_cast<std::size_t>(length) > name_at) {
      const char* text = reinterpret_cast<const char*>(&table[pos + name_at]);
      const std::size_t room = static_cast<std::size_t>(length) - name_at;
      const std::string_view record_name(text, strnlen(text, room));
      if (record_name == name) {
        return index_bytes == 1 ? static_cast<int8_t>(table[pos + 1])
                                : static_cast<int16_t>(table[pos + 1] | table[pos + 2] << 8);
      }
    }
    pos += static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

void TScnPlay::ClearVariables() {
  std::memset(sysData.registers, 0, sizeof sysData.registers);
  std::memset(sysData.flagBytes, 0, sizeof sysData.flagBytes);
}

TScnFlow TScnPlay::OpFlag(const TScnRecord& record) {
  ExecFlag(record);
  return TScnFlow::Continue;
}

void TScnPlay::ExecFlag(const TScnRecord& record) {
  const int index = record.I16(1);
  if (!IsVariableIndex(index)) return;
  sysData.flagBytes[index] = record.U8(0) == '-' ? 0 : 1;
  OnFlagSet.Fire(index);
}

TScnFlow TScnPlay::OpRegister(const TScnRecord& record) {
  ExecRegister(record);
  return TScnFlow::Continue;
}

void TScnPlay::ExecRegister(const TScnRecord& record) {
  const uint8_t op = record.U8(0);
  const int index = record.I16(1);
  const uint8_t kind = record.U8(3);
  const int16_t value = record.I16(4);
  if (!IsVariableIndex(index)) return;
  int16_t operand = value;
  if (kind == 'R') {
    if (!IsVariableIndex(value)) return;
    operand = sysData.registers[value];
  }
  int16_t& reg = sysData.registers[index];
  // 16-bit wrap-around, done in unsigned arithmetic.
  const auto r = static_cast<uint16_t>(reg), o = static_cast<uint16_t>(operand);
  if (op == '+') reg = static_cast<int16_t>(static_cast<uint16_t>(r + o));
  if (op == '-') reg = static_cast<int16_t>(static_cast<uint16_t>(r - o));
  if (op == '=') reg = operand;
  OnRegisterSet.Fire(index);
}

void TScnPlay::LoadNameTables() {
  if (!scenarioArchive) return;
  auto load = [this](std::optional<std::vector<uint8_t>>& table, const char* name) {
    if (table) return;
    TArcLoad& archive = *scenarioArchive;
    if (archive.IndexOf(name) < 0) return;
    std::vector<uint8_t> bytes(scn::ReadableEntryBytes(archive));
    const int got = archive.Read(bytes.data(), bytes.size());
    archive.Close();
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    table = std::move(bytes);
  };
  load(flagTable, "FlgTbl");
  load(registerTable, "RegTbl");
}

int16_t* TScnPlay::FindRegister(std::string_view name) {
  if (!registerTable) return nullptr;
  const auto index = LookUpName(*registerTable, name, 2);
  return index && IsVariableIndex(*index) ? &sysData.registers[*index] : nullptr;
}

int16_t TScnPlay::GetRegister(std::string_view name) {
  const int16_t* reg = FindRegister(name);
  return reg ? *reg : int16_t{-1};
}

uint8_t* TScnPlay::FindFlag(std::string_view name) {
  if (!flagTable) return nullptr;
  const auto index = LookUpName(*flagTable, name, 1);
  return index && IsVariableIndex(*index) ? &sysData.flagBytes[*index] : nullptr;
}
