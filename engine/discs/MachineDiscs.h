#pragma once
// The routines of each machine-disc layout. Listings fill the disc state
// (DiscState.h); reads and writes convert through the engine's converter.
// Results are the disc members' 16-bit codes (DiscResults.h).
#include <cstdint>
#include <string>

namespace engine {
struct ModuleState;
}

namespace engine::disc {

int16_t ReadFdrDirectory();
int16_t ReadFdrDesign(ModuleState& engine, int32_t fileNumber, const std::string& destName);
int16_t WriteFdrDesign(ModuleState& engine, const std::string& sourceFile, const std::string& destFile);
int16_t DeleteFdrDesign(int32_t fileNumber);

int16_t ReadFmcDirectory();
int16_t ReadFmcDesign(ModuleState& engine, int32_t fileNumber, const std::string& destName);
int16_t WriteFmcDesign(ModuleState& engine, const std::string& sourceFile, const std::string& destFile);
int16_t DeleteFmcDesign(int32_t fileNumber);

int16_t ReadZskDirectory();
int16_t ReadZskDesign(ModuleState& engine, int32_t fileNumber, const std::string& destName);
int16_t WriteZskDesign(ModuleState& engine, const std::string& sourceFile, const std::string& destFile);
int16_t DeleteZskDesign(int32_t fileNumber);

// Whether the directory images of the last listing of that layout are still
// what the disc holds: a delete writes them back, so a disc that another
// caller changed since must be listed again first.
bool FdrListingMatchesDisc();
bool FmcListingMatchesDisc();
bool ZskListingMatchesDisc();

// The kind of the disc in the drive (DiscKind), told the way detection tells
// it but without listing it: kNoDisc when no probe reads. Selects the
// controller tables it probes with.
int16_t KindOfDiscInDrive();

// The layouts a disc is formatted with.
enum LayoutCode : int16_t { kDos720Layout = 0, kZskLayout = 2, kFmcLayout = 3, kFdrLayout = 4 };
int16_t FormatMachineDisc(int16_t layout);
bool FormatDos720();

}  // namespace engine::disc
