/*
 * Exercises the disc module on 720 KB DOS images in the scratch folder: format, list, write, read
 * back, delete and refuse. A test points drive A: at an image through the settings and formats it,
 * then places files either through WriteToDisc, which converts a design, or with DosVolume on the
 * same medium. ReadDisc fills the shared disc state that DiscType, Format, Files and FreeStitches
 * report from, so it has to run before them. Its results tell the outcomes apart: 0 for a listing,
 * 2 for no design found, 3 for an unreadable disc and 4 for a drive that is not ready.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "DesignMembers.h"
#include "DiscTestSupport.h"
#include "DosVolume.h"
#include "FileSystem.h"
#include "ImageMedium.h"
#include "RuntimeError.h"
#include "discs/DiscMembers.h"
#include "discs/DiscNames.h"
#include "discs/SectorAccess.h"
#include "formats/vst.h"

namespace {

using disctest::DiscTest;
namespace disc = engine::disc;

const std::string kSample = std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst";

class DosDiscTest : public DiscTest {
 protected:
  // A freshly formatted 720 KB DOS image behind drive A:.
  std::string FormattedImage(const std::string& name) {
    // The image need not exist yet, because formatting creates it. The result is checked with
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns a
    // string; a failed format therefore lets the caller run on.
    std::string path = Path(name);
    SetDrives(path);
    EXPECT_EQ(disc::FormatDisc(engine::Module(), 5), 0);
    return path;
  }
  // Writes past WriteToDisc, so the bytes land unconverted and need not be a real design. That
  // lets a test choose exact file lengths and contents.
  void PutFile(const std::string& name, const std::string& bytes) {
    sector::DosVolume volume(*sector::MediumOfDrive(0));
    volume.WriteFile(name, bytes);
  }
};

TEST_F(DosDiscTest, BothFormattingRoadsMakeTheSame720KbDosDisc) {
  std::string viaController = FormattedImage("a.img");
  std::string viaLibrary = Path("b.imd");
  SetDrives(viaLibrary);
  ASSERT_TRUE(disc::Format720(engine::Module()));
  for (const std::string& path : {viaController, viaLibrary}) {
    SetDrives(path);
    sector::DosVolume volume(*sector::MediumOfDrive(0));
    // Of the 1440 sectors, 1 is the boot sector, 6 hold two tables of 3, and 7 hold 112 root
    // entries of 32 bytes. The 1426 left make 713 clusters of two sectors, 1024 bytes each.
    EXPECT_EQ(volume.FreeBytes(), 713u * 1024u) << path;
    std::string boot;
    ASSERT_EQ(sector::MediumOfDrive(0)->ReadSector({0, 0, 1, 2, sector::Density::Double}, boot),
              sector::MediumStatus::Done);
    // The length is given because the text holds zero bytes, which would end it early. Words are
    // low byte first: 00 02 is 512 bytes a sector, 70 00 is 112 root entries and A0 05 is 1440
    // sectors.
    EXPECT_EQ(boot.substr(11, 17), std::string("\x00\x02\x02\x01\x00\x02\x70\x00\xA0\x05\xF9\x03\x00\x09\x00\x02\x00", 17));
    EXPECT_EQ(boot.substr(0, 3), "\xEB\x28\x90");
  }
  // 80 tracks, 2 heads and 9 sectors of 512 bytes give 737280. This holds for the flat image only;
  // an .imd file stores more than the bare sectors.
  EXPECT_EQ(rt::FileLen(viaController), 737280);
}

TEST_F(DosDiscTest, TheListingShowsFamilyStitchEstimatesAndFreeRoom) {
  FormattedImage("a.img");
  std::string dst(1024, '\0');
  // The label starts after the three bytes "LA:" would follow in no other place than offset 3; its
  // control byte 0x01 has to come out as a question mark in the listing.
  dst.replace(3, 12, "LA:RANDOM\x01 X");
  PutFile("DESIGN.DST", dst);
  PutFile("SMALL.QEP", std::string(300, 'q'));
  PutFile("PFAFF.KSM", std::string(812, 'k'));
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  EXPECT_EQ(disc::DiscType(), 4);
  EXPECT_EQ(disc::Format(), "Tajima Disc");
  std::vector<std::string> entries = disctest::ListedEntries(disc::Files());
  ASSERT_EQ(entries.size(), 3u);
  // The estimate is the length less a 512-byte header, divided by the record size and cut toward
  // zero: (1024 - 512) / 3 = 170 here. A QEP record has 5 bytes, so 300 bytes give (300 - 512) / 5
  // = -42, and the listing shows that negative number as it is.
  EXPECT_EQ(entries[0], "DESIGN.DST        170 - (LA:RANDOM? X)");
  EXPECT_EQ(entries[1], "SMALL.QEP         -42                 ");
  EXPECT_EQ(entries[2], "PFAFF.KSM         100                 ");
  // Free room is counted down from a fixed 243000 stitches, not from the volume's free clusters:
  // the 2136 bytes of files take away 712.
  EXPECT_EQ(disc::FreeStitches(), 243000 - (1024 + 300 + 812) / 3);
}

TEST_F(DosDiscTest, DetectionNamesTheFamilyOfTheFirstPatternThatFindsAFile) {
  struct Case {
    std::vector<std::string> names;
    int16_t result;
    const char* format;
  };
  // The second case holds files of two families and shows that the order of the patterns decides.
  // The last one has a file that no pattern finds, which gives 2 and an empty format name, the
  // same result as an empty disc.
  for (const Case& c : {Case{{"A.QSS"}, 0, "DOS"}, Case{{"A.10O", "B.JEF"}, 0, "Toyota Disc"},
                        Case{{"NOEXT"}, 0, "Emnet"}, Case{{"A.U01"}, 0, "Barudan DOS/2HD"},
                        Case{{"README.TXT"}, 2, ""}}) {
    FormattedImage("d" + c.names[0] + ".img");
    for (const std::string& name : c.names) PutFile(name, std::string(600, 'x'));
    EXPECT_EQ(disc::ReadDisc(engine::Module()), c.result) << c.names[0];
    EXPECT_EQ(disc::Format(), c.format) << c.names[0];
    ForgetMedia();
  }
}

TEST_F(DosDiscTest, AFullDiscShowsNoFreeRoom) {
  FormattedImage("a.img");
  // 729000 bytes are exactly 243000 stitches of 3 bytes. The file takes 712 of the 713 clusters,
  // so the volume still has one free while the module reports none.
  PutFile("BIG.QSS", std::string(729000, 'b'));
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  EXPECT_EQ(disc::FreeStitches(), 0);
}

TEST_F(DosDiscTest, DetectionTellsAMissingDiscFromAnUnreadableOne) {
  SetDrives(Path("absent.imd"));
  EXPECT_EQ(disc::ReadDisc(engine::Module()), 4) << "no image: the drive is not ready";
  std::string path = Path("blank.imd");
  auto medium = sector::OpenImageMedium(path);
  // Only track 5 is formatted, so the image exists and opens but has no track 0 to read a boot
  // sector from.
  ASSERT_EQ(medium->FormatTrack(5, 0, sector::Density::Double, 1, disctest::Ids(5, 0, {1}, 1)),
            sector::MediumStatus::Done);
  // Gives up this handle before the drive opens the same file.
  medium.reset();
  SetDrives(path);
  EXPECT_EQ(disc::ReadDisc(engine::Module()), 3);
  EXPECT_TRUE(disc::Files().empty());
}

// A transfer names and colours the design it moves, whatever design the
// engine converted before it.
TEST_F(DosDiscTest, ATransferTakesNoNameOrColoursFromAnEarlierConversion) {
  // A colour takes four bytes here. The explicit lengths keep the zero bytes in the strings.
  const std::string red = std::string("\xFF\x00\x00\x00", 4), blue = std::string("\x00\x00\xFF\x00", 4);
  auto designWithColours = [&](const std::string& name, const std::string& colour) {
    rt::CopyFile(kSample, Path(name + ".dst"));
    std::string sidecar;
    for (int i = 0; i < 10; ++i) sidecar += colour;
    rt::WriteFileReplacing(Path(name + ".RGB"), sidecar);
    return Path(name + ".dst");
  };
  const std::string other = designWithColours("other", red);
  const std::string own = designWithColours("own", blue);
  FormattedImage("a.imd");
  // Runs another design first, so that its name and its red colours are what a transfer would pick
  // up if it used leftover engine state.
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), other, Path("earlier.emd")), 0);
  const std::string earlierColFile = rt::ReadWholeFile(Path("earlier.COL"));

  ASSERT_EQ(disc::WriteToDisc(engine::Module(), own, "A:\\OWN.QEP", 3), 0);
  // Exports the same design under the same disc name without a disc. Equal bytes then show that
  // the transfer used the blue sidecar beside the design and not the red one.
  ASSERT_EQ(engine::ExportDesignFile(engine::Module(), own, Path("OWN.QEP"), {0, 0, false, own, "A:\\OWN.QEP"}), 0);
  sector::DosVolume volume(*sector::MediumOfDrive(0));
  EXPECT_TRUE(volume.ReadFile("OWN.QEP") == rt::ReadWholeFile(Path("OWN.QEP"))) << "the design's own colours";

  // Repeats the earlier conversion with a VST target, because that format stores a name: a stale
  // one would show up in the first eight bytes compared below.
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), other, Path("earlier.vst")), 0);
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\OWN.QEP", Path("back.vst"), 3), 0);
  EXPECT_EQ(rt::ReadWholeFile(Path("back.vst")).substr(engine::formats::kVstNameOffset, 8), "back.vst");
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\OWN.QEP", Path("back.emd"), 3), 0);
  EXPECT_TRUE(rt::FileExists(Path("back.COL"))) << "the colour file goes beside the design read";
  EXPECT_EQ(rt::ReadWholeFile(Path("earlier.COL")), earlierColFile);
}

TEST_F(DosDiscTest, ADesignGoesOntoTheDiscAndComesBackAsWritten) {
  std::string image = FormattedImage("a.imd");
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "A:\\RANDOM1.DST", 3), 0);
  // A write to the disc goes through the exporter, so the file read back is compared with a direct
  // export and not with the sample itself.
  ASSERT_EQ(engine::ExportDesignFile(engine::Module(), kSample, Path("expected.dst"), {0, 0, false, kSample}), 0);
  ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
  EXPECT_EQ(disc::Format(), "Tajima Disc");
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\RANDOM1.DST", Path("back.dst"), 3), 0);
  EXPECT_TRUE(rt::ReadWholeFile(Path("back.dst")) == rt::ReadWholeFile(Path("expected.dst")));
  // Names on the disc match without regard to case, and a forward slash serves as well as a
  // backslash. The .qep ending of the target makes this read convert.
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "a:/random1.dst", Path("back.qep"), 3), 0);
  EXPECT_GT(rt::FileLen(Path("back.qep")), 512);
  EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "A:\\RANDOM1.DST", 3), 0);
  EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "A:\\RANDOM1.DST", 3), 0) << "a missing file is no error";
  EXPECT_EQ(disc::ReadDisc(engine::Module()), 2) << "nothing left on the disc";
  // A failed read must not leave a partial target behind, nor a temporary file in the work folder.
  EXPECT_NE(disc::ReadFromDisc(engine::Module(), 0, "A:\\RANDOM1.DST", Path("gone.dst"), 3), 0);
  EXPECT_FALSE(rt::FileExists(Path("gone.dst")));
  EXPECT_TRUE(disctest::LeftInWorkFolder().empty());
}

TEST_F(DosDiscTest, MtoolsReadsTheDiscWeWrite) {
  if (std::system("command -v mdir > /dev/null 2>&1") != 0) GTEST_SKIP() << "mtools is not installed";
  std::string image = FormattedImage("a.img");
  ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, "A:\\RANDOM1.DST", 3), 0);
  std::string listing = Path("mdir.txt");
  // MTOOLS_SKIP_CHECK turns off the tool's own plausibility checks on the disc's geometry. The
  // listing prints name and ending in padded columns, so the search text is "RANDOM1  DST" without
  // a dot.
  ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mdir -i " + image + " ::/ > " + listing + " 2>&1").c_str()), 0);
  EXPECT_NE(rt::ReadWholeFile(listing).find("RANDOM1  DST"), std::string::npos) << rt::ReadWholeFile(listing);
  ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mcopy -i " + image + " ::/RANDOM1.DST " + Path("m.dst")).c_str()), 0);
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\RANDOM1.DST", Path("ours.dst"), 3), 0);
  EXPECT_TRUE(rt::ReadWholeFile(Path("m.dst")) == rt::ReadWholeFile(Path("ours.dst")));
  // And we read what mtools writes.
  ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mcopy -i " + image + " " + kSample + " ::/THEIRS.DST").c_str()), 0);
  // The image was changed by another program and ForgetMedia was not called, so this read also
  // depends on the module seeing the new contents.
  ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\THEIRS.DST", Path("theirs.dst"), 3), 0);
  EXPECT_TRUE(rt::ReadWholeFile(Path("theirs.dst")) == rt::ReadWholeFile(kSample));
}

TEST_F(DosDiscTest, AnEntryWithAnUnsafeNameIsLeftOutAndTheRestLists) {
  bool haveMtools = std::system("command -v mdir > /dev/null 2>&1") == 0;
  for (char bad : {'\x01', '/', '\\', '.', '"', '*', '?', '|', '<'}) {
    std::string image = FormattedImage("bad.img");
    PutFile("GOOD1.DST", std::string(1024, '\0'));
    PutFile("BAD.DST", std::string(1024, '\0'));
    PutFile("GOOD2.QEP", std::string(600, 'q'));
    // The image is edited as a plain file next, so the drive's medium is dropped first and the
    // listing later opens the changed file.
    ForgetMedia();
    // The root folder starts at sector 8 of track 0: "BAD     DST" becomes "B?D     DST".
    std::string root = rt::ReadWholeFile(image);
    // The search starts at byte 3584, after 1 boot sector and 6 table sectors, so that it finds
    // the root entry.
    size_t at = root.find("BAD     DST", 7 * 512);
    ASSERT_NE(at, std::string::npos);
    root[at + 1] = bad;
    rt::WriteFileReplacing(image, root);
    // Cleared so that the "left out: 1" found below can come only from this round's listing.
    engine::Module().errorMessage.clear();
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0) << static_cast<int>(bad);
    std::vector<std::string> entries = disctest::ListedEntries(disc::Files());
    ASSERT_EQ(entries.size(), 2u) << static_cast<int>(bad);
    EXPECT_EQ(entries[0].substr(0, 9), "GOOD1.DST");
    EXPECT_EQ(entries[1].substr(0, 9), "GOOD2.QEP");
    EXPECT_NE(engine::Module().errorMessage.find("left out: 1"), std::string::npos);
    // Nothing reaches the bad entry by name, and a delete of the rest works.
    EXPECT_NE(disc::DeleteFromDisc(engine::Module(), 0, std::string("A:\\B") + bad + "D.DST", 3), 0);
    // A name that cannot be used is an error for a delete as well, unlike a well-formed name that
    // is merely missing, which deletes with 0.
    EXPECT_NE(disc::ReadFromDisc(engine::Module(), 0, std::string("A:\\B") + bad + "D.DST", Path("bad.dst"), 3), 0);
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "A:\\GOOD2.QEP", 3), 0);
    if (haveMtools && bad != '/' && bad != '\\') {
      // mtools lists the same good files (and the bad one in its own way).
      std::string listing = Path("mdir.txt");
      ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mdir -i " + image + " ::/ > " + listing + " 2>&1").c_str()), 0);
      std::string text = rt::ReadWholeFile(listing);
      EXPECT_NE(text.find("GOOD1    DST"), std::string::npos) << text;
      EXPECT_EQ(text.find("GOOD2    QEP"), std::string::npos) << text;
      EXPECT_NE(text.find(" 2 files"), std::string::npos) << "GOOD1 and the bad one: " << text;
    }
    ForgetMedia();
    // The next round formats an image of the same name and must not start from this one.
    std::filesystem::remove(image);
  }
}

TEST_F(DosDiscTest, AWriteThatCannotBeMadeLeavesTheDiscAsItWas) {
  std::string image = FormattedImage("a.img");
  std::string before = rt::ReadWholeFile(image);
  // The refusals come from a missing source, a path that climbs out of the root and a subfolder.
  // None may change a byte of the image.
  EXPECT_NE(disc::WriteToDisc(engine::Module(), Path("missing.dst"), "A:\\MISSING.DST", 3), 0);
  EXPECT_NE(disc::WriteToDisc(engine::Module(), kSample, "A:\\..\\ESCAPE.DST", 3), 0);
  EXPECT_NE(disc::WriteToDisc(engine::Module(), kSample, "A:\\SUB\\X.DST", 3), 0);
  ForgetMedia();
  EXPECT_TRUE(rt::ReadWholeFile(image) == before);
  // The medium was dropped above, so the write opens the image afresh and meets the read-only
  // mode.
  ASSERT_EQ(::chmod(image.c_str(), 0444), 0);
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "A:\\RANDOM1.DST", 3), 70) << "write-protected";
  ForgetMedia();
  EXPECT_TRUE(rt::ReadWholeFile(image) == before);
}

TEST_F(DosDiscTest, SectorRetriesAndFailuresThroughTheMedium) {
  FormattedImage("a.img");
  // The wrapper shares ownership of the real medium, which therefore outlives its replacement in
  // the drive.
  auto faulty = std::make_shared<disctest::FaultyMedium>(sector::MediumOfDrive(0));
  sector::InstallMedium(0, faulty);
  disc::ResetSectorBuffer();
  disc::SectorBuffer& b = disc::Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  b.sector = 3;
  faulty->FailReads(0, 0, 3, 2);
  EXPECT_TRUE(disc::ReadBufferSector(3)) << "fails twice, then reads";
  // Two failures and one success make three calls. With a lasting fault the next read gives up
  // after three more, for a total of 6.
  EXPECT_EQ(faulty->readCalls, 3);
  faulty->FailReads(0, 0, 3, -1);
  EXPECT_FALSE(disc::ReadBufferSector(3));
  EXPECT_EQ(faulty->readCalls, 6);

  disc::TrackTexts texts;
  // Sector 3 still fails from above, and one bad sector fails the whole track side.
  EXPECT_FALSE(disc::ReadTrackSectors(0, 0, texts)) << "a track-side read tells of its failed sector";
  faulty->FailWrites(0, 1, 4, -1);
  for (int s = 1; s <= 9; ++s) texts[s] = std::string(256, 'w');
  EXPECT_FALSE(disc::WriteTrackSectors(0, 1, texts));
  // The texts are used up even when the write fails, so a caller cannot try again with the same
  // object.
  EXPECT_TRUE(texts[1].empty());
}

TEST_F(DosDiscTest, MembersRefuseWhatTheyCannotDo) {
  EXPECT_EQ(disc::DiscType(), 0);
  EXPECT_EQ(disc::FreeStitches(), 0);
  // No drive is set in this test. The results differ by call: an unusable format kind gives 2 or
  // 1, and a transfer or delete of unknown kind 4 gives 3.
  EXPECT_EQ(disc::FormatDisc(engine::Module(), 17), 2);
  EXPECT_EQ(disc::FormatDisc(engine::Module(), 20), 1);
  EXPECT_EQ(disc::FormatDisc(engine::Module(), -1), 1);
  EXPECT_EQ(disc::ReadFromDisc(engine::Module(), 0, "", Path("x.qep"), 4), 3);
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "A:\\X.DST", 4), 3);
  EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", 4), 3);
  EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, Path("no-such-file.dst"), 3), 0);
  for (int16_t kind : {0, 1, 2})
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind), 1) << "no listing of that kind to delete from";
  engine::Module().busy = true;
  EXPECT_THROW(disc::ReadDisc(engine::Module()), rt::RuntimeError) << "not while another disc or design call runs";
  engine::Module().busy = false;
}

TEST(DiscNamesTest, DiscNamesNeverLeaveTheChosenFolder) {
  EXPECT_EQ(disc::ShownName(std::string("A\0B\x1F", 4)), "A?B?");
  struct Case {
    std::string name, expected;
  };
  // Separators and zero bytes become underscores, so a name cannot reach another folder: "../X"
  // turns into the plain file name ".._X". A bare ".." has no separator and needs its dots
  // replaced, and an empty name becomes DISC.
  for (const Case& c : {Case{"DESIGN.DST", "/f/DESIGN.DST"}, Case{"../X", "/f/.._X"}, Case{"..", "/f/__"},
                        Case{"", "/f/DISC"}, Case{"/etc/passwd", "/f/_etc_passwd"},
                        Case{std::string("A\0B", 3), "/f/A_B"}, Case{"C:\\X", "/f/C:_X"}})
    EXPECT_EQ(disc::LocalFileNameFor("/f", c.name), c.expected) << c.name;
}

}  // namespace
