#pragma once
// DOS machine discs: detection of the disc kind in the drive, the listing of
// DOS discs by machine family, and reading, writing and deleting their
// designs. A path of the form "A:\NAME.EXT" (or "A:/NAME.EXT") names a file in
// the root of the DOS disc in drive A:; any other path is a local file.
#include <cstdint>
#include <string>

namespace engine {
struct ModuleState;
}

namespace engine::disc {

// 0 listed, 1 failed or the disc carries no layout this reads, 2 no design,
// 3 unreadable in every probe, 4 drive not ready.
int16_t DetectDiscFormat(ModuleState& engine);
// 0 listed, 1 failed.
int16_t ListDosDisc(ModuleState& engine, int16_t familyCode);
// The family code of the first family whose pattern finds a file in the
// disc's root; `found` false when none does. Raises 71 without a DOS disc.
int16_t DosFamilyOfDrive(uint8_t drive, bool& found);
// 0 (also when there was no file), or the runtime error number.
int16_t DeleteDosDesign(const std::string& path);
// The converter's result, or the runtime error number of the disc transfer.
int16_t ReadDosDesign(ModuleState& engine, const std::string& sourceName, const std::string& destName);
int16_t WriteDosDesign(ModuleState& engine, const std::string& sourceFile, const std::string& destFile);

}  // namespace engine::disc
