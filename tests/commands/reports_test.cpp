// What the commands ask and report, without windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ConversionCommands.h"

namespace hoopview {
namespace {

TEST(SaveAsSetUp, DesignOffersTheTwentyFiveFormatsWithQepByDefault) {
  forms::SaveAsRequest r = DesignSaveAsRequest("rose.dst", "/designs");
  EXPECT_EQ(r.title, "Save rose.dst As");
  EXPECT_EQ(r.fileName, "rose");
  EXPECT_EQ(r.defaultExtension, "QEP");
  EXPECT_EQ(r.initialFolder, "/designs");  // the design's own folder
  // Each entry gives two bars, one after the caption and one after the pattern, so 25 formats make
  // 50 and the filter ends with a bar.
  EXPECT_EQ(std::count(r.filter.begin(), r.filter.end(), '|'), 50);
  EXPECT_EQ(r.filter.rfind("Vorla Expanded (*.QEP)|*.QEP|Virtual Stitch (*.VST)|*.VST|Tajima (DST)|*.DST|", 0), 0u);
  EXPECT_NE(r.filter.find("|Barudan DOS/2HD (U?\?)|*.U?\?|"), std::string::npos);
  EXPECT_TRUE(r.filter.ends_with("Viking (SHV)|*.SHV|Viking (VP3)|*.VP3|"));
}

// The accepted name and the chosen type (filter entry) give the target.
TEST(SaveAsSetUp, TheChosenTypeCompletesANameWithoutADesignExtension) {
  forms::SaveAsRequest r = DesignSaveAsRequest("rose.dst", "/designs");
  // Zero-based places in the filter; -1 stands for no choice.
  constexpr int kQep = 0, kDst = 2, kUxx = 17, kPes = 18, kNone = -1;
  struct Case {
    const char* typed;
    int type;
    const char* target;
  };
  for (const Case& k : std::vector<Case>{
           {"/designs/rose", kPes, "/designs/rose.PES"},
           {"/designs/rose", kNone, "/designs/rose.QEP"},      // no type chosen: the default
           {"/designs/rose.pes", kPes, "/designs/rose.pes"},
           {"/designs/rose.dst", kPes, "/designs/rose.dst"},   // a typed design extension wins
           {"/designs/rose.PES", kQep, "/designs/rose.PES"},
           {"/designs/rose.v2", kDst, "/designs/rose.v2.DST"}, // a dot inside the name
           {"/designs/rose.", kDst, "/designs/rose.DST"},
           {"/my.folder/rose", kDst, "/my.folder/rose.DST"},
           {"/designs/rose", kUxx, "/designs/rose.U01"},
           {"/designs/rose.u03", kPes, "/designs/rose.u03"},
       }) {
    EXPECT_EQ(r.completeName(k.typed, k.type), k.target) << k.typed << " " << k.type;
  }
  // The type number counts within the request's own filter: 0 is QCD here because it is the only
  // entry, and 1 is QEP for a disc read, whose filter starts with VST.
  forms::SaveAsRequest condensed = DesignSaveAsRequest("rose.cnd", "/designs");
  EXPECT_EQ(condensed.completeName("/designs/rose", 0), "/designs/rose.QCD");
  forms::SaveAsRequest disc = DiscReadSaveAsRequest("0001.$$$", "");
  EXPECT_EQ(disc.completeName("/designs/read", 1), "/designs/read.QEP");
}

TEST(SaveAsSetUp, CondensedSourcesOfferOnlyQcd) {
  for (const char* name : {"rose.CND", "rose.cnd", "rose.qcd"}) {
    forms::SaveAsRequest r = DesignSaveAsRequest(name, "/designs");
    EXPECT_EQ(r.filter, "Vorla Condensed (*.QCD)|*.QCD|") << name;
    EXPECT_EQ(r.defaultExtension, "QCD") << name;
  }
}

TEST(SaveAsSetUp, DiscReadAndTheStoredFolder) {
  forms::SaveAsRequest r = DiscReadSaveAsRequest("0001.$$$", "/last/");
  // The disc's name 0001.$$$ is not proposed, so the box stays empty, while the folder comes from
  // the caller unchanged.
  EXPECT_EQ(r.fileName, "");
  EXPECT_EQ(r.initialFolder, "/last/");
  EXPECT_EQ(r.defaultExtension, "VST");
  EXPECT_EQ(r.filter, "Virtual Stitch (*.VST)|*.VST|Vorla Expanded (*.QEP)|*.QEP|");
  // The closing slash stays, which keeps the root folder as "/" instead of an empty text.
  EXPECT_EQ(SaveAsFolderOf("/home/me/rose.QEP"), "/home/me/");
  EXPECT_EQ(SaveAsFolderOf("/rose.QEP"), "/");
}

// One row type serves both tables. The status is compared whole, boxStart only as the beginning of
// the box text, and copy is compared for conversions only.
struct ReportRow {
  int32_t result;
  const char* status;
  const char* boxStart;  // "" = no box
  int style;
  const char* title;
  bool copy;
};

// The status line, and the message box: its text begins with boxStart.
void ExpectStatusAndBox(const ResultReport& r, const ReportRow& row) {
  EXPECT_EQ(r.status, row.status);
  EXPECT_EQ(r.boxText.rfind(row.boxStart, 0), 0u);
  // An empty boxStart matches the beginning of every text, so the line above would let an
  // unexpected box pass; this one demands that the box is empty exactly when the row says so.
  EXPECT_EQ(r.boxText.empty(), std::string(row.boxStart).empty());
  EXPECT_EQ(r.boxStyle, row.style);
  EXPECT_EQ(r.boxTitle, row.title);
}

TEST(ConversionReport, EveryResultOfTheTable) {
  // The rows keep only the pointer from pcs.c_str(), so the string has to outlive the table.
  const std::string pcs = "Design too big to fit in Hoop\r\n\r\nDue to the Limitations of the format,\r\n";
  // copy is true just for 0 and -101, the results after which the design exists. 76 and -17008
  // share their status, as do -17005 and -17007. Numbers without a text of their own take the form
  // "Error:n, reading Design:name", with a reason added where one is known: -1 and 2 get none, 321
  // does. Styles 16 and 48 are the critical and the exclamation box.
  const ReportRow rows[] = {
      {0, "Design rose.dst Converted. Ready.", "", 0, "", true},
      {53, "Error: File not found", "", 0, "", false},
      {55, "Error: File already open", "", 0, "", false},
      {61, "Error: Disk full", "Disk Full\r\n\r\nPlease try another disc.", 16, "Vorla Consultancy - Error", false},
      {71, "Error: Disk not ready or faulty", "Disc not ready or faulty\r\n\r\nPlease replace disk.", 16,
       "Vorla Consultancy - Error", false},
      {76, "Error: Connot create file, path not found, /t/rose.QEP", "Error: Connot create file, path not found, /t/rose.QEP",
       16, "Vorla Consultancy - Error", false},
      {-17008, "Error: Connot create file, path not found, /t/rose.QEP", "Error: Connot create", 16,
       "Vorla Consultancy - Error", false},
      {-17005, "Error: Design too big to fit in Hoop", pcs.c_str(), 16, "Vorla Consultancy - Error", false},
      {-17007, "Error: Design too big to fit in Hoop", pcs.c_str(), 16, "Vorla Consultancy - Error", false},
      {-101, "Warning: Design too big to fit largest Hoop.  File still created",
       "Warning: Design seems to be too big to fit in the largest Hoop. (JEF: 230x300mm).\r\n\r\nPlease be aware", 48,
       "Vorla Consultancy - Warning", true},
      {-100, "Error: Design too big to fit in Hoop",
       "Design too big to fit in Hoop\r\n\r\nPlease resize design file to export in this format.", 16,
       "Vorla Consultancy - Error", false},
      {-1, "Error:-1, reading Design:rose.dst", "", 0, "", false},
      {2, "Error:2, reading Design:rose.dst", "", 0, "", false},
      {321, "Error:321, reading Design:rose.dst: Invalid file format", "", 0, "", false},
      {9999, "Error:9999, reading Design:rose.dst: Application-defined or object-defined error", "", 0, "", false},
  };
  for (const ReportRow& row : rows) {
    ResultReport r = ConversionReport(row.result, "rose.dst", "/t/rose.QEP");
    SCOPED_TRACE(row.result);
    ExpectStatusAndBox(r, row);
    EXPECT_EQ(r.copyDesignInfo, row.copy);
  }
}

TEST(TransformReport, EveryResultOfTheTable) {
  // The same number can read differently here than after a conversion: 2 is an unknown file type
  // instead of a failed reading, 71 opens no box, and -101 comes with style 16 and the error title
  // instead of 48 and the warning. An edit to one table therefore does not carry over to the
  // other.
  const ReportRow rows[] = {
      {0, "Ready - Write OK", "", 0, "", false},
      {1, "Error: Write to disc failed, please try again", "", 0, "", false},
      {2, "Error: File type unknown.  Please choose valid design.", "", 0, "", false},
      {3, "Error: Format not available yet.  Please try later", "", 0, "", false},
      {4, "Error: Disc full, no more design numbers", "", 0, "", false},
      {5, "Error: illegal function, please try another disc", "", 0, "", false},
      {53, "Error: File not found", "", 0, "", false},
      {55, "Error: File already open", "", 0, "", false},
      {61, "Error: Disk full. Export Cancelled", "Disk Full. Export Cancelled\r\n\r\nPlease try another disc.", 16,
       "Vorla Consultancy - Error", false},
      {71, "Error: Disc not ready or faulty", "", 0, "", false},
      {75, "Error: Path/File access error", "", 0, "", false},
      {76, "Error: Path not found", "", 0, "", false},
      {-100, "Error: Design too big to fit in Hoop. Export Cancelled",
       "Design too big to fit in Hoop. Export Cancelled\r\n\r\nPlease resize design file", 16,
       "Vorla Consultancy - Error", false},
      {-101, "Warning: Design too big to fit largest Hoop.  File still created", "Warning: Design seems to be too big",
       16, "Vorla Consultancy - Error", false},
      {-17005, "Error: Design too big to fit in Hoop. Export Cancelled",
       "Design too big to fit in Hoop. Export Cancelled\r\n\r\nDue to the Limitations", 16, "Vorla Consultancy - Error",
       false},
      {-17007, "Error: Design too big to fit in Hoop. Export Cancelled", "Design too big", 16,
       "Vorla Consultancy - Error", false},
      {-1, "Error: Unknown Error:-1", "", 0, "", false},
      {70, "Error: Unknown Error:70: Permission denied", "", 0, "", false},
  };
  for (const ReportRow& row : rows) {
    ResultReport r = TransformReport(row.result);
    SCOPED_TRACE(row.result);
    ExpectStatusAndBox(r, row);
  }
}

// The engine's last-error record names the step that failed: only a failure
// of the second step is a failure to write the destination.
TEST(FailedStep, TheSecondStepsErrorMeansWriting) {
  using engine::ConversionStep;
  // The number is 70 in the first three records, so only the step decides. Member and an empty
  // record both count as reading.
  EXPECT_EQ(FailedStepOf({ConversionStep::Writing, 70, "x"}), FailedStep::Writing);
  EXPECT_EQ(FailedStepOf({ConversionStep::Reading, 70, "x"}), FailedStep::Reading);
  EXPECT_EQ(FailedStepOf({ConversionStep::Member, 70, "x"}), FailedStep::Reading);
  EXPECT_EQ(FailedStepOf({}), FailedStep::Reading);
  // 70 has no wording of its own, so the failed step picks it: without a step, the transform table
  // above expects "Unknown Error:70". 61 has its own row and keeps that text.
  EXPECT_EQ(ConversionReport(70, "rose.dst", "/t/rose.QEP", FailedStep::Writing).status,
            "Error:70, could not write the destination /t/rose.QEP: Permission denied");
  EXPECT_EQ(TransformReport(70, "rose.dst", FailedStep::Writing).status,
            "Error:70, could not write the design rose.dst: Permission denied");
  // The table's own rows stay as they are whichever step failed.
  EXPECT_EQ(ConversionReport(61, "rose.dst", "/t/rose.QEP", FailedStep::Writing).status, "Error: Disk full");
}

}  // namespace
}  // namespace hoopview
