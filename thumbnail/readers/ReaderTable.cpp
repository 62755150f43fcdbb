/*
 * Maps a format index to its reader function and to the result that running out of memory in that
 * reader reports, so that a caller needs no knowledge of the single formats.
 */
#include "../ThumbFormat.h"
#include "Readers.h"

namespace thumb {
namespace {

// One line per format the control can read.
constexpr ReaderEntry kReaders[] = {
    {kThumbExp, ReadExp, kThumbNoMemory},       {kThumbDst, ReadDst, kThumbNoMemory},
    {kThumbBarudanU, ReadBarudanU, kThumbNoMemory}, {kThumb10o, Read10o, kThumbNoMemory},
    {kThumbTap, ReadTap, kThumbNoMemory},       {kThumbKsm, ReadKsm, kThumbNoMemory},
    {kThumbDsb, ReadDsb, kThumbNoMemory},       {kThumbDsz, ReadDsz, kThumbNoMemory},
    {kThumbT01, ReadT01, kThumbNoMemory},       {kThumbT03, ReadT03, kThumbNoMemory},
    {kThumbT04, ReadT04, kThumbNoMemory},       {kThumbT05, ReadT05, kThumbNoMemory},
    {kThumbVst, ReadVst, kThumbNoMemory},       {kThumbQep, ReadQep, kThumbNoMemory},
    {kThumbXxx, ReadXxx, kThumbNoMemory},       {kThumbJef, ReadJef, kThumbNoMemory},
    {kThumbSew, ReadSew, kThumbNoMemory},       {kThumbEmd, ReadEmd, kThumbNoMemory},
    {kThumbVp3, ReadVp3, kThumbUnreadable},  // VP3 reports no memory as unreadable
    {kThumbPes, ReadPes, kThumbNoMemory},       {kThumbPcm, ReadPcm, kThumbNoMemory},
    {kThumbPcs, ReadPcs, kThumbNoMemory},       {kThumbShv, ReadShv, kThumbNoMemory},
    {kThumbHus, ReadHus, kThumbNoMemoryPacked}, {kThumbVip, ReadVip, kThumbNoMemoryPacked},
};

}  // namespace

// The pointer leads into a constant table that lives as long as the program, so the caller never
// frees it and may keep it.
const ReaderEntry* FindReader(int index) {
  // The index is compared, not used as a position, so the lines may stand in any order; of two
  // lines with the same index the first would win.
  for (const ReaderEntry& entry : kReaders)
    if (entry.index == index) return &entry;
  return nullptr;
}

}  // namespace thumb
