/*
 * Takes designs through the three machine disc kinds, FDR, FMC and ZSK, and checks both the
 * results and the raw sectors. A write converts the design to the machine's stitch format, puts
 * its data in free blocks or clusters and records it in the directory; ReadDisc loads that
 * directory into the shared listing, and reads and deletes then pick a design by its index there.
 * A write makes the listing stale, so ReadDisc has to come between a write and a delete. Since
 * conversion changes a design, results are compared with the same conversions done without a disc.
 */
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "ByteHelpers.h"
#include "DiscTestSupport.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "StitchConvert.h"
#include "discs/DiscMembers.h"
#include "discs/DiscTransfer.h"
#include "discs/SectorAccess.h"

namespace {

using disctest::DiscTest;
namespace disc = engine::disc;
using sector::Density;

// These are the kinds that the format, transfer and delete calls take. DiscType numbers the discs
// differently: FDR is 1, FMC is 2 and ZSK is 3. The enum is unscoped so that it converts to
// int16_t by itself.
enum Kind : int16_t { kFmc = 0, kFdr = 1, kZsk = 2 };

const std::string kSample = std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst";

// A QEP design of `stitches` stitches zig-zagging by 1 mm, so every record
// of the machine formats is a plain stitch without a zero or end byte.
void WriteZigZagQep(const std::string& path, int stitches) {
  std::string header(512, ' ');
  const char* labels[] = {"+X:", "-X:", "+Y:", "-Y:"};
  // Each label with its value fills exactly 9 bytes, so the four fields sit at 38, 47, 56 and 65.
  for (int i = 0; i < 4; ++i) header.replace(38 + 9 * i, 9, std::string(labels[i]) + "   10\r");
  header.replace(103, 2, engine::Int16ToBytes(1));
  std::string bytes = header + std::string("\x05\0\0\0\0", 5);
  for (int i = 0; i < stitches; ++i) {
    // Positions are absolute and alternate 10, 0, 10, 0, so each stitch moves by 10 units on both
    // axes.
    int at = i % 2 ? 0 : 10;
    bytes += '\0';
    bytes += engine::Int16ToBytes(at) + engine::Int16ToBytes(at);
  }
  bytes += std::string("\x06\0\0\0\0", 5);
  rt::WriteFileReplacing(path, bytes);
}

class MachineDiscTest : public DiscTest {
 protected:
  std::string image_;
  // An ASSERT that fails here ends only this helper, and the calling test goes on.
  void Format(int16_t kind) {
    image_ = Path("m.imd");
    SetDrives(image_);
    ASSERT_EQ(disc::FormatDisc(engine::Module(), kind), 0);
  }
  // The disc's stitch format for the kind: what a design becomes on the disc.
  static std::string MachineExtension(int16_t kind) { return kind == kZsk ? ".dsz" : ".dsb"; }
  // A zig-zag design whose converted machine file is `length` bytes long.
  std::string DesignOfLength(int16_t kind, long long length) {
    // The fixed part of a machine file is measured, not assumed: ten stitches take 30 bytes, and
    // the rest is overhead. The wanted length must differ from the overhead by a multiple of 3.
    // With an overhead of 515, for example, 3512 bytes need (3512 - 515) / 3 = 999 stitches.
    std::string probe = Path("probe.qep"), converted = Path("probe") + MachineExtension(kind);
    WriteZigZagQep(probe, 10);
    EXPECT_EQ(engine::StitchConvertFiles(engine::Module(), probe, converted), 0);
    long long overhead = rt::FileLen(converted) - 30;
    EXPECT_EQ((length - overhead) % 3, 0);
    std::string path = Path("design" + std::to_string(length) + ".qep");
    WriteZigZagQep(path, static_cast<int>((length - overhead) / 3));
    // Converts the finished design once more to prove the length, because the callers' block
    // counts rest on it.
    EXPECT_EQ(engine::StitchConvertFiles(engine::Module(), path, Path("check") + MachineExtension(kind)), 0);
    EXPECT_EQ(rt::FileLen(Path("check") + MachineExtension(kind)), length);
    return path;
  }
  // The records of a QEP file, after its header.
  static std::string QepRecordsOf(const std::string& path) { return rt::ReadWholeFile(path).substr(512); }
  // Reads the medium directly and not through the module, so a test sees what is really on the
  // disc. Size code 1 means 256-byte sectors.
  std::string Sector(uint8_t c, uint8_t h, uint8_t s) {
    std::string bytes;
    EXPECT_EQ(sector::MediumOfDrive(0)->ReadSector({c, h, s, 1, Density::Double}, bytes), sector::MediumStatus::Done);
    return bytes;
  }
};

TEST_F(MachineDiscTest, EachFormatLeavesAnEmptyDiscOfItsKind) {
  struct Case {
    int16_t kind;
    int16_t discType;
    long long freeStitches;
  };
  // FMC counts 154 blocks: blocks 156 to 159 would lie past track 79.
  for (const Case& c : {Case{kFdr, 1, 173397}, Case{kFmc, 2, 210261}, Case{kZsk, 3, 215381}}) {
    Format(c.kind);
    EXPECT_EQ(disc::ReadDisc(engine::Module()), 2) << c.kind;
    EXPECT_EQ(disc::DiscType(), c.discType);
    EXPECT_TRUE(disc::Files().empty());
    // Free room is whole blocks divided by 3 bytes a stitch: FMC has 154 * 4096 = 630784 bytes,
    // giving 210261, and ZSK has 631 * 1024 = 646144, giving 215381. The FDR figure fits 254
    // blocks of 2048 bytes.
    EXPECT_EQ(static_cast<long long>(disc::Disc().listing.freeBytes / 3), c.freeStitches) << c.kind;
    EXPECT_EQ(disc::FreeStitches(), c.freeStitches) << "an empty disc shows its free room, " << c.kind;
    engine::ModuleState& m = engine::Module();
    // The directory readers are also called directly, and must agree with the detection in
    // ReadDisc.
    EXPECT_EQ(c.kind == kZsk   ? disc::DirectoryZSK(m)
              : c.kind == kFdr ? disc::DirectoryFDR(m)
                               : disc::DirectoryFMC(m),
              2);
    EXPECT_EQ(disc::FreeStitches(), c.freeStitches) << c.kind;
    ForgetMedia();
  }
  Format(kFdr);
  // The FDR directory fills track 40 head 0: 16 sectors of 256 bytes, or 128 records of 32. Bytes
  // of 0xFF mark them unused.
  for (uint8_t s = 1; s <= 16; ++s) EXPECT_EQ(Sector(40, 0, s), std::string(256, '\xFF'));
  Format(kZsk);
  EXPECT_EQ(Sector(0, 0, 11).substr(0, 12), "ZSK-DISK  KS");
  // The chain is a table of 16-bit words from sector 12 on. Word 0 counts the free clusters and
  // word 1 names the first free one; clusters 9 to 639 make 631.
  std::string chain = Sector(0, 0, 12);
  EXPECT_EQ(engine::BytesToInt16(chain.substr(0, 2)), 631);
  EXPECT_EQ(engine::BytesToInt16(chain.substr(2, 2)), 9);
  // Five sectors hold 640 words, so word 639 is the last two bytes of sector 16. Its zero ends the
  // free chain.
  EXPECT_EQ(Sector(0, 0, 16).substr(254, 2), std::string(2, '\0')) << "word 639";
  EXPECT_EQ(Sector(79, 1, 16), std::string(256, '\xE5')) << "cluster 639 ends the disc";
  Format(kFmc);
  // The first FMC record describes the directory itself, so designs start at record 1.
  EXPECT_EQ(Sector(2, 0, 1).substr(1, 11), "FILE    DIR");
}

TEST_F(MachineDiscTest, ASampleDesignGoesOntoEachKindAndComesBackStitchForStitch) {
  for (int16_t kind : {kFdr, kFmc, kZsk}) {
    Format(kind);
    std::string machine = Path("direct") + MachineExtension(kind), expected = Path("expected.qep");
    // The expected stitches come from converting to the machine format and back, since the round
    // trip need not reproduce the sample.
    ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), kSample, machine), 0);
    ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), machine, expected), 0);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "RANDOM1", kind), 0) << kind;
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0) << kind;
    std::vector<std::string> entries = disctest::ListedEntries(disc::Files());
    ASSERT_EQ(entries.size(), 1u);
    long long records = (rt::FileLen(machine) - 512) / 3;
    // ZSK is left out because its listing estimates the count from the clusters used and does not
    // count records.
    if (kind != kZsk) {
      EXPECT_EQ(std::stoll(entries[0].substr(13)), records) << "the end record counts too";
    }
    ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.qep"), kind), 0) << kind;
    EXPECT_TRUE(QepRecordsOf(Path("back.qep")) == QepRecordsOf(expected)) << kind;
    EXPECT_GT(rt::FileLen(Path("back.qep")), 512 + 5 * 100);
    ForgetMedia();
  }
  EXPECT_TRUE(disctest::LeftInWorkFolder().empty());
}

