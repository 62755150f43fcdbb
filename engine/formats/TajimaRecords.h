#pragma once
// The record codings of the 3-byte family (DST, DSB, DSZ, KSM, 10O and the
// formats that wrap them). Each record is one relative move in 0.1 mm with +Y
// up, at most 121 in each axis on output. Pure functions of their arguments,
// safe to call from any thread.
#include <cstdint>
#include <string>

namespace engine {

struct TripleRecord {
  uint8_t byte1 = 0;
  uint8_t byte2 = 0;
  uint8_t byte3 = 0;

  std::string Bytes() const { return std::string{char(byte1), char(byte2), char(byte3)}; }
  static TripleRecord FromBytes(const std::string& three);  // three bytes, else error 5
  bool operator==(const TripleRecord&) const = default;
};

// What a source record stands for once its bytes are read.
struct DecodedRecord {
  bool end = false;         // the format's end mark; nothing else is set
  bool skip = false;        // a record the reader drops before reading on
  int16_t recordType = 0;   // StitchRecordType
  int16_t deltaX = 0;
  int16_t deltaY = 0;
  bool newColour = false;   // the record starts a colour block (ColourCount + 1)
};

// Control records of zero move.
inline constexpr TripleRecord kDstJumpRecord{0x00, 0x00, 0x83};
inline constexpr TripleRecord kDstEndRecord{0x00, 0x00, 0xF3};
inline constexpr TripleRecord kDsbEndRecord{0xF8, 0x00, 0x00};
inline constexpr TripleRecord kDsbStartColourRecord{0xE9, 0x00, 0x00};
inline constexpr TripleRecord kDszEndRecord{0x00, 0x00, 0x90};
inline constexpr TripleRecord kWrapperStartRecord{0x81, 0x00, 0x00};  // T03, T04, T05
inline constexpr TripleRecord kKsmStartRecord{0x00, 0x00, 0x87};
inline constexpr TripleRecord kKsmJumpOnRecord{0x00, 0x00, 0x97};
inline constexpr TripleRecord kKsmJumpOffRecord{0x00, 0x00, 0x98};
inline constexpr TripleRecord kKsmColourRecord{0x00, 0x00, 0x9B};
inline constexpr TripleRecord kKsmFirstEndRecord{0x00, 0x00, 0x93};
inline constexpr TripleRecord kKsmEndRecord{0x00, 0x00, 0x88};

bool IsColourChangeType(int16_t recordType);  // 2, or 23 to 30 (with a machine code)

// DST: each axis a sum of the balanced-ternary digits 1, 3, 9, 27 and 81.
// Type 1 is a jump, 2 and 23..30 a colour change, 3 the record 00 00 43 with
// no move; anything else a stitch.
TripleRecord EncodeDstRecord(int16_t recordType, int16_t deltaY, int16_t deltaX);
// A digit whose + and - bits are both set adds nothing.
void DecodeDstRecord(const TripleRecord& record, int16_t& deltaY, int16_t& deltaX);
DecodedRecord ReadDstRecord(const TripleRecord& record);

// DSB (also T03 and U??): sign bits in byte 1, |dy| and |dx| in bytes 2 and 3.
TripleRecord EncodeDsbRecord(int16_t recordType, int16_t deltaY, int16_t deltaX);
DecodedRecord ReadDsbRecord(const TripleRecord& record);

// DSZ (also T04 and T05): |dy| and |dx| in bytes 1 and 2, signs and kind in
// byte 3. Read into a QEP destination the machine codes survive as types 23..28.
TripleRecord EncodeDszRecord(int16_t recordType, int16_t deltaY, int16_t deltaX);
DecodedRecord ReadDszRecord(const TripleRecord& record, bool keepMachineCodes);

// KSM: DSZ moves with a jump mode switched by control records, and colour
// changes by needle codes.
TripleRecord KsmMoveRecord(int16_t deltaY, int16_t deltaX);  // byte 3 is 0x80 plus the signs
struct KsmReaderState {
  bool jumpMode = false;
  bool begun = false;          // a stitch has been read
  bool changeFollows = false;  // the record just read moves before a colour change
};
// A record that selects a needle and also moves gives the move first, with
// changeFollows set: the caller then takes a colour change without move
// (KsmColourChange) before the next record.
DecodedRecord ReadKsmRecord(const TripleRecord& record, KsmReaderState& state);
DecodedRecord KsmColourChange(KsmReaderState& state);

// 10O: flags in byte 1, |dy| and |dx| in bytes 2 and 3; no end record.
TripleRecord Encode10oRecord(int16_t recordType, int16_t deltaY, int16_t deltaX);
DecodedRecord Read10oRecord(const TripleRecord& record);

}  // namespace engine
