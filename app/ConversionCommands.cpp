/*
 * Prepares the Save As dialogs of the conversion commands and words their outcomes for the user. A
 * request carries its filter and a completeName callback, which turns the accepted path into the
 * final target. The numeric result of the engine's work then goes to one of two report functions,
 * which choose a status line and, for some codes, a message box. Nothing here changes after
 * start-up, so the functions depend only on their arguments and the constant tables.
 */
#include "ConversionCommands.h"

#include <array>
#include <vector>

#include "FileList.h"

#include "RuntimeError.h"
#include "Strings.h"

namespace hoopview {
namespace {

// These strings are built at start-up in the order they are defined, so a string must stay below
// those it is joined from, here and in the message texts further down.
const std::string kCompanyTitle = "Vorla Consultancy";
const std::string kErrorTitle = kCompanyTitle + " - Error";
const std::string kWarningTitle = kCompanyTitle + " - Warning";
constexpr char kLineBreak[] = "\r\n";
const std::string kTwoLineBreaks = "\r\n\r\n";

struct FilterEntry {
  const char* description;
  const char* pattern;
};

constexpr std::array<FilterEntry, 25> kDesignFilter = {{
    {"Vorla Expanded (*.QEP)", "*.QEP"},
    {"Virtual Stitch (*.VST)", "*.VST"},
    {"Tajima (DST)", "*.DST"},
    {"Tajima (DSB)", "*.DSB"},
    {"Tajima (DSZ)", "*.DSZ"},
    {"Wilcom Tajima (T01)", "*.T01"},
    {"Wilcom Barudan (T03)", "*.T03"},
    {"Wilcom Zangs (T04)", "*.T04"},
    {"Wilcom ZSK (T05)", "*.T05"},
    {"Happy (TAP)", "*.TAP"},
    {"Pfaff (KSM)", "*.KSM"},
    {"Melco Premier (EXP)", "*.EXP"},
    {"Toyota (10O)", "*.10O"},
    {"Compucon (XXX)", "*.XXX"},
    {"Elna (EMD)", "*.EMD"},
    {"Janome (JEF)", "*.JEF"},
    {"Janome (SEW)", "*.SEW"},
    {"Barudan DOS/2HD (U?\?)", "*.U?\?"},
    {"Bernina/Brother/Babylock/Simplicity (PES)", "*.PES"},
    {"Pfaff (PCS)", "*.PCS"},
    {"Pfaff Mac (PCM)", "*.PCM"},
    {"Viking Husqvarna (HUS)", "*.HUS"},
    {"Pfaff (VIP)", "*.VIP"},
    {"Viking (SHV)", "*.SHV"},
    {"Viking (VP3)", "*.VP3"},
}};

// Both filters end with a bar because FilterPatterns takes only fields that a bar closes; without
// it the last pattern would be lost.
const std::string kCondensedFilter = "Vorla Condensed (*.QCD)|*.QCD|";
const std::string kDiscReadFilter = "Virtual Stitch (*.VST)|*.VST|Vorla Expanded (*.QEP)|*.QEP|";

std::string DesignFilter() {
  std::string filter;
  for (const FilterEntry& e : kDesignFilter) filter += std::string(e.description) + "|" + e.pattern + "|";
  return filter;
}

// Fields alternate between description and pattern, so every second one is kept. "Tajima
// (DST)|*.DST|Happy (TAP)|*.TAP|" gives "*.DST" and "*.TAP", and a pattern's place in the result
// is its type's index counted from 0.
std::vector<std::string> FilterPatterns(const std::string& filter) {
  std::vector<std::string> patterns;
  size_t at = 0;
  for (bool isPattern = false;; isPattern = !isPattern) {
    size_t bar = filter.find('|', at);
    if (bar == std::string::npos) break;
    if (isPattern) patterns.push_back(filter.substr(at, bar - at));
    at = bar + 1;
  }
  return patterns;
}

// The extension a type gives a name: "*.PES" gives PES. No file is named with
// wildcards, so "*.U??" gives U01, the first design number of a Barudan disc.
std::string ExtensionOfPattern(const std::string& pattern) {
  // With no dot in the pattern, rfind gives npos, which wraps to 0 when 1 is added, so the whole
  // pattern is returned.
  std::string extension = pattern.substr(pattern.rfind('.') + 1);
  if (extension == "U??") return "U01";
  return extension;
}

// The Save As target a typed or picked path stands for. A name whose
// extension is one of the offered types is kept as it is, also when another
// type is chosen: the user named the format, and the list only offers a
// default. Any other name (none, or a dot that is part of the name, such as
// "rose.v2") takes the chosen type's extension, or the default extension
// when no type was chosen.
std::string SaveAsTarget(const std::string& path, int filterIndex, const std::string& filter,
                         const std::string& defaultExtension) {
  std::vector<std::string> patterns = FilterPatterns(filter);
  // Matching uses the name without its folders, so a dot in a folder name cannot pass for an
  // extension. A path without a slash is used whole, by the same wrap from npos to 0.
  std::string name = path.substr(path.rfind('/') + 1);
  for (const std::string& pattern : patterns)
    if (forms::PatternMatches(name, pattern)) return path;
  // An index below 0 or past the last pattern falls back to the default extension. With the design
  // filter, "rose.v2" and index 18 become "rose.v2.PES".
  std::string extension = filterIndex >= 0 && static_cast<size_t>(filterIndex) < patterns.size()
                              ? ExtensionOfPattern(patterns[static_cast<size_t>(filterIndex)])
                              : defaultExtension;
  // One closing dot is dropped before the extension is added, so "rose." becomes "rose.PES" and
  // not "rose..PES".
  std::string stem = !path.empty() && path.back() == '.' ? path.substr(0, path.size() - 1) : path;
  return stem + "." + extension;
}

// Completes the accepted name by the request's own filter and default.
void CompleteByChosenType(forms::SaveAsRequest& r) {
  // The callback keeps its own copies of the filter and default extension, since the request is
  // returned by value and a reference to it would dangle. Both must therefore be set before this
  // runs; later changes to them do not reach the callback.
  r.completeName = [filter = r.filter, defaultExtension = r.defaultExtension](const std::string& path, int index) {
    return SaveAsTarget(path, index, filter, defaultExtension);
  };
}

bool IsCondensedSource(const std::string& name) {
  // Judged by the last three characters in upper case, so "rose.qcd" and "ROSE.QCD" are treated
  // alike. The answer decides whether DesignSaveAsRequest offers the condensed type alone or the
  // whole design list.
  std::string ext = rt::UCase(rt::Right(name, 3));
  return ext == "CND" || ext == "QCD";
}

const std::string kPcsTooBigText = "Due to the Limitations of the format," + std::string(kLineBreak) +
                                   "Designs must be exported no larger than 120 x 115 mm." + kTwoLineBreaks +
                                   "Please resize or rotate the design file to export in this format.";
const std::string kResizeText = "Please resize design file to export in this format.";
const std::string kJefTooBigText =
    "Warning: Design seems to be too big to fit in the largest Hoop. (JEF: 230x300mm)." + kTwoLineBreaks +
    "Please be aware that the design file has still been created.  Please double check this design before sewing !";
const std::string kJefTooBigStatus = "Warning: Design too big to fit largest Hoop.  File still created";

// Result codes from 3 up are the numbers of run-time errors: the user is told
// the system's own text for them. Lower codes are the engine's own.
constexpr int32_t kFirstRuntimeErrorNumber = 3;
std::string SystemTextOf(int32_t result) {
  return result >= kFirstRuntimeErrorNumber ? ": " + rt::ErrorText(result) : std::string();
}

// A report without a box has an empty box text, no icon and no title. The final false is the same
// flag that ConversionReport sets to true for a design it reports as created.
ResultReport StatusOnly(std::string status) { return {std::move(status), "", 0, "", false}; }

ResultReport ErrorBox(std::string status, std::string box) {
  return {std::move(status), std::move(box), forms::vbCritical, kErrorTitle, false};
}

}  // namespace

forms::SaveAsRequest DesignSaveAsRequest(const std::string& name, const std::string& currentFolder) {
  forms::SaveAsRequest r;
  r.title = "Save " + name + " As";
  // Cuts a dot and three letters, so "rose.dst" suggests "rose". A name of four characters or
  // fewer would leave nothing, and the suggestion stays empty.
  r.fileName = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  r.initialFolder = currentFolder;
  bool condensed = IsCondensedSource(name);
  r.defaultExtension = condensed ? "QCD" : "QEP";
  r.filter = condensed ? kCondensedFilter : DesignFilter();
  CompleteByChosenType(r);
  return r;
}

// Splits a listing whose entries are separated by NUL characters. The name is the first 12
// characters of an entry with the padding removed, so "ROSE.DST" followed by four spaces and
// further text gives "ROSE.DST". An empty entry between two NULs still yields an empty name, which
// keeps later names at their positions. A NUL at the very end adds nothing.
std::vector<std::string> MachineDiscNames(const std::string& files) {
  constexpr size_t kNameWidth = 12;
  std::vector<std::string> names;
  for (size_t at = 0; at < files.size();) {
    size_t end = files.find('\0', at);
    // The last entry may lack its closing NUL; it then runs to the end of the text.
    if (end == std::string::npos) end = files.size();
    // The smaller of the two lengths keeps an entry shorter than 12 characters from running on
    // into the next one.
    names.push_back(rt::RTrim(files.substr(at, std::min(kNameWidth, end - at))));
    at = end + 1;
  }
  return names;
}

// Unlike DesignSaveAsRequest, this suggests no file name. VST is both the default extension and
// the first type in the filter.
forms::SaveAsRequest DiscReadSaveAsRequest(const std::string& name, const std::string& storedSaveAsFolder) {
  forms::SaveAsRequest r;
  r.title = "Save " + name + " As";
  r.initialFolder = storedSaveAsFolder;
  r.defaultExtension = "VST";
  r.filter = kDiscReadFilter;
  CompleteByChosenType(r);
  return r;
}

std::string SaveAsFolderOf(const std::string& target) {
  size_t slash = target.rfind('/');
  // The closing slash is kept, so "/designs/rose.QEP" gives "/designs/". A target without a slash
  // gives an empty string.
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

FailedStep FailedStepOf(const engine::ConversionError& lastError) {
  // Any step other than Writing counts as reading, so the report then names the source design and
  // not the destination.
  return lastError.step == engine::ConversionStep::Writing ? FailedStep::Writing : FailedStep::Reading;
}

// `step` matters only for codes without a case of their own, where it decides which file the
// message names. The last field of the report is true for two results, success and the JEF size
// warning, because in both the design has been created.
ResultReport ConversionReport(int32_t result, const std::string& name, const std::string& target, FailedStep step) {
  switch (result) {
    case engine::kConverted: return {"Design " + name + " Converted. Ready.", "", 0, "", true};
    case rt::kFileNotFound: return StatusOnly("Error: File not found");
    case rt::kFileAlreadyOpen: return StatusOnly("Error: File already open");
    case rt::kDiskFull: return ErrorBox("Error: Disk full", "Disk Full" + kTwoLineBreaks + "Please try another disc.");
    case rt::kDiskNotReady:
      return ErrorBox("Error: Disk not ready or faulty", "Disc not ready or faulty" + kTwoLineBreaks + "Please replace disk.");
    case rt::kPathNotFound:
    case engine::kEarlierPathNotFound: {
      std::string text = "Error: Connot create file, path not found, " + target;
      return ErrorBox(text, text);
    }
    case engine::kPcsRangeRefusal:
    case engine::kEarlierRangeRefusal:
      return ErrorBox("Error: Design too big to fit in Hoop",
                      "Design too big to fit in Hoop" + kTwoLineBreaks + kPcsTooBigText);
    // Built by hand and not through ErrorBox because this is a warning: it needs the exclamation
    // icon, the warning title and a true last field.
    case engine::kJefTooBig: return {kJefTooBigStatus, kJefTooBigText, forms::vbExclamation, kWarningTitle, true};
    case engine::kHoopRefused:
      return ErrorBox("Error: Design too big to fit in Hoop", "Design too big to fit in Hoop" + kTwoLineBreaks + kResizeText);
    default:
      if (step == FailedStep::Writing)
        return StatusOnly("Error:" + std::to_string(result) + ", could not write the destination " + target +
                          SystemTextOf(result));
      return StatusOnly("Error:" + std::to_string(result) + ", reading Design:" + name + SystemTextOf(result));
  }
}

// Words the result of changing a design in place of converting it, so several codes read
// differently from ConversionReport: a disk that is not ready gets only a status line here, and
// the JEF size result gets an error box. The last field is false in every case, success included.
ResultReport TransformReport(int32_t result, const std::string& name, FailedStep step) {
  const std::string cancelled = "Design too big to fit in Hoop. Export Cancelled";
  switch (result) {
    case engine::kConverted: return StatusOnly("Ready - Write OK");
    case 1: return StatusOnly("Error: Write to disc failed, please try again");
    case 2: return StatusOnly("Error: File type unknown.  Please choose valid design.");
    // Codes 3 to 5 have fixed texts here, so they never reach SystemTextOf, which would treat them
    // as run-time error numbers.
    case 3: return StatusOnly("Error: Format not available yet.  Please try later");
    case 4: return StatusOnly("Error: Disc full, no more design numbers");
    case 5: return StatusOnly("Error: illegal function, please try another disc");
    case rt::kFileNotFound: return StatusOnly("Error: File not found");
    case rt::kFileAlreadyOpen: return StatusOnly("Error: File already open");
    case rt::kDiskFull:
      return ErrorBox("Error: Disk full. Export Cancelled",
                      "Disk Full. Export Cancelled" + kTwoLineBreaks + "Please try another disc.");
    case rt::kDiskNotReady: return StatusOnly("Error: Disc not ready or faulty");
    // The engine's own number for a path or file it could not reach; the user
    // is told what it means rather than shown an empty line.
    case rt::kPathFileAccessError: return StatusOnly("Error: " + rt::ErrorText(rt::kPathFileAccessError));
    case rt::kPathNotFound: return StatusOnly("Error: Path not found");
    case engine::kHoopRefused: return ErrorBox("Error: " + cancelled, cancelled + kTwoLineBreaks + kResizeText);
    case engine::kJefTooBig: return ErrorBox(kJefTooBigStatus, kJefTooBigText);
    case engine::kPcsRangeRefusal:
    case engine::kEarlierRangeRefusal: return ErrorBox("Error: " + cancelled, cancelled + kTwoLineBreaks + kPcsTooBigText);
    default:
      if (step == FailedStep::Writing)
        return StatusOnly("Error:" + std::to_string(result) + ", could not write the design " + name +
                          SystemTextOf(result));
      // With a failed read the message gives the number and the system's text but leaves out the
      // design's name, unlike the writing message above it.
      return StatusOnly("Error: Unknown Error:" + std::to_string(result) + SystemTextOf(result));
  }
}

const TransformCommand& TransformOf(Transform transform) {
  using T = engine::_clsTrackset;
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::array<TransformCommand, 5> commands = {{
      {Transform::RotateCW90, "mnuRotate90CW", "Rotating design, please wait...", &T::RotateDesignCW90},
      {Transform::RotateCCW90, "mnuRotate90CCW", "Rotating design, please wait...", &T::RotateDesignCCW90},
      {Transform::MirrorHorizontally, "mnuHorizontally", "Mirroring design, please wait...", &T::FlipDesignHorizontally},
      {Transform::MirrorVertically, "mnuVertically", "Mirroring design, please wait...", &T::FlipDesignVertically},
      {Transform::Centre, "mnuCentreDesign", "Centering design, please wait...", &T::CentreDesign},
  }};
  // The row is picked by the enum's numeric value; the Transform stored in it is not compared.
  // Rows must stand in the order of the enum's values, starting at 0, or a menu command would run
  // another one's method. A new transform needs its row and a larger array size.
  return commands[static_cast<size_t>(transform)];
}

}  // namespace hoopview
