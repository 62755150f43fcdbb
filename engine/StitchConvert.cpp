#include "StitchConvert.h"

#include <new>

#include "ByteHelpers.h"
#include "Conversion.h"
#include "ConversionColours.h"
#include "DesignSourceCheck.h"
#include "ConversionResults.h"
#include "DstTextHeader.h"
#include "FileSystem.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "Pipeline.h"
#include "Progress.h"
#include "RuntimeError.h"
#include "SourceHeaderCheck.h"
#include "Strings.h"

namespace engine {

namespace {

constexpr int kWrappedRecordsStart = 12;
constexpr int kProgressEvery = 1000;

bool IsWrapper(const FormatSteps& steps) { return steps.WrappedCode() != kNoFormat; }

// A path that is not full gets its format's extension, unless it is a
// temporary file or already has it.
std::string CompletedPath(const std::string& path, int16_t code) {
  if (!path.empty() && path[0] == '/') return path;
  std::string extension = StepsOf(code).BareNameExtension();
  if (extension.empty()) return path;
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".TMP") == 0) return path;
  if (rt::EndsWithNoCase(path, extension)) return path;
  return path + extension;
}

// The place in the source over all passes: a pass after the first counts the
// whole source once for every pass before it.
void SetProgressValue(Conversion& c) {
  int64_t position = c.source.Tell() + (c.pass - 1) * c.sourceLength;
  SetProgressProperty(*c.module, "Value", rt::CLng(static_cast<double>(position)));
}

// A wrapper destination writes its header and takes the source's records
// from where they start; a wrapper source's records follow its 12-byte
// header. Both are then read and written as the records inside.
void SetUpWrappers(Conversion& c) {
  const FormatSteps& dest = StepsOf(c.destCode);
  if (IsWrapper(dest)) {
    c.source.Seek(StepsOf(c.sourceCode).RecordsStartForWrapperOutput());
    c.dest.Write(dest.WrapperHeader());
    c.destCode = dest.WrappedCode();
    c.wrapperOutput = true;
  }
  const FormatSteps& source = StepsOf(c.sourceCode);
  if (IsWrapper(source)) {
    c.source.Seek(kWrappedRecordsStart);
    StepsOf(c.destCode).WriteHeaderForWrappedSource(c);
    c.sourceCode = source.WrappedCode();
  }
}

void RunHeaderSteps(Conversion& c, const FormatSteps& source, const FormatSteps& dest) {
  source.ReadSourceHeader(c);
  dest.WriteDestinationHeader(c);
  if (source.HasTextHeader()) c.source.Seek(c.source.Tell() + kBlankHeaderSize);
  if (dest.HasTextHeader()) c.dest.Write(std::string(kBlankHeaderSize, ' '));
  if (source.BodyCode() != kNoFormat) c.sourceCode = source.BodyCode();
  if (dest.BodyCode() != kNoFormat) {
    c.headerlessOutput = true;
    c.destCode = dest.BodyCode();
  }
}

// The headers of a source that is not bare: a wrapper on either side, a
// source that sets the destination's header up itself, or both formats'
// header steps; then the destination's start record.
void SetUpHeaderPair(Conversion& c) {
  StepsOf(c.destCode).WriteLeadingBytes(c);
  const FormatSteps& source = StepsOf(c.sourceCode);
  const FormatSteps& dest = StepsOf(c.destCode);
  if (IsWrapper(dest) || IsWrapper(source)) SetUpWrappers(c);
  else if (!source.SetUpInPlaceOfHeaderSteps(c)) RunHeaderSteps(c, source, dest);
  const std::string_view start = StepsOf(c.destCode).StartRecord();
  if (!start.empty()) c.dest.Write(start);
}

