#pragma once
// The steps a design format contributes to a conversion.
//
// How a format plugs in:
//  - Write one file engine/formats/<name>.cpp with a class derived from
//    FormatSteps that overrides the steps the format has, and a function
//    returning its one object:
//        const FormatSteps& DstSteps() { static const DstFormat steps; return steps; }
//    Then name that function in its row of engine/formats/FormatTable.cpp. No
//    self-registration: the library runs no code when it is loaded.
//  - The frame (StitchConvert) calls the source steps of Conversion::sourceCode
//    and the destination steps of Conversion::destCode, after it has rewritten
//    wrapper and TAP codes (T01 -> DST, T03 -> DSB, T04/T05 -> DSZ, TAP -> DST).
//    originalSourceCode/originalDestCode keep the codes as the caller gave them.
//  - What the frame does itself, by code, so a format must not repeat it: the
//    512-blank header of DST, DSB, DSZ, KSM, QEP and QCD output and the 512-byte
//    skip of their sources; the start records (00 00 83 for DST, 00 00 87 for
//    KSM); the QEP first record; the wrapper, CND and extensionless header
//    set-up; the pipeline (split, rotate, mirror, positions, sums, extents,
//    RecordCount, EndX/EndY); the DstTextHeader and centre offsets of DST, DSB,
//    DSZ, KSM, QEP and QCD output; the progress calls; closing and deleting.
//  - State: a reader sets recordType (the frame has set it to 0) and
//    deltaX/deltaY (or posX/posY for absolute formats), Byte1..3 for the
//    3-byte family, and colourCount += 1 for a colour change it reads. An
//    encoder reads recordType, deltaX/deltaY, posX/posY and writes to
//    Conversion::dest. A format's own per-conversion values live in a struct
//    derived from FormatScratch: `auto& s = c.Scratch<DstState>();`.
//  - Errors: raise a runtime error (rt::Raise) for anything the file or the
//    system gets wrong; the frame's error path closes the files, deletes the
//    destination and returns the error's number. A refusal (-100 for the PES and
//    SEW hoops, -17005 for PCS/PCM range) is RefuseConversion(c, code[, text]);
//    a JEF design too big for the hoops sets c.result = -101 and
//    ReplaceDiagnostics("Design to big for hoops") and carries on.
//  - Outside input: a step never reads outside what it has read; counts and
//    offsets taken from a file are checked against the file's length.
#include <cstdint>
#include <optional>
#include <string>

#include "Conversion.h"

namespace engine {

enum class ReadOutcome {
  Record,   // the current record is in the shared state: on to the pipeline
  Dropped,  // the record was read and is not used: the next round starts
  End,      // the end mark or the end of the file: the stream ends
};

class FormatSteps {
 public:
  virtual ~FormatSteps() = default;
  virtual const char* Name() const = 0;  // the three letters, e.g. "DST"

  // Source side.
  // Reads or skips what comes before the first record (the frame skips the
  // 512-byte header of DST, DSB, DSZ, KSM, QEP and QCD itself).
  virtual void ReadSourceHeader(Conversion&) const {}
  // Reads one record. A read that runs past the end of the file is End.
  virtual ReadOutcome ReadRecord(Conversion&) const;
  // The RGB bytes (3 a colour) this source gives a destination that keeps a
  // palette; nullopt: the default (ColourOverrideFile beside the source, else
  // PecThreads); an empty string: write no palette at all.
  virtual std::optional<std::string> DesignPalette(Conversion&) const { return std::nullopt; }
  // Closes and removes files of the source's own (HUS and VIP sections); also
  // called on the error path.
  virtual void CloseSource(Conversion&) const {}

  // Destination side.
  // Blank or placeholder header and the hoop checks.
  virtual void WriteDestinationHeader(Conversion&) const {}
  // Called once the header set-up is done, before the record loop (an EMD
  // destination reads its start offsets and may set pipelineCurrentRecord).
  virtual void BeforeRecordLoop(Conversion&) const {}
  // Writes the current record (or nothing, or several records).
  virtual void EncodeRecord(Conversion&) const;
  // Writes the end record when the stream has ended.
  virtual void WriteEndRecord(Conversion&) const {}
  // Finishes the pass; true asks for another pass over the source (PES).
  // Before it, the frame reopens the source and resets the totals, the
  // positions and ColourCount; the format resets its own per-pass values.
  virtual bool FinishPass(Conversion&) const { return false; }
  // Back-patches header totals after the last pass.
  virtual void WriteTrailer(Conversion&) const {}
};

// The steps of a format code; codes outside 0..27 get the steps of "no
// format", which read and write nothing.
const FormatSteps& StepsOf(int16_t code);

// Puts `steps` in place of a code's table entry on this thread (nullptr: the
// table again) and returns what was there before: for tests.
const FormatSteps* OverrideSteps(int16_t code, const FormatSteps* steps);

// Refusals: thrown by a step, caught by the frame's error path, which returns
// `result` after deleting the destination.
struct ConversionRefused {
  int16_t result;
};
[[noreturn]] void RefuseConversion(Conversion& c, int16_t result);
[[noreturn]] void RefuseConversion(Conversion& c, int16_t result, const std::string& diagnostics);
// The converter's refusals replace the whole diagnostics text.
void ReplaceDiagnostics(const std::string& text);

}  // namespace engine
