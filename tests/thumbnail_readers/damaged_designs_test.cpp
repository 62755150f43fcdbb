// The engine and the thumbnail control judge a damaged file alike: a table of
// damaged forms of the real samples (built here, not stored) is refused by
// both, with the user's destination as it was; and no sample, nor anything
// the engine's 28 writers make of one, is refused by either.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "ByteHelpers.h"
#include "DesignMembers.h"
#include "EngineTestSupport.h"
#include "LookupTables.h"
#include "Strings.h"
#include "ThumbDesign.h"
#include "ThumbFormat.h"

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

const std::string kOldDesign = "the design that was there before";

// The extension of every format the engine writes, in DesignFormatCode order;
// "   " is a name without extension.
const std::vector<std::string> kEveryFormat = {"dst", "dsb", "dsz", "ksm", "qep", "t01", "cnd", "exp", "qcd", "t03",
                                               "10o", "   ", "vst", "xxx", "emd", "jef", "sew", "u01", "pes", "pcm",
                                               "pcs", "hus", "vip", "shv", "tap", "t04", "t05", "vp3"};

std::string Ext(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

class DamagedDesigns : public EngineTest {
 protected:
  // The PCS and PCM tables, among others, are filled with an engine object.
  void SetUp() override {
    EngineTest::SetUp();
    engine::FillLookupTables();
  }
  void TearDown() override {
    engine::ClearLookupTables();
    EngineTest::TearDown();
  }
  static bool ControlReads(const std::string& name) { return thumb::GetThumbFormat(name) != thumb::kNoThumbFormat; }
  std::string Sample(const std::string& name) { return ReadBytes(std::string(HOOP_SAMPLES_DIR) + "/" + name); }
  // The engine's result for `bytes` as a design named `name`, converted onto
  // a DST that already holds a design, which must stay as it was on failure.
  int16_t Convert(const std::string& name, const std::string& bytes, const std::string& destination = "old.dst") {
    WriteBytes(Path(name), bytes);
    WriteBytes(Path(destination), kOldDesign);
    int16_t result = engine::ConvertDesign(engine::Module(), Path(name), Path(destination));
    if (result != 0) {
      EXPECT_EQ(ReadBytes(Path(destination)), kOldDesign) << name;
    }
    return result;
  }
  // The thumbnail control's result, for a format it has a reader for.
  int32_t Show(const std::string& name, const std::string& bytes) {
    WriteBytes(Path(name), bytes);
    thumb::CThumbDesign design;
    int32_t result = design.LoadThumbDesign(Path(name));
    if (result == 0) {
      EXPECT_GT(design.Stitches(), 0) << name << ": drawn, but nothing to see";
    }
    return result;
  }
  std::vector<std::string> SampleNames() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(HOOP_SAMPLES_DIR)) {
      std::string name = e.path().filename().string();
      std::string ext = rt::LCase(Ext(name));
      if (!ext.empty() && ext != "csv" && ext != "png" && ext != "md") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DamagedDesigns, NoSampleNorAnyWritersOutputIsRefused) {
  std::map<std::string, std::string> onePerFormat;
  for (const std::string& name : SampleNames()) {
    const std::string bytes = Sample(name);
    EXPECT_EQ(Convert(name, bytes), 0) << name << ": " << engine::Module().errorMessage;
    if (ControlReads(name)) {
      EXPECT_EQ(Show(name, bytes), 0) << name;
    }
    onePerFormat.emplace(rt::LCase(Ext(name)), name);
  }
  ASSERT_GE(onePerFormat.size(), 19u);
  for (const auto& [ext, name] : onePerFormat) {
    WriteBytes(Path("source." + ext), Sample(name));
    for (const std::string& format : kEveryFormat) {
      const std::string written = "written." + format;
      // A design too big for a format's hoops or range is not written.
      int16_t result = engine::ConvertDesign(engine::Module(), Path("source." + ext), Path(written));
      if (result == -100 || result == -17005) continue;
      ASSERT_TRUE(result == 0 || result == -101) << name << " -> " << format << ": " << result;
      const std::string bytes = ReadBytes(Path(written));
      EXPECT_EQ(Convert("again." + format, bytes), 0) << name << " -> " << format << ": "
                                                      << engine::Module().errorMessage;
      if (ControlReads(written)) {
        EXPECT_EQ(Show("again." + format, bytes), 0) << name << " -> " << format;
      }
    }
  }
}

std::string Le32(uint32_t value) { return engine::Int32ToBytes(static_cast<double>(value)).substr(0, 4); }

std::string With(std::string bytes, size_t at, const std::string& part) { return bytes.replace(at, part.size(), part); }

uint32_t U32At(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(engine::BytesToInt32(bytes.substr(at, 4)));
}

TEST_F(DamagedDesigns, DamagedFormsAreRefusedByTheEngineAndTheControlAlike) {
  struct Case {
    std::string what;
    std::string name;  // the extension picks the format
    std::string bytes;
    std::string destination = "old.dst";
  };
  std::vector<Case> cases;
  const std::string pes = Sample("random1-me.pes");
  const uint32_t pec = U32At(pes, 8);
  cases.push_back({"PES whose PEC offset is 0", "a.pes", With(pes, 8, Le32(0))});
  cases.push_back({"PES whose PEC offset leads to no PEC block", "a.pes", With(pes, 8, Le32(pec + 100))});
  cases.push_back({"PES whose PEC stitches run past the end", "a.pes", With(pes, pec + 514, std::string("\xff\xff\x7f", 3))});
  for (const char* name : {"random1-me.hus", "random1-me.vip"}) {
    const std::string packed = Sample(name);
    const std::string ext = Ext(name);
    cases.push_back({ext + " whose header bytes are zero", "a." + ext, With(packed, 4, std::string(28, '\0'))});
    cases.push_back({ext + " whose third section lies past the end", "a." + ext,
                     With(packed, 28, Le32(static_cast<uint32_t>(packed.size() + 10)))});
    cases.push_back({ext + " whose sections are out of order", "a." + ext, With(packed, 24, Le32(U32At(packed, 20)))});
    cases.push_back({ext + " whose record count disagrees with its sections", "a." + ext, With(packed, 4, Le32(65535))});
    cases.push_back({ext + " whose record count no design holds", "a." + ext, With(packed, 4, Le32(16456960))});
  }
  // The 512-byte text header counts 303 stitches; not one record follows.
  const std::string dstHeader = Sample("random1-me.dst").substr(0, 512);
  for (const char* ext : {"dst", "dsb", "dsz", "ksm"})
    cases.push_back({std::string(ext) + " cut after a header that counts stitches", std::string("a.") + ext, dstHeader});
  QepBuilder().Colours(1).Stitch(10, 10).Stitch(20, 0).WriteTo(Path("pivot.qep"));
  const std::string qep = ReadBytes(Path("pivot.qep"));
  for (const char* ext : {"qep", "qcd"})
    cases.push_back({std::string(ext) + " cut after its header", std::string("a.") + ext, qep.substr(0, 512)});
  for (const char* name : {"random1-me.exp", "random1-me.10O", "random1-me.tap"})
    cases.push_back({std::string(name) + " cut inside its first record", std::string("a.") + Ext(name),
                     Sample(name).substr(0, 1)});
  for (const char* ext : {"t01", "t03", "t04", "t05", "cnd"}) {
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("pivot.qep"), Path(std::string("own.") + ext)), 0) << ext;
    cases.push_back({std::string(ext) + " cut inside its first record", std::string("a.") + ext,
                     ReadBytes(Path(std::string("own.") + ext)).substr(0, std::string(ext) == "cnd" ? 4 : 14)});
  }
  QepBuilder().Colours(1).Stitch(-20000, 0).Stitch(0, 5).Stitch(20001, 10).WriteTo(Path("vast.qep"));
  // Into QEP, which holds it; a DST could not (its sums overflow first).
  cases.push_back({"a design four metres wide", "a.qep", ReadBytes(Path("vast.qep")), "old.qep"});

  for (const Case& k : cases) {
    EXPECT_EQ(Convert(k.name, k.bytes, k.destination), rt::kInvalidFileFormat) << k.what;
    if (ControlReads(k.name)) {
      EXPECT_EQ(Show(k.name, k.bytes), thumb::kThumbUnreadable) << k.what;
    }
  }
}

}  // namespace