// The header set-up of every pass; true when a current record must pass the
// pipeline before the first read.
bool SetUpHeaders(Conversion& c) {
  if (!StepsOf(c.sourceCode).SetUpBareSource(c)) SetUpHeaderPair(c);
  c.recordCount = 2;
  c.stitchCount = 0;
  StepsOf(c.destCode).BeforeRecordLoop(c);
  if (StepsOf(c.sourceCode).StartsWithCurrentRecord(c)) return true;
  bool feed = c.pipelineCurrentRecord;
  c.pipelineCurrentRecord = false;
  return feed;
}

void PassRecord(Conversion& c, const FormatSteps& dest) {
  RunPipeline(c);
  dest.EncodeRecord(c);
}

void CountRound(Conversion& c, bool countsBlocks) {
  c.progressTick += 1;
  if (c.progressTick % kProgressEvery == 0 && ProgressReported(*c.module)) SetProgressValue(c);
  c.stitchCount += 1;
  if (countsBlocks) {
    if (c.colourCount < 0 || c.colourCount > kMaxColourBlocks) rt::Raise(rt::kSubscriptOutOfRange);
    c.colourStitchCounts[c.colourCount] += 1;
  }
  c.readCount += 1;
}

void RunRecordLoop(Conversion& c, bool feedCurrentRecord) {
  const FormatSteps& source = StepsOf(c.sourceCode);
  const FormatSteps& dest = StepsOf(c.destCode);
  const int16_t& splitPending = c.splitPending;
  const bool countsBlocks = dest.CountsColourBlockStitches();
  if (feedCurrentRecord) PassRecord(c, dest);
  for (;;) {
    CountRound(c, countsBlocks);
    if (splitPending) {
      PassRecord(c, dest);
      continue;
    }
    c.prevRecordType = c.recordType;
    c.recordType = kStitch;
    ReadOutcome outcome = source.ReadRecord(c);
    if (outcome == ReadOutcome::End) break;
    if (outcome == ReadOutcome::Record) PassRecord(c, dest);
  }
  dest.WriteEndRecord(c);
}

// Before another pass over the source (FinishPass asked for one): the source
// from its start, and every per-pass total back at its start value.
void StartNextPass(Conversion& c) {
  c.source.Close();
  c.source.Open(c.sourcePath, rt::BinaryFile::Mode::Read);
  c.pass += 1;
  c.stitchCount = c.readCount = 0;
  c.sumX = c.sumY = 0;
  c.maxSumX = c.minSumX = c.maxSumY = c.minSumY = 0;
  c.recordCount = 0;
  c.endX = c.endY = 0;
  c.lastX = c.lastY = 0;
  c.posX = c.posY = 0;
  c.maxPosX = c.minPosX = c.maxPosY = c.minPosY = 0;
  c.colourCount = 1;
  c.code23Pending = false;
  c.outRecord.clear();
}

void FinishDesign(Conversion& c) {
  const FormatSteps& dest = StepsOf(c.destCode);
  dest.WriteTrailer(c);
  // A wrapper's or a headerless body's records have no text header of theirs.
  if (dest.HasTextHeader() && !c.wrapperOutput && !c.headerlessOutput) WriteDstTextTrailer(c);
  WriteDesignPalette(c);
  WriteColourOverrideFile(c);
}

// Records that spread far beyond every hoop are damage read as a design.
void RefuseImplausibleSize(const Conversion& c) {
  if (!sourcecheck::SizeIsPlausible(c.maxPosX - c.minPosX, c.maxPosY - c.minPosY))
    RaiseDamagedSource(c.originalSourceCode, "it reads as a design far larger than any hoop");
}

void Convert(Conversion& c) {
  rt::RemoveIfExists(c.destPath);
  c.source.Open(c.sourcePath, rt::BinaryFile::Mode::Read);
  c.dest.Open(c.destPath, rt::BinaryFile::Mode::Create);
  c.sourceLength = c.source.Length();
  StepsOf(c.sourceCode).OpenSource(c);
  c.progressTick = 1;
  if (ProgressReported(*c.module)) {
    const double most = static_cast<double>(c.sourceLength) * StepsOf(c.destCode).Passes();
    SetProgressProperty(*c.module, "Max", rt::CLng(most));
  }
  for (;;) {
    bool feed = SetUpHeaders(c);
    RunRecordLoop(c, feed);
    if (c.pass == 1) RefuseImplausibleSize(c);
    if (!StepsOf(c.destCode).FinishPass(c)) break;
    StartNextPass(c);
  }
  FinishDesign(c);
  StepsOf(c.sourceCode).CloseSource(c);
  c.dest.Close();
  c.source.Close();
}

