/*
 * Exercises the frame around a conversion through StitchConvert: path and format checks, module
 * state, cleanup after errors, progress calls and the centring jump. The tests build a small QEP
 * source with QepBuilder, convert it inside the fixture's own folder, then check the returned
 * number, the module's texts and what was left on disk. Failures arrive as return values, so a
 * test can go on to look for a destination that should be gone. Test doubles take over where real
 * parts cannot be steered: ScopedSteps swaps in format steps, and fake dispatch objects stand in
 * for the progress object through the module state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "Dispatch.h"
#include "Strings.h"
#include "Variant.h"
#include "RuntimeError.h"
#include "StitchConvert.h"

namespace {

using namespace enginetest;
using engine::StitchConvert;
using engine::StitchConvertRequest;

class FrameTest : public EngineTest {};

TEST_F(FrameTest, AnEmptyPathReplacesTheTextAndOpensNothing) {
  // Seeded so that the exact match below proves the text is replaced, where an appended one would
  // still begin with "|before".
  engine::Module().errorMessage = "|before";
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, "", Path("out.qep")}), 1);
  EXPECT_EQ(engine::Module().errorMessage, "Invalid file");
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("in.qep"), ""}), 1);
  EXPECT_FALSE(rt::FileExists(Path("out.qep")));
}

TEST_F(FrameTest, AMissingSourceLeavesTheDestinationAlone) {
  // The old bytes must survive, so the failure has to come before the destination is emptied or
  // removed.
  WriteBytes(Path("out.qep"), "old design");
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("missing.qep"), Path("out.qep")}), rt::kFileNotFound);
  EXPECT_EQ(ReadBytes(Path("out.qep")), "old design");
}

TEST_F(FrameTest, ACodeThatNamesNoFormatWritesNothing) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kNoFormat, Path("in.qep"), Path("out.xyz")}), 2);
  EXPECT_FALSE(rt::FileExists(Path("out.xyz")));
}

// The hoop text is the converter's: every start empties it, whatever an
// earlier conversion left.
TEST_F(FrameTest, EveryStartEmptiesTheHoopText) {
  QepBuilder().Extents(100, 100, 100, 100).Stitch(1, 1).WriteTo(Path("small.qep"));
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kPes, Path("small.qep"), Path("out.pes")}), 0);
  // Extents of 100 each way make a design of 200 units, 20 mm across, which gets this hoop.
  EXPECT_EQ(engine::Module().hoopSize, "100mm x 100mm");

  // The text left by the PES run must vanish here even though this run succeeds and sets none of
  // its own.
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kDst, Path("small.qep"), Path("out.dst")}), 0);
  EXPECT_EQ(engine::Module().hoopSize, "");

  // 1100 each way is 220 mm across; no hoop is chosen, the result is -100 and no output remains.
  QepBuilder().Extents(1100, 1100, 1100, 1100).Stitch(1, 1).WriteTo(Path("big.qep"));
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kPes, Path("big.qep"), Path("out.pes")}), -100);
  EXPECT_EQ(engine::Module().hoopSize, "");
  EXPECT_FALSE(rt::FileExists(Path("out.pes")));
}

TEST_F(FrameTest, ThreeHundredColourBlocksConvertAndTheNextOneFails) {
  for (int blocks : {300, 301}) {
    QepBuilder design;
    design.Stitch(1, 1);
    // Starts at 1 because the first block needs no colour change before it: 300 blocks take 299
    // records of type 2.
    for (int i = 1; i < blocks; ++i) design.Record(2, 1, 1).Stitch(1, 1);
    design.WriteTo(Path("in.qep"));
    int16_t result = StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, Path("in.qep"), Path("out.qcd")});
    if (blocks == 300) {
      EXPECT_EQ(result, 0);
      // The builder wrote a colour count of 1 into the source header, so 300 here can only come
      // from counting the colour changes, not from copying that field.
      EXPECT_EQ(Int16At(ReadBytes(Path("out.qcd")), 103), 300);
    } else {
      EXPECT_EQ(result, rt::kSubscriptOutOfRange);
      EXPECT_FALSE(rt::FileExists(Path("out.qcd")));
    }
  }
}

// A bare name gets the extension in capitals, while a name that has one keeps it, even when it
// doesn't match the format, as with scratch.TMP for QCD. Both spellings of the source exist
// because file names may be case-sensitive: "in" needs in.QEP and the later calls need in.qep.
TEST_F(FrameTest, BareNamesGetTheirFormatsExtension) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.QEP"));
  auto saved = std::filesystem::current_path();
  // Bare names resolve against the current folder. The calls up to the restore use EXPECT, since a
  // failed ASSERT would return early and leave the process in a folder that TearDown deletes.
  std::filesystem::current_path(folder_);
  std::string resolved;
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, "in", "out"}, &resolved), 0);
  EXPECT_EQ(resolved, "in.QEP");
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, "in.qep", "kept.qep"}), 0);
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, "in.qep", "scratch.TMP"}), 0);
  std::filesystem::current_path(saved);
  EXPECT_TRUE(rt::FileExists(Path("out.QEP")));
  EXPECT_TRUE(rt::FileExists(Path("kept.qep")));
  EXPECT_TRUE(rt::FileExists(Path("scratch.TMP")));
}

// The position in the list is the format code, so the order matters. A code added without a name
// leaves a null entry, which fails the comparison.
TEST(FormatTable, EveryCodeHasTheStepsOfItsFormat) {
  const char* names[engine::kFormatCodeCount] = {"DST", "DSB", "DSZ", "KSM", "QEP", "T01", "CND", "EXP", "QCD", "T03",
                                                 "10O", "   ", "VST", "XXX", "EMD", "JEF", "SEW", "U??", "PES", "PCM",
                                                 "PCS", "HUS", "VIP", "SHV", "TAP", "T04", "T05", "VP3"};
  for (int16_t code = 0; code < engine::kFormatCodeCount; ++code)
    EXPECT_STREQ(engine::StepsOf(code).Name(), names[code]) << code;
  EXPECT_STREQ(engine::StepsOf(engine::kNoFormat).Name(), "");
}

// A destination that fails on its third record, as a disk might.
class FailingEncoder : public engine::FormatSteps {
 public:
  const char* Name() const override { return "FLX"; }
  // Writes before it raises, so the destination already has content when the error strikes and its
  // removal is really tested.
  void EncodeRecord(engine::Conversion& c) const override {
    c.dest.Write("r");
    if (c.recordCount == 5) rt::Raise(rt::kDiskFull);
  }
};

TEST_F(FrameTest, ARuntimeErrorMidwayReturnsItsNumberAndRemovesTheDestination) {
  // Declared before the swap so that it is destroyed after it: the table holds a pointer to these
  // steps until ScopedSteps puts the old ones back.
  FailingEncoder failing;
  ScopedSteps swap(engine::kExp, failing);
  QepBuilder().Stitch(1, 1).Stitch(2, 2).Stitch(3, 3).Stitch(4, 4).WriteTo(Path("in.qep"));
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kExp, Path("in.qep"), Path("out.exp")}), rt::kDiskFull);
  EXPECT_FALSE(rt::FileExists(Path("out.exp")));
}

struct ProgressCall {
  std::string name;
  int32_t value;
};

// A progress object with the two properties the converter sets.
class RecordingProgress : public com::IDispatch {
 public:
  com::HResult QueryInterface(const com::Guid&, void** out) override {
    *out = this;
    return com::kOk;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  com::HResult GetIdOfName(std::string_view name, com::DispId* id) override {
    if (rt::EqualsNoCase(std::string(name), "Max")) *id = 1;
    else if (rt::EqualsNoCase(std::string(name), "Value")) *id = 2;
    else return com::kUnknownName;
    return com::kOk;
  }
  com::HResult Invoke(com::DispId id, uint16_t, std::span<com::Variant> args, com::Variant*,
                      com::ExceptionInfo*) override {
    calls.push_back({id == 1 ? "Max" : "Value", args.back().ToInt32()});
    return com::kOk;
  }
  std::vector<ProgressCall> calls;
};

// An object without those properties.
class SilentObject : public RecordingProgress {
 public:
  com::HResult GetIdOfName(std::string_view, com::DispId*) override { return com::kUnknownName; }
};

// Three passes, as PES output reads its source.
class ThreePassDestination : public engine::FormatSteps {
 public:
  const char* Name() const override { return "PES"; }
  int Passes() const override { return 3; }
  // True after passes 1 and 2 asks for another; false after pass 3 ends the reading.
  bool FinishPass(engine::Conversion& c) const override { return c.pass < 3; }
};

// The source is 512 + 2502 * 5 = 13022 bytes, counting the first and end records. Max is that
// length times the number of passes, and Value is a byte position in the source, so one pass gives
// Max, 5502 and 10502.
TEST_F(FrameTest, ProgressReportsMaxOnceAndValueEveryThousandRounds) {
  QepBuilder design;
  for (int i = 0; i < 2500; ++i) design.Stitch(i % 50, 0);
  design.WriteTo(Path("in.qep"));
  const int32_t length = static_cast<int32_t>(ReadBytes(Path("in.qep")).size());
  RecordingProgress progress;
  std::vector<ProgressCall>& progressCalls = progress.calls;
  engine::Module().progressOn = true;
  engine::Module().progressObject = &progress;

  progressCalls.clear();
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, Path("in.qep"), Path("out.qcd")}), 0);
  ASSERT_EQ(progressCalls.size(), 3u);
  EXPECT_EQ(progressCalls[0].name, "Max");
  EXPECT_EQ(progressCalls[0].value, length);
  EXPECT_EQ(progressCalls[1].name, "Value");
  EXPECT_EQ(progressCalls[1].value, 512 + 998 * 5);
  EXPECT_EQ(progressCalls[2].value, 512 + 1998 * 5);

  ThreePassDestination pes;
  ScopedSteps swap(engine::kPes, pes);
  progressCalls.clear();
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kPes, Path("in.qep"), Path("out.pes")}), 0);
  // Three passes make 3 * 2502 = 7506 rounds, hence seven Values after Max. A tick restarted in
  // each pass would give two per pass and seven calls in all.
  ASSERT_EQ(progressCalls.size(), 8u);  // the tick runs on through the passes
  EXPECT_EQ(progressCalls[0].value, 3 * length);
  // Starts at 2 because call 0 is Max and call 1 is the first Value, which has no earlier one to
  // exceed.
  for (size_t i = 2; i < progressCalls.size(); ++i) EXPECT_GT(progressCalls[i].value, progressCalls[i - 1].value);
  EXPECT_LE(progressCalls.back().value, 3 * length);

  engine::Module().progressObject = nullptr;  // no object: no calls
  progressCalls.clear();
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, Path("in.qep"), Path("out.qcd")}), 0);
  EXPECT_TRUE(progressCalls.empty());
}

TEST_F(FrameTest, AFailedProgressCallEndsTheConversion) {
  QepBuilder design;
  for (int i = 0; i < 1200; ++i) design.Stitch(1, 1);
  design.WriteTo(Path("in.qep"));
  engine::Module().progressOn = true;
  SilentObject silent;
  engine::Module().progressObject = &silent;
  // The unknown name comes back as a runtime error number, and the output is removed as after any
  // other error midway.
  EXPECT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, Path("in.qep"), Path("out.qcd")}), rt::kObjectDoesNotSupport);
  EXPECT_FALSE(rt::FileExists(Path("out.qcd")));
}

// The last request field turns centring on. The shift is half the difference of the extents: X
// (300 - 100) / 2 = 100, and the stitch at 5 moves to 105 with it.
TEST_F(FrameTest, CentringJumpComesFirstWhenTheDesignIsOffCentre) {
  QepBuilder().Extents(100, 300, 50, 50).Stitch(5, 0).WriteTo(Path("off.qep"));
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("off.qep"), Path("out.qep"), 0, 0, true}), 0);
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{1, 100, 0}, {0, 105, 0}}));

  // X differs by 1, and half a unit comes out as 0. Y is (50 - 60) / 2 = -5, the opposite order to
  // X because Y grows downwards. One axis that is off is enough for a jump.
  QepBuilder().Extents(100, 101, 50, 60).Stitch(5, 0).WriteTo(Path("near.qep"));
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("near.qep"), Path("out.qep"), 0, 0, true}), 0);
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{1, 0, -5}, {0, 5, -5}}));

  // Both axes are off by 1, so both shifts are 0 and no jump record is written at all.
  QepBuilder().Extents(100, 101, 50, 51).Stitch(5, 0).WriteTo(Path("centred.qep"));
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("centred.qep"), Path("out.qep"), 0, 0, true}), 0);
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{0, 5, 0}}));
}

TEST_F(FrameTest, ALongCentringJumpIsSplit) {
  // The shift is (600 - 0) / 2 = 300, far beyond the maxStitchLen of 50 set in SetUp.
  QepBuilder().Extents(0, 600, 0, 0).Stitch(0, 0).WriteTo(Path("in.qep"));
  ASSERT_EQ(StitchConvert(engine::Module(), {engine::kQep, engine::kQep, Path("in.qep"), Path("out.qep"), 0, 0, true}), 0);
  std::vector<QepRecord> body = QepBody(Path("out.qep"));
  ASSERT_EQ(body.size(), 8u);  // six jumps of 42 and the last piece of 48, then the stitch
  // Positions are absolute, so the sixth jump ends at 6 * 42 = 252. The remaining 48 is still
  // within 50 and goes out as one piece.
  EXPECT_EQ(body[5], (QepRecord{1, 252, 0}));
  EXPECT_EQ(body[6], (QepRecord{1, 300, 0}));
  EXPECT_EQ(body[7], (QepRecord{0, 300, 0}));
}

}  // namespace
