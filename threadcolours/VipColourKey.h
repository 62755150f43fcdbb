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
// order. It is the table every VIP writer scrambles with, as public notes on
// the format give it; its first 40 bytes were checked against three writers'
// files here (each, unscrambled, gives the colours its writer put into the
// same design's VP3 file).
inline constexpr char kVipColourKeyText[] =
    "2E82E46F38A9DCC67BB628ACFDAA8A4E762EF0E4251B8A684E92B9B495F03EEFF74024183931BBE1"
    "53A81FB13A07FBCBE60081500E40E12C73500D91D60A5DD68BB862AE4700535AB780AA28F75D705E"
    "2C0B98E3A0986047899B82FB40C9B4000E686A1E0985C05381D19889AFE8854FE3698903A12E8FCF"
    "ED919F581ED6843C0927BDF4C390C0511B2B63BCB93D404D626FE08CF55D08FD3D5036D7C9C943E4"
    "2DCB95B6F40DEAC2FD663F5EBD69062A0319472BDF38EA4F804995B2D6F99A75F4D89B1DB0A469DB"
    "A921796FD8DE33FE9F04E59A6B9B7383627CB96676F25BC95EFC74AA6CF1CD93CEE98053033B974B"
    "3976C2C156CB70FD3B3E5257815D568D5190D476D7D516026DF24DE10E964FA13AA0605964041AE4"
    "67B6ED3F7420551FFB23929153C865AB9D51D673DE01B180B7C0D6801C2E3C8363EEBC3325E20E7A"
    "67DE3F7114499C92930D269A0EDAED6FA4890C1BF0A1DFE19E3C0478E4AB6DFF9CAFCAC788179CE5"
    "B7336DDCED8F6C181D7106B1C5E2CF137781C5B70A140A6B4026A088D1626AB35012B99BB5839B37";
static_assert(sizeof(kVipColourKeyText) == 2 * kVipColourKeyLength + 1, "two digits a key byte");

// The same key as bytes.
extern const std::span<const uint8_t, kVipColourKeySize> VipColourKey;

}  // namespace threads
