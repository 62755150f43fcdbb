#pragma once
// The steps a design format contributes to a conversion.
//
// How a format plugs in:
//  - Write one file engine/formats/<name>.cpp with a class derived from
//    FormatSteps that overrides the steps and properties the format has, and
//    a function returning its one object:
//        const FormatSteps& DstSteps() { static const DstFormat steps; return steps; }
//    Then name that function in its row of engine/formats/FormatTable.cpp. No
//    self-registration: the library runs no code when it is loaded.
//  - The frame (StitchConvert) names no format: everything special to one is a
//    property or a hook of its row below. It calls the source steps of
//    Conversion::sourceCode and the destination steps of Conversion::destCode,
//    and asks the row of the code as it stands: the header set-up rewrites a
//    wrapper's code to WrappedCode() and a headerless body's to BodyCode()
//    (T01 -> DST, T03 -> DSB, T04/T05 -> DSZ, TAP -> DST).
//    originalSourceCode/originalDestCode keep the codes as the caller gave them.
//  - What the frame does itself, for the rows that ask, so a format must not
//    repeat it: the blank 512-byte text header of HasTextHeader() output, the
//    skip of it in such a source and the text trailer at the end; the
//    StartRecord(); the wrapper header; the pipeline (split, rotate, mirror,
//    positions, sums, extents, RecordCount, EndX/EndY); the progress calls;
//    closing and deleting.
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
//    ReplaceDiagnostics(c, "Design to big for hoops") and carries on.
//  - Outside input: a step never reads outside what it has read; counts and
//    offsets taken from a file are checked against the file's length.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Conversion.h"

namespace engine {

enum class ReadOutcome {
  Record,   // the current record is in the shared state: on to the pipeline
  Dropped,  // the record was read and is not used: the next round starts
  End,      // the end mark or the end of the file: the stream ends
};

// Where a destination keeps the design's palette (R, G, B a colour) and how
// many colours it holds.
struct PalettePlace {
  int64_t offset;
  int limit;
};

// The blank header the frame writes for most destinations that need one.
inline constexpr int kBlankHeaderSize = 512;

class FormatSteps {
 public:
  virtual ~FormatSteps() = default;
  virtual const char* Name() const = 0;  // the three letters, e.g. "DST"

  // Properties of the row.
  // The extension a name without a folder gets (".DST"); empty: none.
  virtual std::string BareNameExtension() const;
  // A 512-byte text header: written blank before the records and filled in
  // after the last pass (DstTextHeader), skipped in a source.
  virtual bool HasTextHeader() const { return false; }
  // The record an output starts with after its header (DST, KSM).
  virtual std::string_view StartRecord() const { return {}; }
  // A wrapper: the code of the records inside it, kNoFormat for every other
  // row, and the bytes its output starts with.
  virtual int16_t WrappedCode() const { return kNoFormat; }
  virtual std::string_view WrapperHeader() const { return {}; }
  // A body of another format's records without its header (TAP: DST): the
  // code the records are read and written as after the header steps.
  virtual int16_t BodyCode() const { return kNoFormat; }
  // A destination that keeps the design's palette in its file.
  virtual std::optional<PalettePlace> DesignPalettePlace() const { return std::nullopt; }
  // A destination that keeps no colours gets a ColourOverrideFile beside it
  // when the source's header holds the design's colours.
  virtual bool GetsColourOverrideFile() const { return false; }
  // A source whose header holds the design's colours (QEP, VST).
  virtual bool HasHeaderPalette() const { return false; }
  // Passes a destination takes over the source, for the progress maximum.
  virtual int Passes() const { return 1; }
  // Whether the frame counts a destination's stitches per colour block.
  virtual bool CountsColourBlockStitches() const { return true; }
  // A destination whose first passes take the source's positions as they
  // stand: the engine's absolute flag starts set for it.
  virtual bool StartsAbsolute() const { return false; }

  // Source side.
  // Once, when the source is open, before the first pass (a QEP palette).
  virtual void OpenSource(Conversion&) const {}
  // Where the records start when the destination is a wrapper.
  virtual int64_t RecordsStartForWrapperOutput() const { return 512; }
  // A source whose records start at one place whatever the destination puts
  // the destination's header and its own position in place and returns true;
  // the frame then runs no other header step and writes no StartRecord.
  virtual bool SetUpBareSource(Conversion&) const { return false; }
  // A source whose header no destination's header step may follow writes the
  // destination's header itself and returns true (CND for another format).
  virtual bool SetUpInPlaceOfHeaderSteps(Conversion&) const { return false; }
  // Reads or skips what comes before the first record (the frame skips a
  // text header itself).
  virtual void ReadSourceHeader(Conversion&) const {}
  // After the destination's BeforeRecordLoop: true when the source has put a
  // record in the shared state that must pass the pipeline before the first
  // read (a centred QEP design's centring jump).
  virtual bool StartsWithCurrentRecord(Conversion&) const { return false; }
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
  // Written before any other header set-up unless the source is bare (an
  // extensionless output's blanks).
  virtual void WriteLeadingBytes(Conversion&) const {}
  // The header under the records of a wrapper source: 512 blanks unless the
  // format says otherwise.
  virtual void WriteHeaderForWrappedSource(Conversion&) const;
  // Blank or placeholder header and the hoop checks.
  virtual void WriteDestinationHeader(Conversion&) const {}
  // Called once the header set-up is done, before the record loop (an EMD
  // destination reads its start offsets and may set pipelineCurrentRecord;
  // QEP and QCD write their first record).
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
void ReplaceDiagnostics(Conversion& c, const std::string& text);

}  // namespace engine
