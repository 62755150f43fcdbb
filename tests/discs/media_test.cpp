/*
 * Exercises disc media through a common interface: image files opened by path, and a floppy drive
 * whose port is replaced by a recorder. A typical test formats a track, writes or reads sectors by
 * their full id, then checks the result in a reopened medium or in the raw bytes of the file. A
 * track has to be formatted before its sectors can be reached, and a request must match it in
 * sector number, size code and density. Two tests go through the shared controller instead, which
 * finds its medium by drive number, so the drives are set before its first call.
 */
#include <sys/stat.h>

#include "DiscTestSupport.h"
#include "FileSystem.h"
#include "FloppyDeviceMedium.h"
#include "ImageMedium.h"
#include "ImdImage.h"

namespace {

using disctest::DiscTest;
using disctest::Ids;
using sector::Density;
using sector::MediumStatus;

// Steps of three, wrapping past 16: after 16 comes 19 - 16 = 3, after 15 comes 18 - 16 = 2. Each
// number from 1 to 16 appears once, so only the order can tell this track from a plain one.
const std::initializer_list<int> kInterleaved = {1, 4, 7, 10, 13, 16, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14};

TEST_F(DiscTest, AnImdImageKeepsSizesNumberingAndDensityAsFormatted) {
  std::string path = Path("disc.imd");
  {
    // The block destroys this medium before the path is opened again, so the reads further down
    // can only be served from the file.
    auto medium = sector::OpenImageMedium(path);
    std::string bytes;
    // No file exists yet, which reads as a drive that is not ready rather than as a missing
    // sector.
    EXPECT_EQ(medium->ReadSector({0, 0, 1, 1, Density::Double}, bytes), MediumStatus::NotReady);
    ASSERT_EQ(medium->FormatTrack(40, 1, Density::Double, 1, Ids(40, 1, kInterleaved, 1)), MediumStatus::Done);
    ASSERT_EQ(medium->FormatTrack(0, 0, Density::High, 2, Ids(0, 0, {1, 2, 3}, 2)), MediumStatus::Done);
    // Size code 1 means 128 << 1 = 256 bytes. The text is 7 bytes longer, and the surplus must be
    // dropped instead of spilling into the next sector or failing the write.
    EXPECT_EQ(medium->WriteSector({40, 1, 7, 1, Density::Double}, std::string(256, 'x') + "padding"),
              MediumStatus::Done);
    ASSERT_EQ(medium->Flush(), MediumStatus::Done);
  }
  auto medium = sector::OpenImageMedium(path);
  std::string bytes;
  ASSERT_EQ(medium->ReadSector({40, 1, 7, 1, Density::Double}, bytes), MediumStatus::Done);
  EXPECT_EQ(bytes, std::string(256, 'x'));
  // Sector 2 was formatted but not written, so it still holds the fill byte 0xE5 in all its 256
  // bytes.
  ASSERT_EQ(medium->ReadSector({40, 1, 2, 1, Density::Double}, bytes), MediumStatus::Done);
  EXPECT_EQ(bytes, std::string(256, '\xE5'));
  std::optional<sector::TrackLayout> layout = medium->LayoutOf(40, 1);
  ASSERT_TRUE(layout);
  std::vector<int> order;
  for (const sector::SectorId& id : layout->ids) order.push_back(id.sector);
  // The ids come back in their order along the track, not sorted by number; a copy of the disc
  // would otherwise lose its interleave.
  EXPECT_EQ(order, std::vector<int>(kInterleaved));

  // Each request misses what was formatted in a single respect, and the answer is the same
  // NoSuchSector. The last one names an existing sector of track 0, which was formatted at high
  // density.
  struct Miss {
    sector::SectorRequest request;
    const char* why;
  };
  for (const Miss& miss : {Miss{{40, 1, 17, 1, Density::Double}, "sector not on the track"},
                           Miss{{40, 1, 7, 2, Density::Double}, "wrong size code"},
                           Miss{{40, 1, 7, 1, Density::High}, "wrong density"},
                           Miss{{41, 0, 1, 1, Density::Double}, "unformatted track"},
                           Miss{{0, 0, 1, 2, Density::Double}, "high-density track read at double"}})
    EXPECT_EQ(medium->ReadSector(miss.request, bytes), MediumStatus::NoSuchSector) << miss.why;
}

TEST_F(DiscTest, AnEmptyImageFileIsADiscWaitingForItsFormat) {
  for (const char* name : {"empty.imd", "empty.img"}) {
    // A file of length zero counts as unformatted: reads are NotReady, yet a format is accepted
    // and gives the file its first contents.
    rt::WriteFileReplacing(Path(name), "");
    auto medium = sector::OpenImageMedium(Path(name));
    std::string bytes;
    EXPECT_EQ(medium->ReadSector({0, 0, 1, 2, Density::Double}, bytes), MediumStatus::NotReady) << name;
    EXPECT_EQ(medium->FormatTrack(0, 0, Density::Double, 2, Ids(0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2)),
              MediumStatus::Done)
        << name;
    EXPECT_EQ(medium->Flush(), MediumStatus::Done);
    EXPECT_GT(rt::FileLen(Path(name)), 0);
  }
  // Contents that do not parse as an image must block even a format, since saving would replace
  // the user's file.
  rt::WriteFileReplacing(Path("other.imd"), "not an image");
  auto medium = sector::OpenImageMedium(Path("other.imd"));
  EXPECT_EQ(medium->FormatTrack(0, 0, Density::Double, 2, Ids(0, 0, {1}, 2)), MediumStatus::NotReady)
      << "a file of something else is never overwritten";
  EXPECT_EQ(rt::ReadWholeFile(Path("other.imd")), "not an image");
}

TEST_F(DiscTest, ATrackLayoutThatCannotFitIsRefused) {
  auto medium = sector::OpenImageMedium(Path("disc.imd"));
  std::vector<sector::SectorId> sixteen;
  for (int s = 1; s <= 16; ++s) sixteen.push_back({0, 0, static_cast<uint8_t>(s), 2});
  // Sixteen sectors of 512 bytes make 8192 data bytes: too much for a track at double density,
  // accepted at high.
  EXPECT_EQ(medium->FormatTrack(0, 0, Density::Double, 2, sixteen), MediumStatus::LayoutUnfit);
  EXPECT_EQ(medium->FormatTrack(0, 0, Density::High, 2, sixteen), MediumStatus::Done);
  // The limit lies between 9 x 512 = 4608 bytes, which fit, and 11 x 512 = 5632, which do not.
  // Sixteen sectors are fine at size code 1, being only 4096 bytes.
  EXPECT_FALSE(sector::LayoutFits(Density::Double, 2, 11));
  EXPECT_TRUE(sector::LayoutFits(Density::Double, 2, 9));
  EXPECT_TRUE(sector::LayoutFits(Density::Double, 1, 16));
}

TEST_F(DiscTest, AFlatImageHoldsOnlyPlain512ByteTracks) {
  std::string path = Path("disc.img");
  auto medium = sector::OpenImageMedium(path);
  // The same interleaved 256-byte track that an .imd accepts is refused here, because a flat file
  // has no place to record sizes or ids.
  EXPECT_EQ(medium->FormatTrack(0, 0, Density::Double, 1, Ids(0, 0, kInterleaved, 1)), MediumStatus::LayoutUnfit);
  for (uint8_t c = 0; c < 80; ++c)
    for (uint8_t h = 0; h < 2; ++h)
      ASSERT_EQ(medium->FormatTrack(c, h, Density::Double, 2, Ids(c, h, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2)),
                MediumStatus::Done);
  ASSERT_EQ(medium->WriteSector({1, 0, 1, 2, Density::Double}, std::string(512, 'A')), MediumStatus::Done);
  ASSERT_EQ(medium->Flush(), MediumStatus::Done);
  std::string bytes = rt::ReadWholeFile(path);
  // 80 cylinders x 2 heads x 9 sectors x 512 bytes = 737280, with no header or padding.
  ASSERT_EQ(bytes.size(), 737280u);
  // Position is the only address in a flat file. Cylinder 1, head 0, sector 1 follows the two
  // 9-sector tracks of cylinder 0, so it starts at sector 18, byte 9216.
  EXPECT_EQ(bytes.substr(18 * 512, 512), std::string(512, 'A'));
  EXPECT_EQ(bytes.substr(0, 512), std::string(512, '\xE5'));
}

TEST_F(DiscTest, AFileWithoutWritePermissionIsAWriteProtectedDisc) {
  std::string path = Path("disc.imd");
  {
    auto medium = sector::OpenImageMedium(path);
    // There is no Flush here: destroying the medium at the end of the block must save the format,
    // or the chmod below would find no file.
    ASSERT_EQ(medium->FormatTrack(0, 0, Density::Double, 1, Ids(0, 0, kInterleaved, 1)), MediumStatus::Done);
  }
  std::string before = rt::ReadWholeFile(path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  SetDrives(path);
  std::string buffer(sector::kSectorBufferLength, 'q');
  sector::SectorController& c = sector::Controller();
  // The controller calls carry no size or density, so both are selected beforehand to match the
  // 256-byte double-density track.
  c.SetVector25632();
  c.SetDiscDSDD32();
  EXPECT_EQ(c.ReadSector32(0, buffer, 1092, 1, 0, 0), sector::kSectorDone);
  EXPECT_EQ(c.WriteSector32(0, buffer, 1092, 1, 0, 0), sector::kSectorWriteProtected);
  ForgetMedia();
  // Compared after ForgetMedia, so this also covers whatever dropping the medium does to the file.
  EXPECT_TRUE(rt::ReadWholeFile(path) == before);
}

TEST_F(DiscTest, TheControllerTablesChooseSizeCodeAndSectorCount) {
  SetDrives(Path("disc.imd"));
  sector::SectorController& c = sector::Controller();
  std::string ids;
  // Four bytes per id: cylinder, head, sector, size code. Seventeen ids are supplied on purpose;
  // the selected tables, not the buffer, decide that 16 are used.
  for (int s = 1; s <= 17; ++s) ids += std::string{'\x00', '\x00', static_cast<char>(s), '\x01'};
  ids.resize(1092, '\0');
  c.SetVector25632();
  c.SetDiscDSDD32();
  ASSERT_EQ(c.FormatTrack32(0, ids, 1092, 0, 0, 1), sector::kSectorDone);
  EXPECT_EQ(sector::MediumOfDrive(0)->LayoutOf(0, 0)->ids.size(), 16u);
  EXPECT_EQ(c.FormatTrack32(0, ids, 1092, 0, 1, 2), sector::kSectorLayoutUnfit) << "16 x 512 at double density";
  std::string buffer(1092, '\0');
  EXPECT_EQ(c.ReadSector32(0, buffer, 1092, 16, 0, 0), sector::kSectorDone);
  EXPECT_EQ(buffer.substr(0, 256), std::string(256, '\xE5'));
  // With 512 bytes selected the controller asks for size code 2, which the track does not have, so
  // the read that just succeeded now fails.
  c.SetVector51232();
  EXPECT_NE(c.ReadSector32(0, buffer, 1092, 16, 0, 0), sector::kSectorDone);
  // Restoring the vector with size code 1 makes the same read work again without formatting.
  c.RestoreVector32({1, 0});
  EXPECT_EQ(c.ReadSector32(0, buffer, 1092, 16, 0, 0), sector::kSectorDone);
  EXPECT_EQ(c.SettleMillisecondsAfterRestore(), 0) << "an image needs no settle wait";
}

TEST_F(DiscTest, DamagedImdImagesAreRefused) {
  std::string good = sector::SerializeImd([] {
    sector::ImdImage image;
    image.comment = "IMD 1.18: test";
    sector::ImageTrack& t = image.tracks[{0, 0}];
    t.sizeCode = 1;
    t.sectors.push_back({{0, 0, 1, 1}, std::string(256, 'a'), false, false});
    t.sectors.push_back({{0, 0, 2, 1}, std::string(256, 'b') + "", false, false});
    // One differing byte keeps the second sector from being stored compressed, so the image ends
    // in 256 literal bytes. That makes the cut of a single byte below a truncated sector.
    t.sectors[1].bytes[5] = 'c';
    return image;
  }());
  ASSERT_TRUE(sector::ParseImd(good));
  EXPECT_EQ(sector::ParseImd(good)->tracks.at({0, 0}).sectors[0].bytes, std::string(256, 'a'));
  EXPECT_LT(good.size(), 2u * 256u) << "a sector of one repeated byte is stored compressed";
  EXPECT_FALSE(sector::ParseImd(good.substr(0, good.size() - 1))) << "truncated sector";
  EXPECT_FALSE(sector::ParseImd("IMD without end"));
  // The first track's mode byte directly follows the 0x1A that ends the comment.
  std::string badMode = good;
  badMode[good.find('\x1A') + 1] = 0;  // 500 kbps FM
  EXPECT_FALSE(sector::ParseImd(badMode));
}

// Records each command as the driver would get it and answers as told.
class RecordingPort : public sector::RawFloppyPort {
 public:
  // The log is held by reference because the port moves into the medium; the caller's vector must
  // outlive that medium. The default reply starts with three zero status bytes, meaning success.
  explicit RecordingPort(std::vector<sector::RawFloppyCommand>& log, std::vector<uint8_t> reply = {0, 0, 0, 0, 0, 0, 2})
      : log_(log), reply_(std::move(reply)) {}
  // Returns true even for an error reply: the command reached the drive, and the verdict lies in
  // the status bytes alone.
  bool Run(sector::RawFloppyCommand& c) override {
    c.reply = reply_;
    log_.push_back(c);
    return true;
  }

 private:
  std::vector<sector::RawFloppyCommand>& log_;
  std::vector<uint8_t> reply_;
};

TEST(FloppyDeviceMediumTest, CommandBlocksCarryTheLayoutAsGiven) {
  std::vector<sector::RawFloppyCommand> log;
  auto medium = sector::OpenFloppyDeviceMedium("/dev/fd1", 1, std::make_unique<RecordingPort>(log));
  std::string bytes;
  ASSERT_EQ(medium->ReadSector({3, 1, 5, 1, Density::Double}, bytes), MediumStatus::Done);
  ASSERT_EQ(medium->WriteSector({79, 0, 9, 2, Density::High}, std::string(512, 'w')), MediumStatus::Done);
  ASSERT_EQ(medium->FormatTrack(40, 1, Density::Double, 1, Ids(40, 1, {1, 4, 7}, 1)), MediumStatus::Done);
  EXPECT_EQ(medium->FormatTrack(0, 0, Density::Double, 2, std::vector<sector::SectorId>(16, {0, 0, 1, 2})),
            MediumStatus::LayoutUnfit);
  ASSERT_EQ(log.size(), 3u) << "a layout that cannot fit is not sent";

  // The second byte is head << 2 | drive: 1 << 2 | 1 = 0x05. Then comes the sector id 3, 1, 5, 1,
  // and 5 again as the last sector, so exactly one is transferred.
  EXPECT_EQ(log[0].command, (std::vector<uint8_t>{sector::kFdcRead, 0x05, 3, 1, 5, 1, 5, 0x20, 0xFF}));
  EXPECT_EQ(log[0].transfer, sector::RawFloppyCommand::Transfer::Read);
  EXPECT_EQ(log[0].data.size(), 256u);
  EXPECT_EQ(log[0].rate, sector::kRate250);
  EXPECT_EQ(log[0].track, 3);

  EXPECT_EQ(log[1].command, (std::vector<uint8_t>{sector::kFdcWrite, 0x01, 79, 0, 9, 2, 9, 0x1B, 0xFF}));
  EXPECT_EQ(log[1].data, std::string(512, 'w'));
  EXPECT_EQ(log[1].rate, sector::kRate500);

  // A format names size code 1, 3 sectors, the gap and the fill byte; the ids travel as data, 4
  // bytes each, 12 in total, with 0x28 for cylinder 40.
  EXPECT_EQ(log[2].command, (std::vector<uint8_t>{sector::kFdcFormat, 0x05, 1, 3, 0x32, 0xE5}));
  EXPECT_EQ(log[2].data, std::string("\x28\x01\x01\x01\x28\x01\x04\x01\x28\x01\x07\x01", 12));
  EXPECT_EQ(log[2].track, 40);
}

TEST(FloppyDeviceMediumTest, ControllerStatusBecomesTheMediumsAnswer) {
  struct Case {
    std::vector<uint8_t> reply;
    MediumStatus expected;
  };
  // 0x40 in the first byte marks abnormal termination and the second gives the cause: 0x02 not
  // writable, 0x04 sector not found, 0x20 checksum error. No cause, or no reply at all, becomes
  // Failed.
  for (const Case& c : {Case{{0x40, 0x02, 0}, MediumStatus::WriteProtected}, Case{{0x40, 0x04, 0}, MediumStatus::NoSuchSector},
                        Case{{0x40, 0x20, 0x20}, MediumStatus::DataError}, Case{{0x40, 0, 0}, MediumStatus::Failed},
                        Case{{}, MediumStatus::Failed}}) {
    std::vector<sector::RawFloppyCommand> log;
    auto medium = sector::OpenFloppyDeviceMedium("/dev/fd0", 0, std::make_unique<RecordingPort>(log, c.reply));
    EXPECT_EQ(medium->WriteSector({0, 0, 1, 2, Density::Double}, std::string(512, 0)), c.expected);
  }
  // A device that cannot be opened still yields a medium, not a null pointer; it answers NotReady
  // and does not count as a physical drive.
  auto missing = sector::OpenFloppyDeviceMedium("/nonexistent/fd0", 0, sector::OpenDevicePort("/nonexistent/fd0"));
  std::string bytes;
  EXPECT_EQ(missing->ReadSector({0, 0, 1, 2, Density::Double}, bytes), MediumStatus::NotReady);
  EXPECT_FALSE(missing->IsPhysicalDrive());
}

}  // namespace
