#pragma once
// PCS and PCM designs: 9-byte records of absolute positions in the 3-byte
// fixed-point coordinates of PcsCoordinateTables. PCS keeps a 16-slot RGB
// palette and writes its coordinates least significant byte first; PCM keeps
// 16 thread numbers of PcmThreads and writes most significant byte first.
#include <cstdint>
#include <string>
#include <vector>

#include "ConversionResults.h"
#include "PcsCoordinateTables.h"
#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

constexpr size_t kPcsRecordSize = 9;
constexpr int kPcsSlots = 16;
constexpr int64_t kPcsPaletteOffset = 4;
constexpr int64_t kPcsRecordCountOffset = 68;  // after 16 slots
constexpr int64_t kPcsPaletteStringOffset = 3; // the palette string's first byte is a 0 before slot 0
constexpr int64_t kPcmRecordCountOffset = 36;
constexpr int64_t kPcmFirstRecordOffset = 38;
constexpr unsigned char kPcsColourChangeFlag = 3;

// Position records; false when the position is outside the coordinate range.
bool PcsPositionRecord(double posX, double posY, std::string& record);
bool PcmPositionRecord(double posX, double posY, std::string& record);
std::string PcsColourChangeRecord(int slot);
std::string PcmColourChangeRecord(int threadNumber);

// The 16 PCS palette slots of a source palette (R, G, B per colour): each new
// colour takes the next slot; a colour met before takes its slot; once 16
// are taken the rest share slot 0.
struct PcsPalette {
  std::vector<int16_t> blockSlots;  // slot of colour block 1, 2, ...
  std::string slotBytes;            // 0, R, G, B per collected slot
};
PcsPalette BuildPcsPalette(const std::string& sourceColours);
// Without a source palette: block k (1 to 15) takes slot k - 1, the slots
// the default colours 1 to 15.
PcsPalette DefaultPcsPalette();

struct PcsReaderState {
  int slotCount = 0;
  std::vector<int16_t> blockSlots;  // slot of colour block 1, 2, ...
  int32_t lastX = 0, lastY = 0;
};
// Reads the header and the colour-change record of block 1; raises 62 when the
// slot count reaches past the end of the file.
void ReadPcsHeader(rt::BinaryFile& source, PcsReaderState& state);
ReadResult ReadPcsRecord(rt::BinaryFile& source, PcsReaderState& state, ReadMove& out);

struct PcmReaderState {
  int32_t lastX = 0, lastY = 0;
};
void ReadPcmHeader(rt::BinaryFile& source, PcmReaderState& state);
ReadResult ReadPcmRecord(rt::BinaryFile& source, PcmReaderState& state, ReadMove& out);

}  // namespace engine::formats
