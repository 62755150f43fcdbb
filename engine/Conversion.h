#pragma once
// The shared state of one run of the stitch stream converter. The frame
// (StitchConvert) owns one Conversion per call; every format step reads and
// writes it. Moves are in 0.1 mm with +Y up; positions grow downwards in Y.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "BinaryFile.h"
#include "ModuleState.h"
#include "ThumbnailBitmaps.h"

namespace engine {

// StitchRecordType values that the frame and the pipeline act on; readers may
// set others (CND kinds 6..19, machine codes 23..30, 31, 71).
enum RecordTypes : int16_t {
  kStitch = 0,
  kJump = 1,
  kColourChange = 2,
  kDstFlag40 = 3,
  kSkipped = 4,
  kQepFirst = 5,
  kQepEnd = 6,
  kTrim = 20,
  kMachineFunction = 31,
  kVstFunction71 = 71,
};

// DesignFormatCode values (see FormatCodeOfFile).
enum FormatCodes : int16_t {
  kNoFormat = -2,
  kDst = 0, kDsb = 1, kDsz = 2, kKsm = 3, kQep = 4, kT01 = 5, kCnd = 6, kExp = 7,
  kQcd = 8, kT03 = 9, k10o = 10, kNoExtension = 11, kVst = 12, kXxx = 13, kEmd = 14,
  kJef = 15, kSew = 16, kUxx = 17, kPes = 18, kPcm = 19, kPcs = 20, kHus = 21,
  kVip = 22, kShv = 23, kTap = 24, kT04 = 25, kT05 = 26, kVp3 = 27,
  kFormatCodeCount = 28,
};

// A format's own per-conversion state: derive from this, and reach it with
// Conversion::Scratch<YourState>(). It is created empty at the first use in a
// conversion and dies with the conversion, so no flag outlives a run.
struct FormatScratch {
  virtual ~FormatScratch() = default;
};

// Each scratch type gets a slot number the first time it is used (the
// library runs no code when it is loaded), so a per-record lookup is one index
// into a short vector.
inline std::atomic<size_t> scratchSlotCount{0};
template <typename T>
size_t ScratchSlot() {
  static const size_t slot = scratchSlotCount.fetch_add(1);
  return slot;
}

inline constexpr int kMaxColourBlocks = 300;  // ColourStitchCounts holds 0..300

struct Conversion {
  explicit Conversion(ModuleState& engineState) : module(&engineState) {}

  // The engine state of the object that asked for the conversion (settings
  // such as the longest move; the results it reads afterwards, such as the
  // hoop text) and the drawing canvas.
  ModuleState* module;
  ThumbnailState* thumbnails = &Thumbnails();

  // Arguments. The header set-up rewrites wrapper and TAP codes.
  int16_t sourceCode = kNoFormat;
  int16_t destCode = kNoFormat;
  std::string sourcePath;          // as completed by the frame: ResolvedSourcePath
  std::string destPath;            // as completed by the frame (the converter's destination)
  int32_t rotateCode = 0;          // 0 none, 1 clockwise, 2 counter-clockwise
  int32_t flipCode = 0;            // 0 none, 1 mirror X, 2 mirror Y
  bool centreFlag = false;
  int16_t originalSourceCode = kNoFormat;  // before the rewrites (a T01 source stays 5 here)
  int16_t originalDestCode = kNoFormat;
  // Where the colour sidecars come from and go, and the design the header
  // fields name: the caller's files, not the temporary ones converted.
  std::string sidecarSourcePath;   // the caller's source design (override colours of it)
  std::string sidecarDestPath;     // ColourOverrideFile beside it
  std::string colDestPath;         // ColFile beside it
  std::string designName;          // the caller's destination (VST, PES and SHV name fields)

  // The open files. Steps read and write them through rt::BinaryFile (buffered).
  rt::BinaryFile source;
  rt::BinaryFile dest;
  int64_t sourceLength = 0;

  // Current record.
  int16_t recordType = kStitch;
  int16_t prevRecordType = kStitch;
  int16_t deltaX = 0, deltaY = 0;
  // Positions are whole 0.1 mm: every reader sets them from whole numbers and
  // every move is one, so the pipeline adds them as integers.
  int64_t posX = 0, posY = 0;      // absolute; absolute readers set these
  // Running sums and extents.
  int16_t sumX = 0, sumY = 0;
  int16_t maxSumX = 0, minSumX = 0, maxSumY = 0, minSumY = 0;
  int64_t maxPosX = 0, minPosX = 0, maxPosY = 0, minPosY = 0;
  int32_t endX = 0, endY = 0;

  // Counters.
  int32_t stitchCount = 0;
  int32_t readCount = 0;
  int16_t colourCount = 1;
  std::array<int32_t, kMaxColourBlocks + 1> colourStitchCounts{};
  int32_t recordCount = 2;

  // Raw bytes of a 3-byte record as read or as to be written, and the
  // destination bytes of the current record.
  int16_t byte1 = 0, byte2 = 0, byte3 = 0;
  std::string outRecord;

  // From a QEP or VST source header (ReadHeaderExtents).
  int16_t headerWidth = 0, headerHeight = 0;
  int16_t plusX = 0, minusX = 0, plusY = 0, minusY = 0;
  int16_t sourceColours = 0;
  std::string sourcePalette;       // 3 bytes a colour, from a QEP source header

  // Hoops (PES, JEF) and turns.
  int16_t hoopCode = 0;
  bool hoopRotated = false;
  bool sourceRotated = false;      // set by the PES reader
  bool sewRotated = false;         // set by the SEW header step

  // PES passes (1, 2, 3; 1 for every other destination).
  int pass = 1;
  bool pesAbsolute = false;        // the first PES pass reads a PES source's positions as they stand
  int16_t passOffsetX = 0, passOffsetY = 0;

  // QEP reading.
  int32_t lastX = 0, lastY = 0;
  bool code23Pending = false;
  bool trimPending = false;

  // Needle selects read before the first stitch: they open no colour block,
  // but the colours of a sidecar or the default table still count them.
  int16_t leadingColourSkips = 0;

  // Output kinds.
  bool startColourWritten = false;
  bool headerlessOutput = false;  // a body of records without its header (TAP)
  bool wrapperOutput = false;

  // A header step sets this when its current record must pass the pipeline
  // before the record loop reads the next one (PES source, EMD destination).
  bool pipelineCurrentRecord = false;

  int32_t progressTick = 1;
  int16_t result = 0;

  // Long-move split (the pipeline's own arithmetic). While splitPending is
  // set the frame feeds the pieces of the current move back in.
  int16_t splitPending = 0;
  int16_t ownType = 0;
  int16_t pieceCount = 0, pieceIndex = 0;
  int16_t stepX = 0, stepY = 0, restX = 0, restY = 0;
  int16_t halfX = 0, halfY = 0;

  template <typename T>
  T& Scratch() {
    static_assert(std::is_base_of_v<FormatScratch, T>, "scratch types derive from FormatScratch");
    const size_t index = ScratchSlot<T>();
    if (index < scratch_.size() && scratch_[index]) [[likely]]
      return static_cast<T&>(*scratch_[index]);
    return NewScratch<T>(index);
  }

 private:
  template <typename T>
  [[gnu::noinline]] T& NewScratch(size_t index) {
    if (index >= scratch_.size()) scratch_.resize(index + 1);
    scratch_[index] = std::make_unique<T>();
    return static_cast<T&>(*scratch_[index]);
  }

  std::vector<std::unique_ptr<FormatScratch>> scratch_;
};

}  // namespace engine