TEST_F(MachineDiscTest, DesignsFillingTheirRecordsExactlyLeaveNoEmptyRecord) {
  // 16 and 32 whole FMC blocks: 4096 bytes a block, the first holding 130 record bytes.
  for (long long blocks : {16LL, 32LL}) {
    Format(kFmc);
    // Sixteen blocks are 256 sectors. The first holds 130 record bytes and the other 255 hold 256
    // each, 65410 in all, so the length of 65921 carries 65409 and leaves one byte over. For 32
    // blocks the loop below takes off one more byte to keep whole 3-byte records.
    long long length = 642 + (blocks * 16 - 1) * 256 - 1;
    while ((length - 512) % 3) --length;
    std::string design = DesignOfLength(kFmc, length);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), design, "", kFmc), 0) << blocks;
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    // Listing entries count from 1, unlike the index given to reads and deletes. An FMC block
    // number takes one byte.
    EXPECT_EQ(disc::Disc().listing.entries[1].blockList.size(), static_cast<size_t>(blocks));
    EXPECT_EQ(disc::Disc().listing.entryCount, 1);
    std::string directory = disc::Disc().listing.fmcDirectory;
    int liveRecords = 0;
    // A first byte of 0xE5 marks a free record. One record covers 16 blocks, so an exact fill must
    // use 1 or 2 records and not open another one.
    for (int r = 1; r < 128; ++r) liveRecords += static_cast<uint8_t>(directory[r * 32]) != 0xE5;
    EXPECT_EQ(liveRecords, blocks / 16);
    ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.qep"), kFmc), 0);
    ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), design, Path("expected.dsb")), 0);
    ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), Path("expected.dsb"), Path("expected.qep")), 0);
    EXPECT_TRUE(QepRecordsOf(Path("back.qep")) == QepRecordsOf(Path("expected.qep"))) << blocks;
    ForgetMedia();
  }
}

