/*
 * Pins the byte layout of the saved scenario state and of the registers. WriteState and ReadState
 * convert between tagSCNSTATE and a block of exactly kBytes bytes, and WriteRegisters and
 * ReadRegisters do the same for the registers. The tests compare against literal offsets, because
 * a round trip alone would still pass if writer and reader moved a field together. Changing an
 * offset or record size here means that blocks already written can no longer be read.
 */
#include "scenario/core/scn_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "platform/le_bytes.h"

namespace {

// The block's fields land at their documented byte offsets, little-endian, and come back.
TEST(ScnStateLayout, WritesFieldsAtTheirOffsetsAndReadsThemBack) {
  auto state = std::make_unique<tagSCNSTATE>();
  state->curWindow = 2;
  state->playStateCopy = 12;
  state->windowCount = 3;
  state->callDepth = 4;
  state->menuValueCopy = -7;
  // The last element of each array is used, since an error in a record's size grows with the index
  // and shows most there.
  std::strcpy(state->layers[8].name, "EFF");
  state->layers[8].kind = 1;
  state->layers[8].y = -3;
  state->windows[7].layoutId = -1;
  state->windows[7].flags = 0x80000003u;
  state->windows[7].noWait = 1;
  std::strcpy(state->windows[7].speakerName, "name");
  // Index 2050 is the last byte of the text field, and a write position of 2051 means the field is
  // full, the largest value expected to survive reading.
  state->windows[7].text[2050] = 0xAB;
  state->windows[7].writePos = 2051;
  std::strcpy(state->objects[20].part, "part");
  state->objects[20].kind = 2;
  std::strcpy(state->buttons[63].target, "target");
  state->buttons[63].bottom = 0x1234;
  state->buttons[63].kind = 4;

  auto bytes = std::make_unique<std::array<uint8_t, tagSCNSTATE::kBytes>>();
  scn::WriteState(*state, *bytes);
  const uint8_t* b = bytes->data();
  EXPECT_EQ(LeI32(b + 0), 2);
  EXPECT_EQ(LeI32(b + 4), 12);
  EXPECT_EQ(LeI32(b + 28), 4);
  EXPECT_EQ(LeI32(b + 32), -7);
  // Layers start at 36 and take 86 bytes each, so layer 8 is at 724: an 80-byte name, then kind at
  // 80 and y at 84.
  const std::size_t layer8 = 36 + 8 * 86;
  EXPECT_STREQ(reinterpret_cast<const char*>(b + layer8), "EFF");
  EXPECT_EQ(LeI16(b + layer8 + 80), 1);
  EXPECT_EQ(LeI16(b + layer8 + 84), -3);
  // Window 7 is at 16184. Eight windows of 2196 bytes end at 18380, just where the objects begin.
  const std::size_t window7 = 812 + 7 * 2196;
  EXPECT_EQ(LeI16(b + window7), -1);
  EXPECT_EQ(LeU32(b + window7 + 68), 0x80000003u);
  EXPECT_EQ(b[window7 + 76], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + window7 + 77), "name");
  EXPECT_EQ(b[window7 + 141 + 2050], 0xAB);
  EXPECT_EQ(LeU32(b + window7 + 2192), 2051u);
  const std::size_t object20 = 18380 + 20 * 134;
  EXPECT_STREQ(reinterpret_cast<const char*>(b + object20 + 64), "part");
  EXPECT_EQ(LeI16(b + object20 + 132), 2);
  const std::size_t button63 = 21196 + 63 * 254;
  EXPECT_STREQ(reinterpret_cast<const char*>(b + button63 + 112), "target");
  EXPECT_EQ(LeI16(b + button63 + 250), 0x1234);
  EXPECT_EQ(LeI16(b + button63 + 252), 4);
  // Button 63 starts at 37198 and its 254 bytes close the block at 37452, so nothing may follow
  // the buttons.
  EXPECT_EQ(button63 + 254, tagSCNSTATE::kBytes);

  auto back = std::make_unique<tagSCNSTATE>();
  scn::ReadState(*bytes, *back);
  auto again = std::make_unique<std::array<uint8_t, tagSCNSTATE::kBytes>>();
  scn::WriteState(*back, *again);
  // Comparing whole blocks also covers bytes that have no check of their own above.
  EXPECT_EQ(*bytes, *again);
}

// A block from a file: every character field ends inside itself and a write position past
// the text field is not kept.
TEST(ScnStateLayout, ReadingForeignBytesEndsStringsAndBoundsTheWritePosition) {
  auto bytes = std::make_unique<std::array<uint8_t, tagSCNSTATE::kBytes>>();
  // With no zero byte anywhere, no string ends by itself, and each write position reads as
  // 0x41414141, far past the text field, so it becomes 0.
  bytes->fill(0x41);
  auto state = std::make_unique<tagSCNSTATE>();
  scn::ReadState(*bytes, *state);
  EXPECT_EQ(std::strlen(state->layers[0].name), 79u);
  EXPECT_EQ(std::strlen(state->windows[3].faceName), 63u);
  EXPECT_EQ(std::strlen(state->windows[3].speakerName), 63u);
  EXPECT_EQ(state->windows[3].writePos, 0u);
  EXPECT_EQ(std::strlen(state->objects[0].name), 63u);
  EXPECT_EQ(std::strlen(state->buttons[0].name), 47u);
}

TEST(ScnStateLayout, RegistersAreLittleEndianI16) {
  auto data = std::make_unique<tagSCNSYSDATA>();
  std::memset(data.get(), 0, sizeof *data);
  data->registers[0] = -2;
  data->registers[1023] = 0x0102;
  std::array<uint8_t, 2048> bytes{};
  // 1024 registers of two bytes fill the 2048: -2 is 0xFFFE, stored as FE FF, and register 1023
  // begins at byte 2046.
  scn::WriteRegisters(*data, bytes);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2046], 0x02);
  EXPECT_EQ(bytes[2047], 0x01);
  auto back = std::make_unique<tagSCNSYSDATA>();
  scn::ReadRegisters(bytes, *back);
  EXPECT_EQ(back->registers[0], -2);
  EXPECT_EQ(back->registers[1023], 0x0102);
}

}  // namespace
