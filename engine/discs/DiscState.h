#pragma once
// What the disc routines share: the one sector buffer every controller call
// passes, and the listing the last directory read left (its entries, the
// published texts and each disc kind's directory images). One copy per thread
// that uses the engine, like the rest of its module state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::disc {

inline constexpr int kSectorBufferLength = 1092;
inline constexpr int kListingEntries = 128;
inline constexpr const char* kDeletedName = "DELETED";

struct SectorBuffer {
  std::string buffer;
  int16_t length = kSectorBufferLength;
  uint8_t track = 0;
  uint8_t sizeCode = 0;
  uint8_t head = 0;
  uint8_t sector = 0;
};

struct ListingEntry {
  std::string name;
  std::string sizeText;
  std::string blockList;
  int16_t clusterCount = 0;
  std::string firstCluster;
  std::string lastCluster;
};

// The disc kinds a listing reports.
enum DiscKind : int16_t { kNoDisc = 0, kFdrDisc = 1, kFmcDisc = 2, kZskDisc = 3, kDosDisc = 4 };

struct DiscListing {
  std::array<ListingEntry, kListingEntries + 1> entries;  // 1 to 128
  int entryCount = 0;
  std::array<bool, 256> blockInUse{};
  int32_t freeBytes = 0;
  std::string fdrDirectory;
  std::string fmcDirectory;
  std::string fmcAllocation;
  std::string zskChain;
  std::string zskTable;
  int16_t zskTableCluster = 0;
  int16_t zskFirstFreeCluster = 0;
};

struct DiscState {
  SectorBuffer sectorBuffer;
  DiscListing listing;
  int16_t discType = kNoDisc;
  std::string files;
  std::string format;
  std::string freeRoomText;
  // The directory the deletes may work on: the kind listed last, until a
  // write or a format changes the disc under it.
  int16_t listingFreshFor = kNoDisc;
};

DiscState& Disc();

// The sector buffer as every routine starts it: 1092 zero bytes.
void ResetSectorBuffer();
// The listing texts a listing starts from: nothing listed, free room "0".
void StartListing();
// The free room in stitches as "#,###,###": nothing at all for 0.
std::string FreeRoomText(long long stitches);

}  // namespace engine::disc
