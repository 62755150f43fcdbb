/*
 * Checks the handle-based sector calls, the port calls and the fixed-answer placeholders. OpenDisk
 * sets one handle shared by the later calls, which take its geometry to turn sector positions into
 * byte offsets, until CloseDisk ends it. Tests use images whose sectors hold their own numbers, so
 * a wrong offset shows in the bytes read.
 */
#include "DiscTestSupport.h"
#include "FileSystem.h"
#include "Hoopdisk.h"
#include "ImageMedium.h"

namespace {

using disctest::DiscTest;

class HoopdiskTest : public DiscTest {
 protected:
  // The open handle is global and would outlast the test, so it is closed before the base class
  // drops the media and deletes the folder.
  void TearDown() override {
    CloseDisk();
    DiscTest::TearDown();
  }
  // A 720 KB flat image whose every byte tells its own offset's sector.
  std::string NumberedImage(const std::string& name) {
    std::string bytes;
    for (int n = 0; n < 1440; ++n) {
      // Sector 300 is 0x012C: it is filled with 0x2C and its second byte is 1. Two bytes are
      // needed because the numbers run to 1439.
      std::string sector(512, static_cast<char>(n & 0xFF));
      sector[1] = static_cast<char>(n >> 8);
      bytes += sector;
    }
    rt::WriteFileReplacing(Path(name), bytes);
    return Path(name);
  }
};

TEST_F(HoopdiskTest, SectorPositionsAreByteOffsetsOfTheGeometry) {
  std::string path = NumberedImage("a.img");
  SetDrives(path);
  ASSERT_EQ(OpenDisk(1), 1);
  EXPECT_EQ(HoopdiskBytesPerSector(), 512);
  EXPECT_EQ(HoopdiskSectorsPerTrack(), 9);
  char buffer[512];
  ASSERT_EQ(ReadDiskA(20, buffer), 1);
  EXPECT_EQ(buffer[0], 20) << "offset 10240";
  std::string mark(512, 'M');
  struct Case {
    int track, sector, head;
    size_t offset;
  };
  // Tracks and heads count from 0 but sectors from 1. The offset is ((track * 2 + head) * 9 +
  // sector - 1) * 512, so head 1 of track 0 starts at 9 * 512 = 4608.
  for (const Case& c : {Case{0, 1, 0, 0}, Case{0, 1, 1, 4608}, Case{1, 1, 0, 9216}}) {
    mark[0] = static_cast<char>('a' + c.offset / 4608);
    ASSERT_EQ(WriteDiskV(c.track, c.sector, c.head, mark.data()), 1);
  }
  ASSERT_EQ(WriteDiskA(30, 2, std::string(1024, 'T').data()), 1);
  EXPECT_EQ(CloseDisk(), 0);
  std::string bytes = rt::ReadWholeFile(path);
  EXPECT_EQ(bytes.substr(0, 2), "aM");
  EXPECT_EQ(bytes.substr(4608, 2), "bM");
  EXPECT_EQ(bytes.substr(9216, 2), "cM");
  EXPECT_EQ(bytes.substr(30 * 512, 1024), std::string(1024, 'T'));
  // This is the first byte of sector 32, which still holds its own number.
  EXPECT_EQ(bytes[31 * 512 + 512], 32) << "nothing past the two sectors";
}

TEST_F(HoopdiskTest, OpeningAndClosingFollowTheHandle) {
  EXPECT_EQ(CloseDisk(), 0) << "nothing open";
  // Drive A: cannot open because its folder is missing; a missing file in an existing folder would
  // open, as the next test shows.
  SetDrives(Path("missing-folder/a.img"), NumberedImage("b.img"));
  EXPECT_EQ(OpenDisk(1), 0);
  EXPECT_EQ(CloseDisk(), -1) << "after a failed open";
  EXPECT_EQ(GetDriveGeometry(), 0);
  char buffer[512];
  EXPECT_EQ(ReadDiskA(0, buffer), 0);
  // Both 0 and 2 reach drive B:, while 1 is drive A:.
  for (int drive : {0, 2}) {
    ASSERT_EQ(OpenDisk(drive), 1) << drive;
    ASSERT_EQ(ReadDiskA(5, buffer), 1);
    EXPECT_EQ(buffer[0], 5) << "drive B: holds the numbered image";
  }
  ASSERT_EQ(OpenDisk(2), 1) << "opening again closes the old handle first";
  EXPECT_EQ(CloseDisk(), 0);
  EXPECT_EQ(CloseDisk(), 0) << "the second close does nothing";
  EXPECT_EQ(ReadDiskA(5, buffer), 0);
}

TEST_F(HoopdiskTest, AnUnformattedDiscMovesNoBytesUntilFormatted) {
  std::string path = Path("new.imd");
  SetDrives(path);
  ASSERT_EQ(OpenDisk(1), 1);
  EXPECT_EQ(HoopdiskBytesPerSector(), 0);
  std::string sector(512, 'x');
  EXPECT_EQ(WriteDiskV(0, 1, 0, sector.data()), 0) << "a geometry of 0 bytes per sector";
  EXPECT_EQ(WriteDiskA(0, 0, sector.data()), 0) << "no sectors";
  ASSERT_NE(FormatDSDD(), 0);
  // The geometry taken at opening had 0 bytes per sector, so it is fetched anew after the format.
  ASSERT_EQ(GetDriveGeometry(), 1);
  EXPECT_EQ(HoopdiskBytesPerSector(), 512);
  EXPECT_EQ(WriteDiskV(0, 1, 0, sector.data()), 1);
  // The last sector of the disc: (79 * 2 + 1) * 9 + 8 = 1439.
  EXPECT_EQ(WriteDiskV(79, 9, 1, sector.data()), 1);
  EXPECT_EQ(WriteDiskV(80, 1, 0, sector.data()), 0) << "past the last track";
  CloseDisk();
  EXPECT_TRUE(rt::FileExists(path));
}

TEST_F(HoopdiskTest, PortsStayOffUnlessTheSettingTurnsThemOn) {
  // A plain file stands for the port device, with the port number as the byte offset.
  std::string ports(0x400, '\0');
  ports[0x3F2] = static_cast<char>(0xF0);
  rt::WriteFileReplacing(Path("ports"), ports);
  WriteSettings("[Ports]\nDevice=" + Path("ports") + "\n");
  EXPECT_EQ(cppIn(0x3F2), -1);
  cppOut(0x3F3, 7);
  EXPECT_EQ(rt::ReadWholeFile(Path("ports"))[0x3F3], 0);
  WriteSettings("[Ports]\nEnabled=1\nDevice=" + Path("ports") + "\n");
  // The byte 0xF0 comes back sign-extended as -16, which tells it from the -1 of ports that are
  // off.
  EXPECT_EQ(cppIn(0x3F2), -16);
  cppOut(0x3F3, 7);
  EXPECT_EQ(rt::ReadWholeFile(Path("ports"))[0x3F3], 7);
}

TEST(HoopdiskPlaceholderTest, PlaceholdersAnswerTheirFixedValues) {
  EXPECT_EQ(TransferDesignToBarudan(1, 2, 3, std::string(80, 'n').c_str(), 4, 5), 0);
  EXPECT_EQ(BarudanAbortTransfer(), -1);
  EXPECT_EQ(BarudanReturnCode(), -999);
  EXPECT_EQ(VBReadFile(1), 0);
  EXPECT_EQ(VBWriteFile(1), 0);
  EXPECT_EQ(VBGetErrorCode(), -1);
}

}  // namespace
