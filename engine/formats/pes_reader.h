#pragma once
// Reading PES designs record by record, in the two ways the converter needs:
// the PEC part's relative stitches (every destination but PES, and the last
// pass of a PES destination) or the CSewSeg blocks' absolute points (the first
// two passes of a PES destination). Reads only through the file, never past
// its end; bad bytes end the design or read as moves, never as a crash.
#include <cstdint>
#include <memory>

#include "BinaryFile.h"
#include "pec.h"

namespace engine::pes {

class PesReader {
 public:
  struct Start {
    double posX = 0;  // where the design starts (Y grows downwards)
    double posY = 0;
    int16_t deltaX = 0;
    int16_t deltaY = 0;
    bool sourceRotated = false;  // a turned second-variant header
    int32_t x0 = 0;              // the start point as stored, before any turn
    int32_t y0 = 0;
  };
  struct Record {
    int16_t type = 0;  // 0 stitch, 1 jump, 2 colour change
    int16_t deltaX = 0;
    int16_t deltaY = 0;  // +Y up
  };

  // Reads the header and leaves the file at the first record. `absolute`
  // chooses the CSewSeg blocks over the PEC part.
  Start ReadHeader(rt::BinaryFile& file, bool absolute);
  // False at the end of the design.
  bool ReadRecord(Record& record);

  int32_t PecOffset() const { return pecOffset_; }

 private:
  Start ReadPecHeader();
  Start ReadSewSegHeader();
  bool ReadPecRecord(Record& record);
  bool ReadSewSegRecord(Record& record);
  int Next();

  rt::BinaryFile* file_ = nullptr;
  bool absolute_ = false;
  int32_t pecOffset_ = 0;
  std::unique_ptr<pec::StitchReader> stitches_;
  // CSewSeg reading
  int64_t blockBytesLeft_ = 0;
  int blockType_ = 0;
  int colour_ = 0;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
};

}  // namespace engine::pes
