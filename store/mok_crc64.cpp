#include "store/mok_crc64.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::uint64_t kEcma182Polynomial = 0x42F0E1EBA9EA3693ULL;
using CrcTable = std::array<std::uint64_t, 256>;

// Entry i: the register after shifting i, placed in the top byte, through eight steps.
constexpr CrcTable MakeCrcTable() {
  CrcTable table{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t reg = i << 56;
    for (int bit = 0; bit < 8; ++bit) reg = (reg & (1ULL << 63)) ? (reg << 1) ^ kEcma182Polynomial : reg << 1;
    table[i] = reg;
  }
  return table;
}

constexpr CrcTable kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == kEcma182Polynomial);

// Derived from kCrcTable so that eight (or four) bytes go in one step, giving
// the same register as single-byte steps: slice k holds the contribution of a byte followed
// by k more bytes, i.e. kCrcTable advanced by k zero bytes.
constexpr std::array<CrcTable, 8> MakeSlices() {
  std::array<CrcTable, 8> slices{};
  slices[0] = kCrcTable;
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint64_t previous = slices[k - 1][i];
      slices[k][i] = kCrcTable[previous >> 56] ^ (previous << 8);
    }
  return slices;
}

constexpr std::array<CrcTable, 8> kSlices = MakeSlices();

std::uint64_t LoadBigEndian(const unsigned char* bytes, int count) {
  std::uint64_t word = 0;
  for (int k = 0; k < count; ++k) word = (word << 8) | bytes[k];
  return word;
}

}  // namespace

std::uint64_t Crc64OfString(const void* data, int length) {
  std::uint64_t reg = ~0ULL;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t remaining = length > 0 ? static_cast<std::size_t>(length) : 0;
  for (; remaining >= 8; remaining -= 8, bytes += 8) {
    reg ^= LoadBigEndian(bytes, 8);
    reg = kSlices[7][reg >> 56] ^ kSlices[6][(reg >> 48) & 0xFF] ^ kSlices[5][(reg >> 40) & 0xFF] ^
          kSlices[4][(reg >> 32) & 0xFF] ^ kSlices[3][(reg >> 24) & 0xFF] ^ kSlices[2][(reg >> 16) & 0xFF] ^
          kSlices[1][(reg >> 8) & 0xFF] ^ kSlices[0][reg & 0xFF];
  }
  if (remaining >= 4) {
    reg ^= LoadBigEndian(bytes, 4) << 32;
    reg = (reg << 32) ^ kSlices[3][reg >> 56] ^ kSlices[2][(reg >> 48) & 0xFF] ^
          kSlices[1][(reg >> 40) & 0xFF] ^ kSlices[0][(reg >> 32) & 0xFF];
    remaining -= 4;
    bytes += 4;
  }
  for (; remaining > 0; --remaining, ++bytes) reg = kCrcTable[((reg >> 56) ^ *bytes) & 0xFF] ^ (reg << 8);
  return reg;
}

std::uint32_t TextHash(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::uint32_t>(Crc64OfString(text.data(), static_cast<int>(text.size())));
}
