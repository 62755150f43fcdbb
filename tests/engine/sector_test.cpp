/*
 * Points the configuration at a folder that does not exist, then checks that sector reads and
 * writes do not return kSectorDone and that a saved vector can still be restored.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "SectorController.h"

namespace {

TEST(SectorControllerTest, ADriveWithoutAMediumFailsButKeepsTheVector) {
  setenv("XDG_CONFIG_HOME", "/nonexistent/hoop-config", 1);
  sector::SectorController& c = sector::Controller();
  std::string buffer(sector::kSectorBufferLength, '\0');
  EXPECT_NE(c.ReadSector32(0, buffer, sector::kSectorBufferLength, 1, 0, 0), sector::kSectorDone);
  EXPECT_NE(c.WriteSector32(0, buffer, sector::kSectorBufferLength, 1, 0, 0), sector::kSectorDone);
  c.SetVector25632();
  c.SetDiscDSHD32();
  sector::ControllerVector saved = c.SaveVector32();
  // Other settings go in between, so a restore that did nothing would fail the comparison.
  c.SetVector51232();
  c.SetDiscDSDD32();
  EXPECT_EQ(c.RestoreVector32(saved), sector::kSectorDone);
  sector::ControllerVector again = c.SaveVector32();
  EXPECT_EQ(again.first, saved.first);
  EXPECT_EQ(again.second, saved.second);
  EXPECT_EQ(c.SettleMillisecondsAfterRestore(), 0);
}

}  // namespace