TEST_F(MachineDiscTest, FdrRecordsSplitAtEightBlocks) {
  Format(kFdr);
  std::string design = DesignOfLength(kFdr, 20510);  // 19,998 bytes of records in 10 blocks
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), design, "BIG", kFdr), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  const std::string& directory = disc::Disc().listing.fdrDirectory;
  // The byte count has three bytes, low byte first; the added zero byte completes a 32-bit value.
  auto count = [&](int r) { return engine::BytesToInt32(directory.substr(r * 32 + 28, 3) + std::string(1, '\0')); };
  EXPECT_EQ(directory[0], 0);
  EXPECT_EQ(directory[32], 1) << "the second entry's extent";
  EXPECT_EQ(count(0), 16384);
  // One record covers 8 blocks of 2048 bytes, 16384 in all. On the disc the 512-byte file header
  // shrinks to one sector of 256, so 20254 bytes are stored and 3870 fall to the second record.
  EXPECT_EQ(count(1), 20510 - 16384 - 256);
  // Ten blocks at two bytes for each number.
  EXPECT_EQ(disc::Disc().listing.entries[1].blockList.size(), 20u);
  EXPECT_EQ(directory.substr(1, 11), "BIG     U01");
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.qep"), kFdr), 0);
}

TEST_F(MachineDiscTest, FmcHeadersCarryTheStitchCountInPackedDecimal) {
  Format(kFmc);
  // 3512 bytes less the 512-byte header are 3000, or 1000 records of 3 bytes. That is the count
  // the listing shows below.
  std::string design = DesignOfLength(kFmc, 3512);
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), design, "", kFmc), 0);
  EXPECT_EQ(Sector(3, 0, 1).substr(4, 4), std::string("\x00\x00\x10\x04", 4)) << "block 2 is track 3 head 0";
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  const std::string& record = disc::Disc().listing.fmcDirectory.substr(32, 32);
  EXPECT_EQ(record.substr(1, 11), "A01     DAT");
  // The value fits a count of 128-byte units: 126 header bytes and 3000 record bytes are 3126,
  // which fill 24 units and part of a 25th.
  EXPECT_EQ(static_cast<uint8_t>(record[15]), 25);
  EXPECT_EQ(record[12], 0);
  EXPECT_EQ(disctest::ListedEntries(disc::Files()).at(0), "A01     .DAT     1000");
}

