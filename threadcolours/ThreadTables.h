#pragma once
// The five thread colour tables of the machine makers' catalogues, value for
// value the same in the engine and the thumbnail control, and the search for the
// thread nearest to a colour. Standard library only; everything here is
// constant data or a pure function, safe to call from any thread.
#include <cstdint>
#include <span>
#include <string>

namespace threads {

struct ThreadColour {
  int16_t number;  // the thread's number in its catalogue
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Entries in ascending number order: PecThreads 1..94 (also the default
// palette of designs without colours), JefThreads 1..78 (JEF and SEW),
// PcmThreads 0..15, HusThreads 1..29, ShvThreads 1..44.
extern const std::span<const ThreadColour> PecThreads;
extern const std::span<const ThreadColour> JefThreads;
extern const std::span<const ThreadColour> PcmThreads;
extern const std::span<const ThreadColour> HusThreads;
extern const std::span<const ThreadColour> ShvThreads;

// The entry with this thread number, or nullptr when the table has none.
const ThreadColour* FindThread(std::span<const ThreadColour> table, int number);

// The entry nearest to (red, green, blue) by the sum of the absolute channel
// differences; of equally near entries the lowest number wins. The table must
// not be empty.
const ThreadColour& NearestThread(std::span<const ThreadColour> table, int red, int green, int blue);

// Each returns the nearest thread's number and replaces the three arguments by
// that thread's values. HUS and SHV files store the 0-based index, so those
// two return the number minus 1.
int16_t NearestPecThread(int16_t& red, int16_t& green, int16_t& blue);
// PES and PEC output: the nearest of PecThreads 1 to 64, the threads other
// programs and the machines know (65 to 94 are this program's own additions,
// which others show as other colours).
inline constexpr int kPesWrittenThreads = 64;
int16_t NearestPesThread(int16_t& red, int16_t& green, int16_t& blue);
int16_t NearestJefThread(int16_t& red, int16_t& green, int16_t& blue);
int16_t NearestPcmThread(int16_t& red, int16_t& green, int16_t& blue);
int16_t NearestHusThread(int16_t& red, int16_t& green, int16_t& blue);
int16_t NearestShvThread(int16_t& red, int16_t& green, int16_t& blue);

// The forms the engine's keyed lookup tables hold: the key is the number as
// decimal text ("1", "94"), the value nine digits, three a channel
// ("014031124" is red 14, green 31, blue 124).
std::string ThreadKeyText(const ThreadColour& thread);
std::string ThreadValueText(const ThreadColour& thread);

}  // namespace threads
