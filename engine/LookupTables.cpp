#include "LookupTables.h"

#include "HusVip.h"
#include "PcsCoordinateTables.h"
#include "ThreadLookupTables.h"

namespace engine {

namespace {

// The one place where tables are registered, in the order of creation:
// PCS decode, PCS encode, PecThreads, JefThreads, HusThreads, PcmThreads,
// ShvThreads, then VipColourKey (which release leaves alone). A new table gets
// its line here, in its place.
constexpr LookupTable kLookupTables[] = {
    {"PCS decode", BuildPcsDecodeTables, ClearPcsDecodeTables},
    {"PCS encode", BuildPcsEncodeTables, ClearPcsEncodeTables},
    {"PecThreads", FillPecThreads, ClearPecThreads},
    {"JefThreads", FillJefThreads, ClearJefThreads},
    {"HusThreads", FillHusThreads, ClearHusThreads},
    {"PcmThreads", FillPcmThreads, ClearPcmThreads},
    {"ShvThreads", FillShvThreads, ClearShvThreads},
    {"VipColourKey", LoadVipColourKey, nullptr},
};

}  // namespace

void FillLookupTables() {
  for (const auto& t : kLookupTables) t.fill();
}

void ClearLookupTables() {
  for (const auto& t : kLookupTables)
    if (t.clear) t.clear();
}

}  // namespace engine
