#pragma once
// Text eight bytes at a time: lists are mostly ASCII, and their lines and
// fields are found by a few bytes (separators, quotes, blanks).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rtl::words {

using Word = std::uint64_t;
inline constexpr std::size_t kWordSize = sizeof(Word);
inline constexpr Word kEachByte = 0x0101010101010101u;
inline constexpr Word kHighBits = kEachByte * 0x80;

// The eight bytes at `bytes`, which need no alignment.
inline Word Load(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The first `count` bytes (0 to 7) of `word`, zeros after them.
inline Word First(Word word, std::size_t count)
{
    if (count == 0) return 0;
    if constexpr (std::endian::native == std::endian::little)
        return word & (~Word{0} >> (8 * (kWordSize - count)));
    else
        return word & (~Word{0} << (8 * (kWordSize - count)));
}

// The last `count` bytes (1 to 8) of `word` as the first ones, zeros after
// them.
inline Word Last(Word word, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little)
        return word >> (8 * (kWordSize - count));
    else
        return word << (8 * (kWordSize - count));
}

// The bytes of `bytes`, fewer than eight, as the first ones of a word.
inline Word Short(std::string_view bytes)
{
    Word word = 0;
    std::memcpy(&word, bytes.data(), bytes.size());
    return word;
}

// The high bit of each byte of `word` that is `byte`, and no other bit.
inline Word BytesEqual(Word word, char byte)
{
    const Word x = word ^ (kEachByte * static_cast<unsigned char>(byte));
    // A byte's high bit of the sum is set when its low seven bits are not all
    // zero; no sum carries into the next byte.
    return ~(((x & ~kHighBits) + ~kHighBits) | x | ~kHighBits);
}

// The high bit of each byte of `word` that is `byte`, and maybe of other
// bytes after such a byte in memory order on a little-endian machine (a
// borrow): cheaper, where each mark is checked anyway.
inline Word MaybeBytesEqual(Word word, char byte)
{
    const Word x = word ^ (kEachByte * static_cast<unsigned char>(byte));
    return (x - kEachByte) & ~x & kHighBits;
}

// Where in the word the first byte marked by its high bit in `marks` (not 0)
// stands, 0 to 7, in the order of the bytes in memory.
inline std::size_t FirstMarked(Word marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
}

// Where the first byte marked in `marks` (not 0) stands, as FirstMarked, and
// its mark taken off.
inline std::size_t TakeFirstMarked(Word& marks)
{
    const std::size_t at = FirstMarked(marks);
    if constexpr (std::endian::native == std::endian::little)
        marks &= marks - 1;
    else
        marks &= ~(kHighBits & (Word{0xFF} << (8 * (kWordSize - 1 - at))));
    return at;
}

// `word` with each of its ASCII letters the same in either case; every byte
// is ASCII. It sets the bit that tells a small letter, so other characters
// that differ from another in that bit only are made alike too (@ and `, [
// and {, a control character and the character 32 above it).
inline Word FoldAsciiCase(Word word)
{
    return word | kEachByte * 0x20;
}

// `word` with the capitals of its bytes as small letters; every byte is ASCII.
inline Word AsciiToSmall(Word word)
{
    // No sum carries into the next byte: the first sets a byte's high bit
    // from 'A' on, the second beyond 'Z'.
    const Word fromA = word + kEachByte * (0x80 - 'A');
    const Word beyondZ = word + kEachByte * (0x80 - 'Z' - 1);
    return word | ((fromA & ~beyondZ & kHighBits) >> 2);  // 0x20, the small letter's bit
}

}  // namespace rtl::words
