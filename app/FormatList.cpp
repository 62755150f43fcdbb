/*
 * Holds the table of design formats and turns it into combo entries, then cuts those entries apart
 * again. FormatListEntries filters the table and joins caption, gap and wildcard; the three
 * ...OfEntry functions undo that by counting characters. The gap and the counts 10, 3 and 50
 * therefore have to be changed together.
 */
#include "FormatList.h"

#include "Strings.h"

namespace hoopview {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The backslash in U?\?) keeps the characters from being read as a trigraph; the string holds two
// plain question marks.
const std::vector<FormatListRow>& FormatList() {
  static const std::vector<FormatListRow> rows = {
      {"All Supported Formats", "", kCodeAllFormats, false},
      {"Barudan FMC", "*.$$$", kCodeBarudanFmc, true},
      {"Barudan FDR3", "*.$$$", kCodeBarudanFdr3, true},
      {"ZSK", "*.$$$", kCodeZsk, true},
      {"Happy (TAP)", "*.TAP", 5, false},
      {"Pfaff (KSM)", "*.KSM", 8, false},
      {"Vorla Quick Expanded (*.QEP)", "*.QEP", 17, false},
      {"Tajima (DSB)", "*.DSB", 26, false},
      {"Tajima (DSZ)", "*.DSZ", 27, false},
      {"Wilcom Tajima (T01)", "*.T01", 28, false},
      {"Wilcom Barudan (T03)", "*.T03", 29, false},
      {"Wilcom Zangs (T04)", "*.T04", 30, false},
      {"Wilcom ZSK (T05)", "*.T05", 31, false},
      {"Melco Premier (EXP)", "*.EXP", 6, false},
      {"Tajima (DST)", "*.DST", 4, false},
      {"Toyota (10O)", "*.10O", 9, false},
      {"Compucon (XXX)", "*.XXX", 10, false},
      {"Elna (EMD)", "*.EMD", 11, false},
      {"Janome (JEF)", "*.JEF", 12, false},
      {"Janome (SEW)", "*.SEW", 13, false},
      {"Barudan DOS/2HD (U?\?)", "*.U?\?", 16, false},
      {"Generations (VST)", "*.VST", 19, false},
      {"Bernina/Brother/Babylock/Simplicity (PES)", "*.PES", 20, false},
      {"Pfaff (PCS)", "*.PCS", 21, false},
      {"Pfaff Mac (PCM)", "*.PCM", 22, false},
      {"Pfaff (VIP)", "*.VIP", 32, false},
      {"Viking Husqvarna (HUS)", "*.HUS", 23, false},
      {"Viking (SHV)", "*.SHV", 24, false},
      {"Viking (VP3)", "*.VP3", 26, false},
  };
  return rows;
}

std::vector<FormatEntry> FormatListEntries(bool excludeAll, int osKind) {
  std::vector<FormatEntry> entries;
  for (const FormatListRow& row : FormatList()) {
    // This row has no wildcard, so it goes in as its bare caption, without the gap.
    if (row.code == kCodeAllFormats) {
      if (!excludeAll) entries.push_back({row.caption, row.code});
      continue;
    }
    if (row.machineDisc && osKind != 1) continue;
    entries.push_back({std::string(row.caption) + rt::Space(kFormatEntryGap) + row.wildcard, row.code});
  }
  return entries;
}

// For "Tajima (DST)", the last 10 characters are five blanks of the gap and "*.DST". An entry
// without a wildcard yields the tail of its caption instead, so test its code first.
std::string PatternOfEntry(const std::string& entryText) { return rt::Trim(rt::Right(entryText, 10)); }
std::string ExtensionOfEntry(const std::string& entryText) { return rt::Right(entryText, 3); }
std::string CaptionOfEntry(const std::string& entryText) { return rt::Trim(rt::Left(entryText, 50)); }

// Relies on the three machine-disc codes being consecutive, 0 to 2.
bool IsMachineDiscCode(int32_t code) { return code >= kCodeBarudanFmc && code <= kCodeZsk; }

}  // namespace hoopview
