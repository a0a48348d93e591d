#include "store/mok_crc64.h"

#include <array>

namespace {

constexpr std::uint64_t kEcma182Polynomial = 0x42F0E1EBA9EA3693ULL;

// Entry i: the register after shifting i, placed in the top byte, through eight steps.
constexpr std::array<std::uint64_t, 256> MakeCrcTable() {
  std::array<std::uint64_t, 256> table{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t reg = i << 56;
    for (int bit = 0; bit < 8; ++bit) reg = (reg & (1ULL << 63)) ? (reg << 1) ^ kEcma182Polynomial : reg << 1;
    table[i] = reg;
  }
  return table;
}

constexpr std::array<std::uint64_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == kEcma182Polynomial);

}  // namespace

std::uint64_t Crc64OfString(const void* data, int length) {
  std::uint64_t reg = ~0ULL;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < length; ++i) reg = kCrcTable[((reg >> 56) ^ bytes[i]) & 0xFF] ^ (reg << 8);
  return reg;
}

std::uint32_t TextHash(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::uint32_t>(Crc64OfString(text.data(), static_cast<int>(text.size())));
}
