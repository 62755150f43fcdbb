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
#include "HoopChecks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "Pipeline.h"
#include "Progress.h"
#include "QepFile.h"
#include "RuntimeError.h"
#include "SourceHeaderCheck.h"
#include "Strings.h"

namespace engine {

namespace {

constexpr int kBlankHeaderSize = 512;
constexpr int kNoExtensionSourceStart = 358;      // an extensionless design's records
constexpr int kNoExtensionBlankCount = 357;       // then one byte 01
constexpr int kWrapperStartFromU = 256;
constexpr int kWrapperStart = 512;
constexpr int kWrapperZeroCount = 12;
constexpr int kWrappedRecordsStart = 12;
constexpr int kUxxHeaderHalf = 128;
constexpr int kProgressEvery = 1000;
constexpr int kPesPasses = 3;

constexpr std::string_view kDstStartRecord("\x00\x00\x83", 3);
constexpr std::string_view kKsmStartRecord("\x00\x00\x87", 3);
constexpr std::string_view kT03StartRecord("\x81\x00\x00", 3);
constexpr std::string_view kQepFirstRecord("\x05\x00\x00\x00\x00", 5);

bool IsWrapper(int16_t code) { return code == kT01 || code == kT03 || code == kT04 || code == kT05; }

// The DST-family code a wrapper's records are coded in.
int16_t WrappedCode(int16_t wrapper) {
  if (wrapper == kT01) return kDst;
  if (wrapper == kT03) return kDsb;
  return kDsz;
}

// Formats with a plain 512-byte header the frame writes blank and skips.
bool HasPlainHeader(int16_t code) {
  return code == kDst || code == kDsb || code == kDsz || code == kKsm || code == kQep || code == kQcd;
}

// The extension a bare name gets: the code's letters, DSB for U??, DSZ for
// T04 and T05, a lone dot for an extensionless design.
std::string ExtensionOfCode(int16_t code) {
  if (code == kNoExtension) return ".";
  if (code == kUxx) return ".DSB";
  if (code == kT04 || code == kT05) return ".DSZ";
  std::string letters = FormatExtensionOfCode(code);
  return letters.empty() ? std::string() : "." + letters;
}

// A path that is not full gets its format's extension, unless it is a
// temporary file or already has it.
std::string CompletedPath(const std::string& path, int16_t code) {
  if (!path.empty() && path[0] == '/') return path;
  std::string extension = ExtensionOfCode(code);
  if (extension.empty()) return path;
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".TMP") == 0) return path;
  if (rt::EndsWithNoCase(path, extension)) return path;
  return path + extension;
}

void SetProgressValue(Conversion& c) {
  int64_t position = c.source.Tell();
  if (c.originalDestCode == kPes) position += (c.pass - 1) * c.sourceLength;
  SetProgressProperty("Value", rt::CLng(static_cast<double>(position)));
}

void ReadQepSourcePalette(Conversion& c) {
  int16_t count = 0;
  Module().sourcePalette = ReadQepPalette(c.source, count);
  c.sourceColours = count;
  c.source.Seek(0);
}

void SetUpWrappers(Conversion& c) {
  if (IsWrapper(c.destCode)) {
    c.source.Seek(c.sourceCode == kUxx ? kWrapperStartFromU : kWrapperStart);
    c.dest.Write(std::string(kWrapperZeroCount, '\0'));
    c.dest.Write(c.destCode == kT01 ? kDstStartRecord : kT03StartRecord);
    c.destCode = WrappedCode(c.destCode);
    c.wrapperOutput = true;
  }
  if (IsWrapper(c.sourceCode)) {
    c.source.Seek(kWrappedRecordsStart);
    if (c.destCode == kUxx)
      c.dest.Write(std::string(kUxxHeaderHalf, '0') + std::string(kUxxHeaderHalf, '\0'));
    else if (c.destCode != kCnd && c.destCode != kExp)
      c.dest.Write(std::string(kBlankHeaderSize, ' '));
    c.sourceCode = WrappedCode(c.sourceCode);
  }
}

void RunHeaderSteps(Conversion& c, const FormatSteps& source, const FormatSteps& dest) {
  source.ReadSourceHeader(c);
  dest.WriteDestinationHeader(c);
  if (c.destCode == kPes) CheckPesHoop(c);
  if (HasPlainHeader(c.sourceCode)) c.source.Seek(c.source.Tell() + kBlankHeaderSize);
  if (HasPlainHeader(c.destCode)) c.dest.Write(std::string(kBlankHeaderSize, ' '));
  if (c.sourceCode == kTap) c.sourceCode = kDst;  // headerless DST from offset 0
  if (c.destCode == kTap) {
    c.tapOutput = true;
    c.destCode = kDst;
  }
}

