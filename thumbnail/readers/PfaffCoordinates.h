#pragma once
// The three-byte fixed-point coordinates of the Pfaff formats PCM (mode 1) and
// PCS (mode 2): X in bytes 0 to 2 and Y in bytes 4 to 6 of each 9-byte record.
#include <cstdint>
#include <string>

namespace thumb {

constexpr int32_t kPfaffModePcm = 1;
constexpr int32_t kPfaffModePcs = 2;

// `value` plus the correction that the kind byte and the fraction byte select.
int32_t PfaffFraction(uint8_t kind, uint8_t fraction, int32_t value);

// The coordinate of the record at `record` in `buffer`, which must hold its
// first 7 bytes. In PCS mode the fraction bytes 205 and 154 are first changed
// to 204 and 153 in the buffer itself, as the machines write them.
int32_t DecodePfaffX(std::string& buffer, size_t record, int32_t mode);
int32_t DecodePfaffY(std::string& buffer, size_t record, int32_t mode);

}  // namespace thumb
