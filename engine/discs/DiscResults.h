#pragma once
// The results the disc members give their callers, by name. 0 and 1 mean
// the same for every member; a number above 1 means what the member group
// it is listed under says, so the same number has a name in each group that
// gives it. Reads and writes may also pass on the converter's own result, and
// DOS transfers a runtime error number.
#include <cstdint>

namespace engine::disc {

inline constexpr int16_t kDiscDone = 0;    // listed, read, written, deleted or formatted
inline constexpr int16_t kDiscFailed = 1;  // a sector failed, the disc was not saved, or it was refused

// Listings: ReadDisc and DirectoryFDR/FMC/ZSK.
inline constexpr int16_t kNoDesignListed = 2;  // the disc was read and holds no design
inline constexpr int16_t kDiscUnreadable = 3;  // no probe reads it, or it is not the layout asked for
inline constexpr int16_t kDriveNotReady = 4;   // ReadDisc: no disc in the drive

// Reads: ReadFromDisc.
inline constexpr int16_t kNoDesignThere = 2;  // no design at the number asked for

// Writes: WriteToDisc.
inline constexpr int16_t kNothingToWrite = 2;   // no source, a source of no format, or no record in it
inline constexpr int16_t kNoDesignNumber = 4;   // every design number (or the ZSK table) is taken
inline constexpr int16_t kNoRoomOnDisc = 5;     // the free blocks or directory records are too few

// The members that take a format type (WriteToDisc, ReadFromDisc,
// DeleteFromDisc): a type they have no routine for.
inline constexpr int16_t kUnknownFormatType = 3;

// FormatDisc: the high-density type, which no machine layout has.
inline constexpr int16_t kHighDensityNotFormatted = 2;

}  // namespace engine::disc