TEST_F(MachineDiscTest, ZskTablesAndChainsFollowTheWrites) {
  Format(kZsk);
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kZsk), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  const disc::DiscListing& l = disc::Disc().listing;
  EXPECT_EQ(engine::BytesToInt16(l.zskTable.substr(2, 2)), 28);
  EXPECT_EQ(engine::BytesToInt16(l.zskTable.substr(4, 2)), 8);
  EXPECT_EQ(engine::BytesToInt16(l.zskTable.substr(10, 2)), 1) << "design number";
  EXPECT_EQ(engine::BytesToInt16(l.zskTable.substr(14, 2)), 9) << "first cluster";
  int clusters = engine::BytesToInt16(l.zskTable.substr(12, 2));
  int last = engine::BytesToInt16(l.zskTable.substr(16, 2));
  // A fresh disc hands out clusters in rising order, so the design lies in one run from cluster 9.
  EXPECT_EQ(last, 9 + clusters - 1);
  EXPECT_EQ(engine::BytesToInt16(l.zskChain.substr(2, 2)), last + 1) << "the free chain starts after the design";
  EXPECT_EQ(engine::BytesToInt16(l.zskChain.substr(last * 2, 2)), 0);
  EXPECT_EQ(engine::BytesToInt16(l.zskChain.substr(0, 2)), 631 - clusters);
  // The listing counts 333 stitches for a cluster, so the number depends on the space taken and
  // not on the exact length.
  std::string count = std::to_string(clusters * 333);
  EXPECT_EQ(disctest::ListedEntries(disc::Files()).at(0), "1            " + std::string(8 - count.size(), ' ') + count);

  ASSERT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kZsk), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 2);
  // The delete gives back the whole chain: the free count and the first free cluster are those of
  // a newly formatted disc.
  EXPECT_EQ(engine::BytesToInt16(disc::Disc().listing.zskChain.substr(0, 2)), 631);
  EXPECT_EQ(engine::BytesToInt16(disc::Disc().listing.zskChain.substr(2, 2)), 9);
}

TEST_F(MachineDiscTest, DeletesFreeTheDesignAndRefuseStaleListings) {
  for (int16_t kind : {kFdr, kFmc, kZsk}) {
    Format(kind);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "ONE", kind), 0);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "TWO", kind), 0);
    // The writes changed the directory, so an index into an older listing could name the wrong
    // design. The delete refuses until ReadDisc has run again.
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind), 1) << "no listing since the writes";
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    int32_t freeBefore = disc::FreeStitches();
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 5, "", kind), 1) << "no design there";
    ASSERT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind), 0) << kind;
    // The free room is brought up to date by the delete itself, without another ReadDisc.
    EXPECT_GT(disc::FreeStitches(), freeBefore);
    // The remaining design does not move up to index 0 until the disc is listed again, so a
    // repeated delete cannot hit it.
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind), 1) << "already deleted";
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    ASSERT_EQ(disctest::ListedEntries(disc::Files()).size(), 1u) << kind;
    ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("left.qep"), kind), 0);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "THREE", kind), 0) << "the freed room is used again";
    ForgetMedia();
  }
}