// The header set-up of every pass; true when a current record must pass the
// pipeline before the first read.
bool SetUpHeaders(Conversion& c) {
  if (c.sourceCode == kNoExtension) {
    c.dest.Write(std::string(kBlankHeaderSize, ' '));
    c.source.Seek(kNoExtensionSourceStart);
  } else {
    if (c.destCode == kNoExtension) c.dest.Write(std::string(kNoExtensionBlankCount, ' ') + '\x01');
    if (IsWrapper(c.destCode) || IsWrapper(c.sourceCode)) SetUpWrappers(c);
    else if (c.sourceCode == kCnd && c.destCode != kCnd) c.dest.Write(std::string(kBlankHeaderSize, ' '));
    else RunHeaderSteps(c, StepsOf(c.sourceCode), StepsOf(c.destCode));
    if (c.destCode == kDst) c.dest.Write(kDstStartRecord);
    if (c.destCode == kKsm) c.dest.Write(kKsmStartRecord);
  }
  if (c.destCode == kQep || c.destCode == kQcd) c.dest.Write(kQepFirstRecord);
  c.recordCount = 2;
  c.stitchCount = 0;
  StepsOf(c.destCode).BeforeRecordLoop(c);
  if (c.sourceCode == kQep && c.centreFlag && MakeCentringJump(c)) return true;
  bool feed = c.pipelineCurrentRecord;
  c.pipelineCurrentRecord = false;
  return feed;
}

void PassRecord(Conversion& c, const FormatSteps& dest) {
  RunPipeline(c);
  dest.EncodeRecord(c);
}

void CountRound(Conversion& c) {
  c.progressTick += 1;
  if (c.progressTick % kProgressEvery == 0 && ProgressReported()) SetProgressValue(c);
  c.stitchCount += 1;
  if (c.destCode != kPes) {
    if (c.colourCount < 0 || c.colourCount > kMaxColourBlocks) rt::Raise(rt::kSubscriptOutOfRange);
    c.colourStitchCounts[c.colourCount] += 1;
  }
  c.readCount += 1;
}

void RunRecordLoop(Conversion& c, bool feedCurrentRecord) {
  const FormatSteps& source = StepsOf(c.sourceCode);
  const FormatSteps& dest = StepsOf(c.destCode);
  const int16_t& splitPending = c.module->splitPending;
  if (feedCurrentRecord) PassRecord(c, dest);
  for (;;) {
    CountRound(c);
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

// Before the second and third PES pass: the source from its start, and every
// per-pass total back at its start value.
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
  c.displayMaxX = c.displayMinX = 320;
  c.displayMaxY = c.displayMinY = 240;
  c.colourCount = 1;
  c.code23Pending = false;
  c.outRecord.clear();
}

bool WritesDstTextHeader(const Conversion& c) {
  if (c.wrapperOutput || c.tapOutput) return false;
  return c.destCode == kDst || c.destCode == kDsb || c.destCode == kDsz || c.destCode == kKsm ||
         c.destCode == kQep || c.destCode == kQcd;
}

bool GetsColourOverrideFile(const Conversion& c) {
  bool threeByteOrExp = c.destCode == kDst || c.destCode == kDsb || c.destCode == kDsz || c.destCode == kKsm ||
                        c.destCode == kExp || c.destCode == k10o || c.destCode == kUxx;
  return threeByteOrExp && (c.sourceCode == kQep || c.sourceCode == kVst);
}

void FinishDesign(Conversion& c) {
  const FormatSteps& dest = StepsOf(c.destCode);
  dest.WriteTrailer(c);
  if (WritesDstTextHeader(c)) WriteDstTextTrailer(c);
  WriteDesignPalette(c);
  if (GetsColourOverrideFile(c)) WriteColourOverrideFile(c);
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
  if (c.sourceCode == kQep) ReadQepSourcePalette(c);
  c.progressTick = 1;
  if (ProgressReported()) {
    int passes = c.destCode == kPes ? kPesPasses : 1;
    SetProgressProperty("Max", rt::CLng(static_cast<double>(c.sourceLength) * passes));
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
    Module().errorMessage += "|SC Error Number: " + std::to_string(error.number()) +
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

int16_t StitchConvert(const StitchConvertRequest& request, std::string* resolvedSourcePath) {
  ModuleState& m = Module();
  m.errorMessage += "|Reached to SC";
  m.pesAbsolute = request.destCode == kPes;
  m.hoopSize.clear();
  if (request.sourcePath.empty() || request.destPath.empty()) {
    m.errorMessage = "Invalid file";
    return kInvalidPath;
  }
  // A code that names no format has nothing to read or write: like the
  // second conversion step without a source.
  if (request.sourceCode == kNoFormat || request.destCode == kNoFormat) return kNoSourceToConvert;

  Conversion c;
  c.sourceCode = c.originalSourceCode = request.sourceCode;
  c.destCode = c.originalDestCode = request.destCode;
  c.sourcePath = CompletedPath(request.sourcePath, request.sourceCode);
  c.destPath = CompletedPath(request.destPath, request.destCode);
  if (resolvedSourcePath) *resolvedSourcePath = c.sourcePath;
  c.rotateCode = request.rotateCode;
  c.flipCode = request.flipCode;
  c.centreFlag = request.centreFlag;
  c.sidecarSourcePath = m.sidecarSourcePath;
  c.sidecarDestPath = m.sidecarDestPath;
  c.colDestPath = m.colDestPath;
  m.splitPending = 0;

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

int16_t StitchConvertFiles(const std::string& from, const std::string& to) {
  StitchConvertRequest request;
  request.sourceCode = FormatCodeOfFile(from);
  request.destCode = FormatCodeOfFile(to);
  request.sourcePath = from;
  request.destPath = to;
  return StitchConvert(request);
}

}  // namespace engine
