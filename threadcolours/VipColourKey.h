#pragma once
// VipColourKey: the 400 bytes with which VIP designs scramble their colour
// table (byte i of the table, from 1, is combined with key byte
// ((i - 1) mod 400) + 1). The engine and the thumbnail control must use the
// same table, so it lives beside the thread tables they share. Constant data,
// safe to read from any thread.
#include <cstddef>
#include <cstdint>
#include <span>

namespace threads {

inline constexpr size_t kVipColourKeyLength = 400;
inline constexpr size_t kVipColourKeySize = kVipColourKeyLength;

// The key as the engine stores it: 800 hexadecimal digits, two a byte in table
// order. Bytes 1 to 40 are the ones other programs scramble with: each VIP
// file of three different writers, unscrambled with them, gives the colours
// its writer put into the same design's VP3 file, ten colours of R, G, B and
// a zero byte. The bytes from 41 on were never seen in a real file: they are
// our own fixed choice (the low bytes of an xorshift32 sequence, shifts 13,
// 17, 5, from the seed 0x486F6F70), so colours 11 and on of a real file come
// out wrong until a file with that many colours shows the true bytes.
inline constexpr char kVipColourKeyText[] =
    "2E82E46F38A9DCC67BB628ACFDAA8A4E762EF0E4251B8A684E92B9B495F03EEFF74024183931BBE1"
    "E0870BE0C9C889B6082F47DBC47BC3BB270B1B5875D599D0906BBBB5F4C04C32D6904562D1F473A7"
    "D8B93CE9FC8601C239F5EB3B681669098ECD3EF119209EED84379DA98E52B6F2777FC6492E6133ED"
    "31F516AA5CD434E0DCCBC351225438BE52DF919B82DE98E54A64EB4A2116C08CC1F4AC664C1C9E0E"
    "B41D1539A3E91B4F8C9802F29052EE969583C268143663A2BCF07D6D7CF09A7F44B8F62FE279C1FD"
    "4CD4B7C59DA78EB119E467419D1FECD93E0E4E48E4E3D5252E12746CCEA580621C316025CC1ECC4C"
    "6A8BC858428F4C95BD7A56FD0F4F967DC927E07BB11E34B613E0C3A26A1D5363A4FC30D4AF9CB5C1"
    "7807F2ABE590392D06F79A021C6DE9E5E31F0663EA4D0C5B1CE46DC5C8E670A0677899B595306C7A"
    "C5A5D9E7D659E5842A0BC6D80B77E50E1636D6904688ABDDA6F2D58AB7FC2ABB7EDC23198B45F87A"
    "6996442BC56116E5F6F70D0F6D8383B78FA431AE2D0C998EF89EB5E530343574A6610EEAA9AA557A";
static_assert(sizeof(kVipColourKeyText) == 2 * kVipColourKeyLength + 1, "two digits a key byte");

// The same key as bytes.
extern const std::span<const uint8_t, kVipColourKeySize> VipColourKey;

}  // namespace threads
