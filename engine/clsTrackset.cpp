/*
 * Puts the engine's disc, conversion and compression functions behind one class, mostly by passing
 * each call on with the thread's shared module state. Only the source and destination design names
 * belong to the object; drive, stitch length, work folder and last error live in Module(). A
 * caller sets both names first and then calls ConvertDesign or one of the transforms, which read
 * them at that moment. The constructor prepares the shared settings and lookup tables, and the
 * destructor empties the tables again.
 */
#include "clsTrackset.h"

#include "CompressionMembers.h"
#include "DesignMembers.h"
#include "discs/DiscMembers.h"
#include "FileSystem.h"
#include "LookupTables.h"
#include "ModuleState.h"

namespace engine {

namespace {

constexpr int16_t kDefaultMaxStitchLen = 50;
// Both limits are themselves allowed.
constexpr int16_t kShortestAllowedMove = 20;
constexpr int16_t kLongestAllowedMove = 121;
constexpr int16_t kFallbackMaxStitchLen = 40;  // what an out-of-range let leaves, not the default
// Our sector layer gives sector-level access on Linux, so the engine takes the
// platform that offers the machine-disc kinds.
constexpr int32_t kPlatformWithSectorAccess = 1;

// "Produced by", five blanks and "Software Ltd" as big-endian UTF-16.
std::string Vp3ProducerText() {
  // The text has 11 + 5 + 12 = 28 characters and so becomes 56 bytes.
  const std::string text = std::string("Produced by") + "     " + "Software Ltd";
  std::string utf16;
  // A zero high byte before each character is correct UTF-16 only while the text is plain ASCII:
  // 'P' becomes 00 50. The result is full of zero bytes, so its length must come from size(), not
  // from a terminator.
  for (char c : text) {
    utf16 += '\0';
    utf16 += c;
  }
  return utf16;
}

// The disc reads and writes report progress to the caller's object for the
// length of the call only; the object is not kept past it.
class ProgressForCall {
 public:
  explicit ProgressForCall(com::IDispatch* progress) {
    Module().progressOn = true;
    Module().progressObject = progress;
  }
  // Runs on a normal return and also when a disc call throws, so no later operation finds the
  // pointer of a finished call.
  ~ProgressForCall() { Module().progressObject = nullptr; }
  // A copy's destructor would clear the pointer while the call is still running.
  ProgressForCall(const ProgressForCall&) = delete;
  ProgressForCall& operator=(const ProgressForCall&) = delete;
};

}  // namespace

// FillLookupTables comes last and raises 457 if the tables are already filled. The destructor does
// not run for an object whose constructor threw, so the living object keeps its tables.
clsTrackset::clsTrackset() {
  ModuleState& m = Module();
  m.workFolder = rt::VorlaDataFolder();  // made by the first operation that needs it
  m.vp3ProducerText = Vp3ProducerText();
  m.driveNumber = 0;
  m.maxStitchLen = kDefaultMaxStitchLen;
  m.platformId = kPlatformWithSectorAccess;
  FillLookupTables();
}

// Emptying the tables is what allows the thread to create its next object.
clsTrackset::~clsTrackset() { ClearLookupTables(); }

int16_t clsTrackset::FormatDisc(int16_t FormatType) { return disc::FormatDisc(Module(), FormatType); }

int16_t clsTrackset::WriteToDisc(const std::string& SourceFile, const std::string& DestFile, int16_t FormatType,
                                 com::IDispatch* PB) {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this line,
  // before the disc is written.
  ProgressForCall progress(PB);
  return disc::WriteToDisc(Module(), SourceFile, DestFile, FormatType);
}

int16_t clsTrackset::ReadDisc() { return disc::ReadDisc(Module()); }
std::string clsTrackset::Files() { return disc::Files(); }
std::string clsTrackset::Format() { return disc::Format(); }
int32_t clsTrackset::FreeStitches() { return disc::FreeStitches(); }
int16_t clsTrackset::SetDrive() { return Module().driveNumber; }
void clsTrackset::SetDrive(int16_t value) { Module().driveNumber = value; }
void clsTrackset::SaveTheVector() { disc::SaveTheVector(Module()); }
void clsTrackset::RestoreTheVector() { disc::RestoreTheVector(); }
int16_t clsTrackset::DiscType() { return disc::DiscType(); }

int16_t clsTrackset::ReadFromDisc(int16_t FileNumber, const std::string& SourceName, const std::string& DestName,
                                  int16_t FormatType, com::IDispatch* PB) {
  ProgressForCall progress(PB);
  return disc::ReadFromDisc(Module(), FileNumber, SourceName, DestName, FormatType);
}

int16_t clsTrackset::DeleteFromDisc(int16_t FileNumber, const std::string& FileName, int16_t FormatType) {
  return disc::DeleteFromDisc(Module(), FileNumber, FileName, FormatType);
}

int16_t clsTrackset::DirectoryFDR() { return disc::DirectoryFDR(Module()); }
int16_t clsTrackset::DirectoryZSK() { return disc::DirectoryZSK(Module()); }
int16_t clsTrackset::DirectoryFMC() { return disc::DirectoryFMC(Module()); }
bool clsTrackset::Format720() { return disc::Format720(Module()); }

int16_t clsTrackset::MaxStitchLen() { return Module().maxStitchLen; }

// The converter sets the flag from the destination at every start, so a
// caller's value never reaches a conversion.
void clsTrackset::PESAbosulte(bool) {}

// Raises no error for a bad value: 20 and 121 are stored as given, while 19, 122 or a negative
// number leaves 40.
void clsTrackset::MaxStitchLen(int16_t value) {
  bool allowed = value >= kShortestAllowedMove && value <= kLongestAllowedMove;
  Module().maxStitchLen = allowed ? value : kFallbackMaxStitchLen;
}

std::string clsTrackset::HoopSize() { return Module().hoopSize; }
void clsTrackset::HoopSize(const std::string&) {}  // accepted and ignored: the text is the converter's
std::string clsTrackset::SourceDesign() { return sourceDesign_; }
void clsTrackset::SourceDesign(const std::string& value) { sourceDesign_ = value; }
std::string clsTrackset::ErrorMessage() { return Module().errorMessage; }
// Reads the thread's module state, not anything kept in the object.
ConversionError _clsTrackset::LastError() const { return Module().lastError; }
// Replaces the folder the constructor chose; constructing another object sets the default again.
void clsTrackset::AppPathOverride(const std::string& value) { Module().workFolder = value; }
std::string clsTrackset::DestinationDesign() { return destinationDesign_; }
void clsTrackset::DestinationDesign(const std::string& value) { destinationDesign_ = value; }

// Inside the class the bare name would find this member, which takes no arguments, so the engine's
// function has to be named with its namespace.
int16_t clsTrackset::ConvertDesign() { return engine::ConvertDesign(Module(), sourceDesign_, destinationDesign_); }
// The five transforms differ only in the Transform value they pass.
int16_t clsTrackset::RotateDesignCW90() {
  return TransformDesign(Module(), Transform::RotateCW90, sourceDesign_, destinationDesign_);
}
int16_t clsTrackset::CentreDesign() {
  return TransformDesign(Module(), Transform::Centre, sourceDesign_, destinationDesign_);
}
int16_t clsTrackset::FlipDesignHorizontally() {
  return TransformDesign(Module(), Transform::FlipHorizontally, sourceDesign_, destinationDesign_);
}
int16_t clsTrackset::FlipDesignVertically() {
  return TransformDesign(Module(), Transform::FlipVertically, sourceDesign_, destinationDesign_);
}
int16_t clsTrackset::RotateDesignCCW90() {
  return TransformDesign(Module(), Transform::RotateCCW90, sourceDesign_, destinationDesign_);
}

bool clsTrackset::BarudanStartColour() { return Module().barudanStartColour; }
void clsTrackset::BarudanStartColour(bool value) { Module().barudanStartColour = value; }

// The qualification matters here: the member has the same parameters, so an unqualified call would
// compile and call itself without end.
int32_t clsTrackset::DecompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) {
  return engine::DecompressFileExtern(SourceFile, DestinationFile);
}
int32_t clsTrackset::CompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) {
  return engine::CompressFileExtern(SourceFile, DestinationFile);
}
std::string clsTrackset::DecompressMemExtern(const std::string& SourceStr) {
  return engine::DecompressMemExtern(SourceStr);
}
std::string clsTrackset::CompressMemExtern(const std::string& SourceStr) {
  return engine::CompressMemExtern(SourceStr);
}

}  // namespace engine
