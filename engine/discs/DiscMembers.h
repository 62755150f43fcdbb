#pragma once
// The disc members of clsTrackset: listing, reading, writing and deleting
// designs on machine discs and formatting discs. Results are the members'
// 16-bit codes, named in DiscResults.h; a run-time error that no routine
// traps reaches the caller.
// Each takes the state of the engine object whose member runs; the class sets
// the progress object in it before it calls the read and write members.
#include <cstdint>
#include <string>

namespace engine {
struct ModuleState;
}

namespace engine::disc {

int16_t FormatDisc(ModuleState& engine, int16_t formatType);
int16_t WriteToDisc(ModuleState& engine, const std::string& sourceFile, const std::string& destFile,
                    int16_t formatType);
int16_t ReadDisc(ModuleState& engine);
std::string Files();
std::string Format();
int32_t FreeStitches();
void SaveTheVector(ModuleState& engine);
void RestoreTheVector();
int16_t DiscType();
int16_t ReadFromDisc(ModuleState& engine, int16_t fileNumber, const std::string& sourceName,
                     const std::string& destName, int16_t formatType);
int16_t DeleteFromDisc(ModuleState& engine, int16_t fileNumber, const std::string& fileName, int16_t formatType);
int16_t DirectoryFDR(ModuleState& engine);
int16_t DirectoryZSK(ModuleState& engine);
int16_t DirectoryFMC(ModuleState& engine);
bool Format720(ModuleState& engine);

}  // namespace engine::disc
