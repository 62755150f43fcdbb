#pragma once
// The engine class clsTrackset and its dual interface _clsTrackset: every
// caller reaches the engine through it, by the C++ interface or late-bound
// through the member table. Members are declared in interface order.
//
// All objects of a thread share the engine's module state; creating a second
// object while one is alive resets the shared settings and then fails with
// run-time error 457 (its lookup tables are already filled).
#include <cstdint>
#include <span>
#include <string>

#include "ConversionResults.h"
#include "MemberTable.h"

namespace engine {

inline constexpr com::Guid kLibidHoopconv = com::Guid::FromText("{6E71CA86-7A50-4C6B-AA1A-C5A37D84BBB0}");
inline constexpr com::Guid kClsidClsTrackset = com::Guid::FromText("{F41CBFF8-6A03-4B83-B2E9-8DF512EB8E49}");
inline constexpr com::Guid kIidClsTrackset = com::Guid::FromText("{DA1AB76D-88B5-4A04-970D-A5F2005E7CD7}");
inline constexpr char kHoopconvProgId[] = "Hoopconv.clsTrackset";

// The values of the 16-bit FormatType argument of the disc members.
enum FormatT : int32_t { FMC = 0, FDR3 = 1, ZSKDisc = 2, OtherDOS = 3, DSHD = 17 };

class _clsTrackset : public com::IDispatch {
 public:
  static constexpr com::Guid kIid = kIidClsTrackset;

  virtual int16_t FormatDisc(int16_t FormatType) = 0;
  virtual int16_t WriteToDisc(const std::string& SourceFile, const std::string& DestFile, int16_t FormatType,
                              com::IDispatch* PB) = 0;
  virtual int16_t ReadDisc() = 0;
  virtual std::string Files() = 0;
  virtual std::string Format() = 0;
  virtual int32_t FreeStitches() = 0;
  virtual int16_t SetDrive() = 0;
  virtual void SetDrive(int16_t value) = 0;
  virtual void SaveTheVector() = 0;
  virtual void RestoreTheVector() = 0;
  virtual int16_t DiscType() = 0;
  virtual int16_t ReadFromDisc(int16_t FileNumber, const std::string& SourceName, const std::string& DestName,
                               int16_t FormatType, com::IDispatch* PB) = 0;
  virtual int16_t DeleteFromDisc(int16_t FileNumber, const std::string& FileName, int16_t FormatType) = 0;
  virtual int16_t DirectoryFDR() = 0;
  virtual int16_t DirectoryZSK() = 0;
  virtual int16_t DirectoryFMC() = 0;
  virtual bool Format720() = 0;
  virtual int16_t MaxStitchLen() = 0;
  virtual void PESAbosulte(bool value) = 0;
  virtual void MaxStitchLen(int16_t value) = 0;
  virtual std::string HoopSize() = 0;
  virtual void HoopSize(const std::string& value) = 0;
  virtual std::string SourceDesign() = 0;
  virtual void SourceDesign(const std::string& value) = 0;
  virtual std::string ErrorMessage() = 0;
  virtual void AppPathOverride(const std::string& value) = 0;
  virtual std::string DestinationDesign() = 0;
  virtual void DestinationDesign(const std::string& value) = 0;
  virtual int16_t ConvertDesign() = 0;
  virtual int16_t RotateDesignCW90() = 0;
  virtual int16_t CentreDesign() = 0;
  virtual int16_t FlipDesignHorizontally() = 0;
  virtual int16_t FlipDesignVertically() = 0;
  virtual int16_t RotateDesignCCW90() = 0;
  virtual bool BarudanStartColour() = 0;
  virtual void BarudanStartColour(bool value) = 0;
  virtual int32_t DecompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) = 0;
  virtual int32_t CompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) = 0;
  virtual std::string DecompressMemExtern(const std::string& SourceStr) = 0;  // byte arrays
  virtual std::string CompressMemExtern(const std::string& SourceStr) = 0;

  // Not a member of the automation interface: C++ callers read the last error
  // a conversion member trapped here instead of searching ErrorMessage.
  ConversionError LastError() const;
};

// The members of _clsTrackset in interface order, for late-bound calls and
// the type library.
std::span<const com::Member<_clsTrackset>> TracksetMembers();
// The type library Hoopconv: _clsTrackset, the class clsTrackset and FormatT.
std::string HoopconvTypeLibrary();

class clsTrackset final : public com::DispatchObject<clsTrackset, _clsTrackset, _clsTrackset> {
 public:
  static constexpr const char* kProgId = kHoopconvProgId;
  static std::span<const com::Member<_clsTrackset>> Members() { return TracksetMembers(); }

  clsTrackset();  // raises 457 while another object of the thread is alive
  ~clsTrackset() override;

  int16_t FormatDisc(int16_t FormatType) override;
  int16_t WriteToDisc(const std::string& SourceFile, const std::string& DestFile, int16_t FormatType,
                      com::IDispatch* PB) override;
  int16_t ReadDisc() override;
  std::string Files() override;
  std::string Format() override;
  int32_t FreeStitches() override;
  int16_t SetDrive() override;
  void SetDrive(int16_t value) override;
  void SaveTheVector() override;
  void RestoreTheVector() override;
  int16_t DiscType() override;
  int16_t ReadFromDisc(int16_t FileNumber, const std::string& SourceName, const std::string& DestName,
                       int16_t FormatType, com::IDispatch* PB) override;
  int16_t DeleteFromDisc(int16_t FileNumber, const std::string& FileName, int16_t FormatType) override;
  int16_t DirectoryFDR() override;
  int16_t DirectoryZSK() override;
  int16_t DirectoryFMC() override;
  bool Format720() override;
  int16_t MaxStitchLen() override;
  void PESAbosulte(bool value) override;
  void MaxStitchLen(int16_t value) override;
  std::string HoopSize() override;
  void HoopSize(const std::string& value) override;
  std::string SourceDesign() override;
  void SourceDesign(const std::string& value) override;
  std::string ErrorMessage() override;
  void AppPathOverride(const std::string& value) override;
  std::string DestinationDesign() override;
  void DestinationDesign(const std::string& value) override;
  int16_t ConvertDesign() override;
  int16_t RotateDesignCW90() override;
  int16_t CentreDesign() override;
  int16_t FlipDesignHorizontally() override;
  int16_t FlipDesignVertically() override;
  int16_t RotateDesignCCW90() override;
  bool BarudanStartColour() override;
  void BarudanStartColour(bool value) override;
  int32_t DecompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) override;
  int32_t CompressFileExtern(const std::string& SourceFile, const std::string& DestinationFile) override;
  std::string DecompressMemExtern(const std::string& SourceStr) override;
  std::string CompressMemExtern(const std::string& SourceStr) override;

 private:
  std::string sourceDesign_;
  std::string destinationDesign_;
};

}  // namespace engine
