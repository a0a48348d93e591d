/*
 * Checks the store's CRC-64 against a fixed value and a slow bit-by-bit version, together with the
 * text hash, its low 32 bits, and the slot masked from that hash.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/mok_crc64.h"
#include "store/mok_fast_strings.h"

namespace {

// Bit-by-bit reference: no table, the polynomial applied one input bit at a time.
std::uint64_t BitwiseCrc64(const std::string& text) {
  std::uint64_t reg = ~0ULL;
  for (unsigned char byte : text) {
    // Bits are taken highest first, so the byte is lined up with the top of the register.
    reg ^= static_cast<std::uint64_t>(byte) << 56;
    for (int bit = 0; bit < 8; ++bit) reg = (reg >> 63) ? (reg << 1) ^ 0x42F0E1EBA9EA3693ULL : reg << 1;
  }
  return reg;
}

TEST(Crc64, CheckValueHashAndSlot) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc64OfString(check.data(), 9), 0x9D13A61C0E5B0FF5ULL);
  EXPECT_EQ(TextHash(check), 0x0E5B0FF5u);
  // The mask drops bit 19 here: 0xB0FF5 becomes 0x30FF5.
  EXPECT_EQ(TextHash(check) & TMokFastStrings::SlotMask, 0x30FF5u);
}

TEST(Crc64, NoBytesLeaveThePresetAndEmptyTextHashesToZero) {
  const char* data = "abc";
  EXPECT_EQ(Crc64OfString(data, 0), ~0ULL);
  EXPECT_EQ(Crc64OfString(data, -5), ~0ULL);
  // Empty text is a special case: the low half of the preset would give 0xFFFFFFFF.
  EXPECT_EQ(TextHash(""), 0u);
}

TEST(Crc64, TableMatchesTheBitwiseDefinition) {
  std::string all_bytes;
  for (int b = 255; b >= 0; --b) all_bytes.push_back(static_cast<char>(b));
  for (const std::string& text : {std::string("a"), std::string("svchost.exe"), std::string(1, '\0'),
                                  std::string("C:\\Windows\\System32\\svchost.exe"), all_bytes}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Crc64OfString(text.data(), static_cast<int>(text.size())), BitwiseCrc64(text));
    EXPECT_EQ(TextHash(text), static_cast<std::uint32_t>(BitwiseCrc64(text)));
  }
}

// Eight bytes go in one step: every length around the step size must agree
// with the byte-by-byte definition.
TEST(Crc64, EveryLengthAroundTheEightByteStepMatches) {
  std::string text;
  for (int length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Crc64OfString(text.data(), length), BitwiseCrc64(text));
    // Appending after the check keeps the text at exactly `length` bytes; values from 0x80 up
    // would expose a byte read as a signed char.
    text.push_back(static_cast<char>(0x80 + length * 7));
  }
}

}  // namespace
