#pragma once
// What the printing windows take from the main window: its folder, its file
// list, the selected design and the unit of measure.
#include <string>

#include "GridLayout.h"

namespace hoopview {

struct PrintContext {
  std::string folder;          // the main window's file list path (CurrentFolder)
  long fileCount = 0;          // files in the main window's file list
  std::string selectedFile;    // the selected design's file name; blank when none
  Unit unit = Unit::Millimetres;
};

enum class PrintType { Catalogue, DesignSheet };

}  // namespace hoopview
