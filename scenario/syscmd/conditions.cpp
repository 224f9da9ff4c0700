// Conditions of the if records, and the scans that skip the branch not taken (walks of the
// script, script/scnplay_walk.cpp).
#include "scenario/core/scnplay.h"

namespace {

bool IsVariableIndex(int index) {
  return index >= 0 && index < tagSCNSYSDATA::kRegisterCount;
}

}  // namespace

std::optional<bool> TScnPlay::EvalCondition(const TScnRecord& record) {
  // Payload: sub-command, kind, then the kind's arguments.
  switch (record.U8(1)) {
    case 'F': {
      const bool set_wanted = record.U8(2) == '+';
      const int index = record.I16(3);
      if (!IsVariableIndex(index)) return std::nullopt;
      const uint8_t* flag = OnGetFlag.Ask(nullptr, index);
      if (!flag) flag = &sysData.flagBytes[index];
      return (*flag != 0) == set_wanted;
    }
    case 'R': {
      const uint8_t kind = record.U8(2);
      const uint8_t op1 = record.U8(3);
      const uint8_t op2 = record.U8(4);
      const int index = record.I16(5);
      const int16_t value = record.I16(7);
      if (!IsVariableIndex(index)) return std::nullopt;
      const int left = sysData.registers[index];
      int right = value;
      if (kind == 'R') {
        if (!IsVariableIndex(value)) return std::nullopt;
        right = sysData.registers[value];
      }
      const bool or_equal = op2 == '=';
      switch (op1) {
        case '=':
          return left == right;
        case '<':
          return or_equal ? left <= right : left < right;
        case '>':
          return or_equal ? left >= right : left > right;
        case '!':
          if (or_equal) return left != right;
          return std::nullopt;
        default:
          return std::nullopt;
      }
    }
    case '@':
      return IsScenarioRead(record.String(2));
    default:
      return std::nullopt;
  }
}

bool TScnPlay::ScanPast(bool at_else) {
  walk = at_else ? TScnWalk::ToElse : TScnWalk::ToEndIf;
  walkPos = pc;
  return ContinueWalk() != TScnFlow::RunAgain;
}

void TScnPlay::SkipToElse() {
  ScanPast(true);
}

void TScnPlay::SkipToEndIf() {
  ScanPast(false);
}