// The number of the error that makes the source no design of its format, 0
// when it may hold one. Tested before the destination is touched, so a
// damaged source leaves an existing destination as it was.
int16_t SourceError(const Conversion& c) {
  try {
    rt::BinaryFile source(c.sourcePath, rt::BinaryFile::Mode::Read);
    CheckSourceHeader(c.originalSourceCode, source);
    return 0;
  } catch (const rt::RuntimeError& error) {
    c.module->errorMessage += "|SC Error Number: " + std::to_string(error.number()) +
                              "|SC Error Message: " + error.description();
    return static_cast<int16_t>(error.number());
  }
}

// Closes what is open and removes the half-written destination.
void AbandonConversion(Conversion& c) {
  try {
    StepsOf(c.sourceCode).CloseSource(c);
  } catch (...) {
  }
  for (rt::BinaryFile* file : {&c.dest, &c.source}) {
    try {
      file->Close();
    } catch (...) {
    }
  }
  try {
    rt::RemoveIfExists(c.destPath);
  } catch (...) {
  }
}

}  // namespace

int16_t StitchConvert(ModuleState& m, const StitchConvertRequest& request, std::string* resolvedSourcePath) {
  m.errorMessage += "|Reached to SC";
  m.hoopSize.clear();
  if (request.sourcePath.empty() || request.destPath.empty()) {
    m.errorMessage = "Invalid file";
    return kInvalidPath;
  }
  // A code that names no format has nothing to read or write: like the
  // second conversion step without a source.
  if (request.sourceCode == kNoFormat || request.destCode == kNoFormat) return kNoSourceToConvert;

  Conversion c(m);
  c.pesAbsolute = StepsOf(request.destCode).StartsAbsolute();
  c.sourceCode = c.originalSourceCode = request.sourceCode;
  c.destCode = c.originalDestCode = request.destCode;
  c.sourcePath = CompletedPath(request.sourcePath, request.sourceCode);
  c.destPath = CompletedPath(request.destPath, request.destCode);
  if (resolvedSourcePath) *resolvedSourcePath = c.sourcePath;
  c.rotateCode = request.rotateCode;
  c.flipCode = request.flipCode;
  c.centreFlag = request.centreFlag;
  c.sidecarSourcePath = request.sidecarSourcePath;
  c.sidecarDestPath = request.sidecarDestPath;
  c.colDestPath = request.colDestPath;
  c.designName = request.designName;

  // A source that names no file fails before the destination is touched.
  if (!rt::FileExists(c.sourcePath)) return rt::kFileNotFound;
  if (int16_t error = SourceError(c)) return error;
  try {
    Convert(c);
  } catch (const ConversionRefused& refusal) {
    c.result = refusal.result;
    AbandonConversion(c);
  } catch (const rt::RuntimeError& error) {
    c.result = static_cast<int16_t>(error.number());
    AbandonConversion(c);
  } catch (const std::bad_alloc&) {
    c.result = rt::kOutOfMemory;
    AbandonConversion(c);
  }
  return c.result;
}

int16_t StitchConvertFiles(ModuleState& engine, const std::string& from, const std::string& to) {
  StitchConvertRequest request;
  request.sourceCode = FormatCodeOfFile(from);
  request.destCode = FormatCodeOfFile(to);
  request.sourcePath = from;
  request.destPath = to;
  request.sidecarSourcePath = from;
  request.sidecarDestPath = request.colDestPath = request.designName = to;
  return StitchConvert(engine, request);
}

}  // namespace engine
