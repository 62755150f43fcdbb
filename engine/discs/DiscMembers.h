#pragma once
// The disc members of clsTrackset: listing, reading, writing and deleting
// designs on machine discs and formatting discs. Results are the members'
// 16-bit codes, named in DiscResults.h; a run-time error that no routine
// traps reaches the caller.
// The class sets the progress object and the final destination before it
// calls the read and write members.
#include <cstdint>
#include <string>

namespace engine::disc {

int16_t FormatDisc(int16_t formatType);
int16_t WriteToDisc(const std::string& sourceFile, const std::string& destFile, int16_t formatType);
int16_t ReadDisc();
std::string Files();
std::string Format();
int32_t FreeStitches();
void SaveTheVector();
void RestoreTheVector();
int16_t DiscType();
int16_t ReadFromDisc(int16_t fileNumber, const std::string& sourceName, const std::string& destName,
                     int16_t formatType);
int16_t DeleteFromDisc(int16_t fileNumber, const std::string& fileName, int16_t formatType);
int16_t DirectoryFDR();
int16_t DirectoryZSK();
int16_t DirectoryFMC();
bool Format720();

}  // namespace engine::disc
