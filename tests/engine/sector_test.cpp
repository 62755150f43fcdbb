#include <gtest/gtest.h>

#include "SectorController.h"

namespace {

TEST(SectorControllerTest, TheStandInHasNoDriveButKeepsTheVector) {
  sector::SectorController& c = sector::Controller();
  std::string buffer(sector::kSectorBufferLength, '\0');
  EXPECT_NE(c.ReadSector32(0, buffer, sector::kSectorBufferLength, 1, 0, 0), sector::kSectorDone);
  EXPECT_NE(c.WriteSector32(0, buffer, sector::kSectorBufferLength, 1, 0, 0), sector::kSectorDone);
  EXPECT_EQ(c.RestoreVector32({3, 4}), sector::kSectorDone);
  sector::ControllerVector saved = c.SaveVector32();
  EXPECT_EQ(saved.first, 3);
  EXPECT_EQ(saved.second, 4);
  EXPECT_EQ(c.SettleMillisecondsAfterRestore(), 0);
}

}  // namespace
