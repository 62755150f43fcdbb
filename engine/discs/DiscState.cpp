/*
 * Holds each thread's disc state and resets parts of it; a reference from Disc() must stay on its
 * own thread.
 */
#include "DiscState.h"

namespace engine::disc {

DiscState& Disc() {
  thread_local DiscState state;
  return state;
}

void ResetSectorBuffer() {
  SectorBuffer& b = Disc().sectorBuffer;
  b.buffer.assign(kSectorBufferLength, '\0');
  b.length = kSectorBufferLength;
}

void StartListing() {
  DiscState& d = Disc();
  d.files.clear();
  d.format.clear();
  d.freeRoomText = "0";
  d.listing.freeBytes = 0;
  d.listingFreshFor = kNoDisc;
}

std::string FreeRoomText(long long stitches) {
  if (stitches == 0) return {};
  bool negative = stitches < 0;
  std::string digits = std::to_string(negative ? -stitches : stitches);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets them before the 2
    // and the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace engine::disc
