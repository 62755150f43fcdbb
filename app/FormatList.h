#pragma once
// The program's fixed table of design formats and the filling of any format
// combo from it. An entry's text is its caption, 200 blanks and its wildcard,
// so callers take the pattern, extension or caption back by position.
#include <cstdint>
#include <string>
#include <vector>

namespace hoopview {

// FormatListCode values that other code tests for.
constexpr int32_t kCodeBarudanFmc = 0;
constexpr int32_t kCodeBarudanFdr3 = 1;
constexpr int32_t kCodeZsk = 2;
constexpr int32_t kCodeAllFormats = 25;
constexpr int kFormatEntryGap = 200;

struct FormatListRow {
  const char* caption;
  const char* wildcard;  // "" for "All Supported Formats"
  int32_t code;
  bool machineDisc;
};

const std::vector<FormatListRow>& FormatList();

struct FormatEntry {
  std::string text;
  int32_t code;
};
// The entries FillFormatList appends, in insertion order: the machine-disc rows
// only when osKind is 1, "All Supported Formats" unless excludeAll.
std::vector<FormatEntry> FormatListEntries(bool excludeAll, int osKind);

std::string PatternOfEntry(const std::string& entryText);    // last 10 characters, trimmed
std::string ExtensionOfEntry(const std::string& entryText);  // last 3 characters
std::string CaptionOfEntry(const std::string& entryText);    // first 50 characters, trimmed
bool IsMachineDiscCode(int32_t code);

// Appends the entries to a combo (forms::ComboBox or a test's stand-in) with
// their codes as item data; a sorted combo reports where each one went.
template <typename Combo>
void FillFormatList(Combo& combo, bool excludeAll, int osKind) {
  for (const FormatEntry& entry : FormatListEntries(excludeAll, osKind)) {
    combo.AddItem(entry.text);
    combo.SetItemData(combo.NewIndex(), entry.code);
  }
}

}  // namespace hoopview
