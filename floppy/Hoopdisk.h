#pragma once
// Hoopdisk: raw sector access to floppy drive A: or B: for one caller at a
// time: open the drive, read its geometry, format it as a 3.5-inch 720 KB
// disc, read and write single sectors by absolute number or by track, sector
// and head, close it. The drive letters stand for the media the sector
// settings name (DriveMedia.h), the same objects the engine's disc routines
// use. Sector positions are byte offsets: n * BytesPerSector by number,
// ((h + 2t) * SectorsPerTrack + s - 1) * BytesPerSector by track t, sector s
// (from 1) and head h.
//
// Port input and output work only when the setting [Ports] Enabled=1 turns
// them on, through the port device the setting [Ports] Device names
// (/dev/port); they never raise the process's I/O privilege. Off, cppIn reads
// -1 (all bits set, as a port that nothing drives) and cppOut does nothing.
//
// Not thread-safe: one drive and one geometry for the whole process.
#include <cstdint>

// What the drive and sector calls give: 1 when the call did what it was
// asked, 0 when it did not.
inline constexpr int32_t kHoopdiskDone = 1;
inline constexpr int32_t kHoopdiskFailed = 0;
// The drive number OpenDisk takes for A:; any other opens B:.
inline constexpr int32_t kHoopdiskDriveA = 1;

// The library's entry points, exported whatever the build hides.
#pragma GCC visibility push(default)
extern "C" {

// 1 = A:, any other value = B:. 1 when the drive opened and its geometry was
// read, else 0. A drive already open is closed first.
int32_t OpenDisk(int32_t drive);
// 1 when a drive is open (its geometry is then what the disc shows, all zero
// for an unformatted disc), 0 when none is.
int32_t GetDriveGeometry();
// Formats cylinders 0 to 79, both heads, 9 sectors of 512 bytes at double
// density; nonzero when every track side was formatted.
int32_t FormatDSDD();
// 1 when exactly one whole sector (BytesPerSector bytes) moved, else 0.
int32_t ReadDiskA(int32_t sector, char* buffer);
// 1 when all `count` sectors were written, else 0 (also for a count below 1).
int32_t WriteDiskA(int32_t sector, int32_t count, const char* buffer);
int32_t ReadDiskV(int32_t track, int32_t sector, int32_t head, char* buffer);
int32_t WriteDiskV(int32_t track, int32_t sector, int32_t head, const char* buffer);
// 0 after closing; with no drive open, the stored handle value (0, or -1
// after a failed OpenDisk).
int32_t CloseDisk();
int32_t cppIn(int16_t port);
void cppOut(int16_t port, uint8_t value);

// Placeholders that do nothing useful.
int32_t TransferDesignToBarudan(int32_t, int32_t, int32_t, const char* fileName, int32_t, int32_t);
int32_t BarudanAbortTransfer();
int32_t BarudanReturnCode();
int32_t VBReadFile(int32_t);
int32_t VBWriteFile(int32_t);
int32_t VBGetErrorCode();
void VBResetErrorCode();
void InitMemory();
void CleanMemory();

// The geometry of the open drive, for callers that check a transfer's size.
int32_t HoopdiskBytesPerSector();
int32_t HoopdiskSectorsPerTrack();
}
#pragma GCC visibility pop
