#pragma once
// The stitches of the shared sample design, from random1.csv: positions in
// 0.1 mm with Y growing downwards, as QEP keeps them.
#include <fstream>
#include <string>
#include <vector>

namespace sampledesign {

struct Point {
  double x, y;
};

inline std::vector<Point> CsvStitches(const std::string& path) {
  std::vector<Point> points;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("\"*\"", 0) != 0 || line.find("\"STITCH\"") == std::string::npos) continue;
    std::vector<std::string> fields;
    size_t at = 0;
    while ((at = line.find('"', at)) != std::string::npos) {
      size_t end = line.find('"', at + 1);
      fields.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    points.push_back({std::stod(fields[3]), std::stod(fields[4])});
  }
  return points;
}

}  // namespace sampledesign