TEST_F(MachineDiscTest, AWriteThatDoesNotFitLeavesTheDiscAsItWas) {
  struct Case {
    int16_t kind;
    long long length;
    int16_t expected;
  };
  // Larger than each disc's free room.
  for (const Case& c : {Case{kFdr, 520193 + 512 - 2, 5}, Case{kFmc, 630788 + 512 - 2, 5},
                        Case{kZsk, 646148 + 512 - 2, 5}}) {
    Format(c.kind);
    // DesignOfLength needs whole 3-byte records after the header. The FDR length of 520703 carries
    // 520191 record bytes, which with the 256-byte header sector make 520447, more than the 254 *
    // 2048 = 520192 bytes of the disc.
    long long length = c.length;
    while ((length - 512) % 3) --length;
    std::string design = DesignOfLength(c.kind, length);
    std::string before = rt::ReadWholeFile(image_);
    EXPECT_EQ(disc::WriteToDisc(engine::Module(), design, "FULL", c.kind), c.expected) << c.kind;
    ForgetMedia();
    EXPECT_TRUE(rt::ReadWholeFile(image_) == before) << c.kind;
  }
}

TEST_F(MachineDiscTest, AZskDesignCanFillTheWholeDisc) {
  Format(kZsk);
  // 631 clusters: every one from 9 to 639.
  std::string design = DesignOfLength(kZsk, 646142);
  // 646142 is the longest file with whole records that fits 631 * 1024 = 646144 bytes, and it
  // needs the last cluster.
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), design, "", kZsk), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  EXPECT_EQ(disc::FreeStitches(), 0);
  EXPECT_EQ(engine::BytesToInt16(disc::Disc().listing.zskTable.substr(16, 2)), 639) << "last cluster";
  // Cluster 639 is track 79, head 1, sectors 13 to 16: the design's end is there.
  EXPECT_NE(Sector(79, 1, 13), std::string(256, '\xE5'));
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kZsk), 5) << "a full disc";
  std::string expected = Path("expected.dsz");
  ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), design, expected), 0);
  ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), expected, Path("expected.qep")), 0);
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.qep"), kZsk), 0);
  EXPECT_TRUE(QepRecordsOf(Path("back.qep")) == QepRecordsOf(Path("expected.qep")));
}

TEST_F(MachineDiscTest, DesignNumbersAndTablesHaveTheirLimits) {
  // 99 FDR designs of no blocks, numbers 01 to 99.
  Format(kFdr);
  std::string directory(4096, '\xFF');
  // All 99 numbers are taken while 29 of the 128 records stay free and no block is in use. The
  // refusal therefore has to be 4, for the numbers, and not 5, for lack of room.
  for (int n = 1; n <= 99; ++n) {
    std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    std::string record = std::string(1, '\0') + "FULL    U" + nn + std::string(16, '\xFF') + "\x00\x01\x00\xFF";
    record.resize(32, '\xFF');
    directory.replace((n - 1) * 32, 32, record);
  }
  // Direct sector writes need the buffer reset and the machine table selected first.
  disc::ResetSectorBuffer();
  disc::SelectMachineTable();
  // Gives the physical sector for each logical one: the second logical sector is physical sector
  // 6, and the ninth is physical sector 9.
  const disc::SectorOrder fdrOrder = {1, 6, 11, 16, 5, 10, 15, 4, 9, 14, 3, 8, 13, 2, 7, 12};
  ASSERT_TRUE(disc::WriteDirectorySectors(40, 0, fdrOrder, directory));
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "MORE", kFdr), 4);

  // A ZSK table of 46 designs is full.
  Format(kZsk);
  for (int i = 0; i < 46; ++i) ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kZsk), 0) << i;
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kZsk), 4);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 46u);
}

