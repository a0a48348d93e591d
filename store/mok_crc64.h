#pragma once
// CRC-64 of a byte string (ECMA-182 polynomial, most significant bit first,
// register preset to all ones, no final XOR, no reflection) and the 32-bit text
// hash that the string pool derives from it.

#include <cstdint>
#include <string_view>

// The CRC register after `length` bytes from `data`; a length of 0 or less
// processes no byte and returns the preset 0xFFFFFFFFFFFFFFFF.
std::uint64_t Crc64OfString(const void* data, int length);

// 0 for the empty text, else the low 32 bits of its CRC-64.
std::uint32_t TextHash(std::string_view text);
