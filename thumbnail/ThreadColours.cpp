/*
 * Turns the thread numbers stored in design files into packed colours, looked up by position in
 * the shared tables. Each function ends in EntryColour, which wraps round the table, so formats
 * with a substitute thread must check the range first.
 */
#include "ThreadColours.h"

#include <span>

#include "ThreadTables.h"

namespace thumb {
namespace {

constexpr int32_t kPcmOutOfTableNumber = 14;
// A JEF or SEW thread number the table does not hold shows as thread 1, as
// the engine converts it.
constexpr int32_t kJefOutOfTableNumber = 1;
constexpr int32_t kPesOutOfTableNumber = 20;

ThumbColour EntryColour(std::span<const threads::ThreadColour> table, int32_t entry) {
  auto count = static_cast<int32_t>(table.size());
  // Entry 95 of 94 gives index 0, the first again; entry 0 gives -1, which the next line raises to
  // 93, the last.
  int32_t index = (entry - 1) % count;
  if (index < 0) index += count;
  const threads::ThreadColour& t = table[static_cast<size_t>(index)];
  return Rgb(t.red, t.green, t.blue);
}

}  // namespace

ThumbColour PecThreadColour(int32_t entry) { return EntryColour(threads::PecThreads, entry); }
ThumbColour PesThreadColour(int32_t number) {
  if (number < 1 || number > static_cast<int32_t>(threads::PecThreads.size())) number = kPesOutOfTableNumber;
  return EntryColour(threads::PecThreads, number);
}
ThumbColour JefThreadColour(int32_t entry) {
  if (entry < 1 || entry > static_cast<int32_t>(threads::JefThreads.size())) entry = kJefOutOfTableNumber;
  return EntryColour(threads::JefThreads, entry);
}

ThumbColour PcmThreadColour(int32_t number) {
  auto count = static_cast<int32_t>(threads::PcmThreads.size());
  // Checked before the 1 is added, so 16 becomes 14 and shows 192, 192, 192.
  if (number < 0 || number >= count) number = kPcmOutOfTableNumber;
  return EntryColour(threads::PcmThreads, number + 1);
}

// There is no range check, so file number 29 wraps to entry 1.
ThumbColour HusThreadColour(int32_t fileNumber) {
  return EntryColour(threads::HusThreads, fileNumber + 1);
}
ThumbColour ShvThreadColour(int32_t fileNumber) {
  return EntryColour(threads::ShvThreads, fileNumber + 1);
}

}  // namespace thumb