TEST_F(MachineDiscTest, SectorFailuresBecomeFailuresAndNoDesignIsRecorded) {
  Format(kFdr);
  auto faulty = std::make_shared<disctest::FaultyMedium>(sector::MediumOfDrive(0));
  sector::InstallMedium(0, faulty);
  faulty->FailWrites(40, 1, 6, -1);  // the first free block, 2, lies on track 40 head 1
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "LOST", kFdr), 1);
  // The directory is written after the data, so a failed data sector leaves the design unlisted
  // and not half recorded.
  EXPECT_EQ(disc::ReadDisc(engine::Module()), 2) << "the directory was not written";
  // A count of 0 turns the fault off.
  faulty->FailWrites(40, 1, 6, 0);
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "KEPT", kFdr), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  faulty->FailReads(40, 1, 6, 2);
  EXPECT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("retried.qep"), kFdr), 0) << "two failed tries, then it reads";
  faulty->FailReads(40, 1, 6, -1);
  // The fault now outlasts the retries. The read must fail and leave no target file.
  EXPECT_NE(disc::ReadFromDisc(engine::Module(), 0, "", Path("failed.qep"), kFdr), 0);
  EXPECT_FALSE(rt::FileExists(Path("failed.qep")));
  EXPECT_EQ(disc::ReadFromDisc(engine::Module(), 7, "", Path("none.qep"), kFdr), 2);
}

TEST_F(MachineDiscTest, AZskChainThatLoopsEndsTheRead) {
  Format(kZsk);
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kZsk), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  std::string chain = disc::Disc().listing.zskChain;
  // Cluster 9 points at itself and its data shows no end.
  chain.replace(18, 2, engine::Int16ToBytes(9));
  // Writes one sector of head 0 through the shared sector buffer, past the module's own directory
  // and chain handling, so that the damaged chain can be stored.
  auto write = [](uint8_t track, uint8_t sectorNumber, const std::string& bytes) {
    disc::SectorBuffer& b = disc::Disc().sectorBuffer;
    b.track = track;
    b.head = 0;
    b.sector = sectorNumber;
    b.buffer.replace(0, 256, bytes);
    return disc::WriteBufferSector(1);
  };
  disc::ResetSectorBuffer();
  disc::SelectMachineTable();
  for (uint8_t s = 0; s < 5; ++s) ASSERT_TRUE(write(0, static_cast<uint8_t>(12 + s), chain.substr(s * 256, 256)));
  // Cluster 9 starts at sector 9 * 4 = 36 of the disc. A track has 32 sectors on its two heads, so
  // this is track 1 head 0, sectors 5 to 8.
  for (uint8_t s = 5; s <= 8; ++s) ASSERT_TRUE(write(1, s, std::string(256, '\x11')));  // cluster 9
  // Without a limit on the chain this read would never return.
  EXPECT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("loop.qep"), kZsk), 1);
  EXPECT_FALSE(rt::FileExists(Path("loop.qep")));
}

TEST_F(MachineDiscTest, AReadBecomesTheFormatItsNameAsksFor) {
  Format(kFmc);
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "", kFmc), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  // The ending decides the format whatever its case.
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.VST"), kFmc), 0);
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("back.qep"), kFmc), 0);
  ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), Path("back.VST"), Path("via-vst.qep")), 0);
  EXPECT_EQ(QepRecordsOf(Path("via-vst.qep")).size(), QepRecordsOf(Path("back.qep")).size());
  // The different first bytes show that the VST file is a real conversion and not QEP data under
  // another name.
  EXPECT_NE(rt::ReadWholeFile(Path("back.VST")).substr(0, 16), rt::ReadWholeFile(Path("back.qep")).substr(0, 16));
}

