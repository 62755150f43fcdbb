#include "ThreadColours.h"

#include "ThreadTables.h"

namespace thumb {

ThumbColour PecThreadColour(int32_t entry) {
  const auto& table = threads::PecThreads;
  auto count = static_cast<int32_t>(table.size());
  int32_t index = (entry - 1) % count;
  if (index < 0) index += count;
  const threads::ThreadColour& t = table[static_cast<size_t>(index)];
  return Rgb(t.red, t.green, t.blue);
}

}  // namespace thumb