TEST_F(MachineDiscTest, FdrBlocksSkipTheDirectoryTrack) {
  Format(kFdr);
  // Blocks 2 to 162: 161 blocks of 8 sectors, the first a header.
  std::string first = DesignOfLength(kFdr, 512 + (161 * 8 - 1) * 256);
  // Fills the disc up to block 162 so that the next design lies across the directory track. Blocks
  // 2 and 3 are on track 40 head 1, blocks 4 to 163 fill tracks 0 to 39 at four a track, and block
  // 164 goes on at track 41.
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), first, "FIRST", kFdr), 0);
  std::string secondDesign = DesignOfLength(kFdr, 512 + 15 * 256);  // 16 sectors: blocks 163 and 164
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), secondDesign, "SECOND", kFdr), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  const std::string& blocks = disc::Disc().listing.entries[2].blockList;
  ASSERT_GE(blocks.size(), 4u);
  // Block numbers take two bytes here, low byte first, so the second one starts at byte 2.
  EXPECT_EQ(static_cast<uint8_t>(blocks[0]), 163);
  EXPECT_EQ(static_cast<uint8_t>(blocks[2]), 164);
  // Block 163: track 39 head 1, logical sectors 9 to 16, the 9th in physical sector 9.
  EXPECT_EQ(Sector(39, 1, 9).substr(0, 128), std::string(128, '0')) << "the design's header";
  // Block 164: track 41 head 0, logical sector 1 in physical sector 1.
  std::string second = Path("second.dsb");
  ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), secondDesign, second), 0);
  // Block 163 holds the header sector and 7 sectors of records, so block 164 starts at byte 512 +
  // 7 * 256 = 2304 of the converted file.
  EXPECT_EQ(Sector(41, 0, 1).substr(0, 64), rt::ReadWholeFile(second).substr(512 + 7 * 256, 64));
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 1, "", Path("second.qep"), kFdr), 0);
  ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), second, Path("expected.qep")), 0);
  EXPECT_TRUE(QepRecordsOf(Path("second.qep")) == QepRecordsOf(Path("expected.qep")));
}

TEST_F(MachineDiscTest, TransfersTouchNoOtherDesignsColourSidecar) {
  // An earlier conversion's design and sidecar, beside the transfers' files.
  rt::WriteFileReplacing(Path("other.dst"), "design");
  rt::WriteFileReplacing(Path("other.RGB"), std::string("\x01\x02\x03\x00", 4));
  for (int16_t kind : {kFdr, kFmc, kZsk}) {
    Format(kind);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "SIDE", kind), 0);
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("side.qep"), kind), 0);
    ForgetMedia();
  }
  // The sidecar must be neither changed nor turned into a .COL file by transfers of a different
  // design.
  EXPECT_EQ(rt::ReadWholeFile(Path("other.RGB")), std::string("\x01\x02\x03\x00", 4));
  EXPECT_FALSE(rt::FileExists(Path("other.COL")));
  EXPECT_TRUE(disctest::LeftInWorkFolder().empty());
}

TEST_F(MachineDiscTest, AFormatThatCannotFinishReportsFailure) {
  image_ = Path("locked.imd");
  SetDrives(image_);
  ASSERT_EQ(disc::FormatDisc(engine::Module(), kFdr), 0);
  ASSERT_EQ(::chmod(image_.c_str(), 0444), 0);
  // The medium from the first format is dropped so that the next calls open the image with its
  // read-only mode.
  ForgetMedia();
  for (int16_t kind : {int16_t{kFdr}, int16_t{kFmc}, int16_t{kZsk}, int16_t{3}})
    EXPECT_EQ(disc::FormatDisc(engine::Module(), kind), 1) << kind;
  EXPECT_FALSE(disc::Format720(engine::Module()));
  // Here the image cannot even be created, since its folder is missing; both ways of formatting
  // must report that as a failure.
  SetDrives(Path("no-such-folder/new.imd"));
  EXPECT_FALSE(disc::Format720(engine::Module())) << "no drive A: to open";
  EXPECT_EQ(disc::FormatDisc(engine::Module(), kZsk), 1);
}

}  // namespace
