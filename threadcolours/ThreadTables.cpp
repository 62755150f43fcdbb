/*
 * Holds five constant tables of numbered thread colours and searches them from front to back,
 * either for an exact number or for the nearest colour. The per-format functions share one path:
 * NearestInto calls NearestThread on the chosen table, overwrites the caller's colour with the
 * entry found and returns its number, which the HUS and SHV functions lower by one. Keep the
 * entries in number order without gaps, since ties, the PES prefix and the thumbnail's lookup by
 * position depend on it. Nothing here changes after start-up.
 */
#include "ThreadTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace threads {
namespace {

// clang-format off
constexpr ThreadColour kPecThreads[] = {
    {1, 14, 31, 124}, {2, 10, 85, 163}, {3, 0, 135, 119}, {4, 75, 107, 175},
    {5, 237, 23, 31}, {6, 209, 92, 0}, {7, 145, 54, 151}, {8, 228, 154, 203},
    {9, 145, 95, 172}, {10, 158, 214, 125}, {11, 232, 169, 0}, {12, 254, 186, 53},
    {13, 255, 255, 0}, {14, 112, 188, 31}, {15, 186, 152, 0}, {16, 168, 168, 168},
    {17, 125, 111, 0}, {18, 255, 255, 179}, {19, 79, 85, 86}, {20, 0, 0, 0},
    {21, 11, 61, 145}, {22, 119, 1, 118}, {23, 41, 49, 51}, {24, 42, 19, 1},
    {25, 246, 74, 138}, {26, 178, 118, 36}, {27, 252, 187, 196}, {28, 254, 55, 15},
    {29, 240, 240, 240}, {30, 106, 28, 138}, {31, 168, 221, 196}, {32, 37, 132, 187},
    {33, 254, 179, 67}, {34, 255, 240, 141}, {35, 208, 166, 96}, {36, 209, 84, 0},
    {37, 102, 186, 73}, {38, 19, 74, 70}, {39, 135, 135, 135}, {40, 216, 204, 198},
    {41, 67, 86, 7}, {42, 254, 227, 197}, {43, 249, 147, 188}, {44, 0, 56, 34},
    {45, 178, 175, 212}, {46, 104, 106, 176}, {47, 239, 227, 185}, {48, 247, 56, 102},
    {49, 181, 76, 100}, {50, 19, 43, 26}, {51, 199, 1, 85}, {52, 254, 158, 50},
    {53, 168, 222, 235}, {54, 0, 103, 62}, {55, 78, 41, 144}, {56, 47, 126, 32},
    {57, 253, 217, 222}, {58, 255, 217, 17}, {59, 9, 91, 166}, {60, 240, 249, 112},
    {61, 227, 243, 91}, {62, 255, 200, 100}, {63, 255, 200, 150}, {64, 255, 200, 200},
    {65, 220, 220, 220}, {66, 0, 0, 170}, {67, 0, 0, 255}, {68, 0, 85, 255},
    {69, 0, 170, 0}, {70, 0, 170, 255}, {71, 0, 255, 0}, {72, 0, 255, 85},
    {73, 0, 255, 170}, {74, 0, 255, 255}, {75, 85, 0, 0}, {76, 85, 0, 255},
    {77, 85, 85, 255}, {78, 85, 170, 170}, {79, 85, 170, 255}, {80, 85, 255, 0},
    {81, 85, 255, 85}, {82, 85, 255, 170}, {83, 85, 255, 255}, {84, 170, 0, 0},
    {85, 170, 0, 170}, {86, 170, 0, 255}, {87, 170, 85, 255}, {88, 170, 170, 255},
    {89, 170, 255, 0}, {90, 255, 0, 85}, {91, 255, 0, 170}, {92, 255, 0, 255},
    {93, 255, 85, 255}, {94, 255, 170, 255},
};

// Numbers run from 1 without a gap, so thread n stands at index n - 1; the thumbnail's
// JefThreadColour picks entries by that position and does not compare numbers.
constexpr ThreadColour kJefThreads[] = {
    {1, 0, 0, 0}, {2, 240, 240, 240}, {3, 255, 255, 23}, {4, 255, 102, 0},
    {5, 47, 89, 51}, {6, 35, 115, 54}, {7, 101, 194, 200}, {8, 171, 90, 150},
    {9, 246, 105, 160}, {10, 255, 0, 0}, {11, 156, 100, 69}, {12, 11, 47, 132},
    {13, 228, 195, 93}, {14, 72, 26, 5}, {15, 172, 156, 199}, {16, 253, 245, 181},
    {17, 249, 153, 183}, {18, 250, 179, 129}, {19, 215, 189, 164}, {20, 151, 5, 51},
    {21, 160, 184, 204}, {22, 127, 194, 28}, {23, 229, 229, 229}, {24, 136, 155, 155},
    {25, 152, 214, 189}, {26, 178, 225, 227}, {27, 152, 243, 254}, {28, 112, 169, 226},
    {29, 29, 84, 120}, {30, 7, 22, 80}, {31, 255, 187, 187}, {32, 255, 96, 72},
    {33, 255, 90, 39}, {34, 226, 161, 136}, {35, 181, 148, 116}, {36, 245, 219, 139},
    {37, 255, 204, 0}, {38, 255, 189, 227}, {39, 195, 0, 126}, {40, 168, 0, 67},
    {41, 84, 5, 113}, {42, 255, 9, 39}, {43, 198, 238, 203}, {44, 96, 133, 65},
    {45, 96, 148, 24}, {46, 6, 72, 13}, {47, 91, 210, 181}, {48, 76, 181, 143},
    {49, 4, 145, 123}, {50, 89, 91, 97}, {51, 255, 255, 220}, {52, 230, 101, 30},
    {53, 230, 150, 90}, {54, 240, 156, 150}, {55, 167, 108, 61}, {56, 180, 90, 48},
    {57, 110, 57, 55}, {58, 92, 38, 37}, {59, 98, 49, 189}, {60, 20, 50, 156},
    {61, 22, 95, 167}, {62, 196, 227, 157}, {63, 253, 51, 163}, {64, 238, 113, 175},
    {65, 132, 49, 84}, {66, 163, 145, 102}, {67, 12, 137, 24}, {68, 247, 242, 151},
    {69, 204, 153, 0}, {70, 199, 151, 50}, {71, 255, 157, 0}, {72, 255, 186, 94},
    {73, 252, 241, 33}, {74, 255, 71, 32}, {75, 0, 181, 82}, {76, 2, 87, 181},
    {77, 208, 186, 176}, {78, 227, 190, 129},
};

// Numbering starts at 0 here, so a thread's number equals its index, and PcmThreadColour adds 1
// before it asks for an entry counted from 1.
constexpr ThreadColour kPcmThreads[] = {
    {0, 0, 0, 0}, {1, 0, 0, 128}, {2, 0, 0, 255}, {3, 0, 128, 128}, {4, 0, 255, 255},
    {5, 128, 0, 128}, {6, 255, 0, 255}, {7, 128, 0, 0}, {8, 255, 0, 0}, {9, 0, 128, 0},
    {10, 0, 255, 0}, {11, 128, 128, 0}, {12, 255, 255, 0}, {13, 128, 128, 128},
    {14, 192, 192, 192}, {15, 255, 255, 255},
};

constexpr ThreadColour kHusThreads[] = {
    {1, 0, 0, 0}, {2, 0, 0, 255}, {3, 0, 255, 0}, {4, 255, 0, 0}, {5, 255, 0, 255},
    {6, 255, 255, 0}, {7, 127, 127, 127}, {8, 51, 154, 255}, {9, 51, 204, 102},
    {10, 255, 127, 0}, {11, 255, 160, 180}, {12, 153, 75, 0}, {13, 255, 255, 255},
    {14, 0, 0, 127}, {15, 0, 127, 0}, {16, 127, 0, 0}, {17, 255, 127, 127},
    {18, 127, 0, 127}, {19, 255, 127, 255}, {20, 200, 200, 0}, {21, 255, 255, 153},
    {22, 60, 60, 60}, {23, 192, 192, 192}, {24, 232, 63, 0}, {25, 255, 165, 65},
    {26, 255, 102, 122}, {27, 255, 204, 204}, {28, 115, 40, 0}, {29, 175, 90, 10},
};

// Several colours occur more than once, such as 255, 121, 123 at 17 and 20. A colour search
// returns the first of them, while a lookup by number still reaches each one, so the repeats must
// stay to keep later positions right.
constexpr ThreadColour kShvThreads[] = {
    {1, 0, 0, 0}, {2, 0, 0, 255}, {3, 0, 255, 0}, {4, 255, 0, 0}, {5, 255, 0, 255},
    {6, 255, 255, 0}, {7, 132, 130, 132}, {8, 0, 130, 255}, {9, 0, 255, 132},
    {10, 255, 130, 0}, {11, 255, 162, 181}, {12, 198, 65, 0}, {13, 255, 255, 255},
    {14, 0, 0, 132}, {15, 0, 130, 0}, {16, 165, 0, 0}, {17, 255, 121, 123},
    {18, 132, 0, 132}, {19, 255, 130, 255}, {20, 255, 121, 123}, {21, 255, 130, 255},
    {22, 255, 255, 165}, {23, 198, 195, 198}, {24, 231, 65, 0}, {25, 255, 174, 66},
    {26, 255, 174, 66}, {27, 255, 211, 214}, {28, 231, 97, 33}, {29, 231, 97, 33},
    {30, 192, 192, 192}, {31, 192, 192, 192}, {32, 192, 192, 192}, {33, 192, 192, 192},
    {34, 0, 0, 132}, {35, 0, 130, 0}, {36, 165, 0, 0}, {37, 132, 0, 132},
    {38, 198, 195, 0}, {39, 66, 65, 66}, {40, 192, 192, 192}, {41, 192, 192, 192},
    {42, 231, 65, 0}, {43, 255, 89, 123}, {44, 132, 32, 0},
};
// clang-format on

int16_t NearestInto(std::span<const ThreadColour> table, int16_t& red, int16_t& green, int16_t& blue) {
  // The result refers to the table entry and not to the arguments, so the three can be overwritten
  // below without disturbing it.
  const ThreadColour& best = NearestThread(table, red, green, blue);
  red = best.red;
  green = best.green;
  blue = best.blue;
  return best.number;
}

}  // namespace

// The header's extern declarations give these constants external linkage. Each span only views its
// array and is set up at compile time, so static initialisers in other files can already use it.
const std::span<const ThreadColour> PecThreads{kPecThreads};
const std::span<const ThreadColour> JefThreads{kJefThreads};
const std::span<const ThreadColour> PcmThreads{kPcmThreads};
const std::span<const ThreadColour> HusThreads{kHusThreads};
const std::span<const ThreadColour> ShvThreads{kShvThreads};

// The pointer leads into the caller's table and is not to be freed. Number 0 is found only in
// PcmThreads, as the other four tables start at 1.
const ThreadColour* FindThread(std::span<const ThreadColour> table, int number) {
  for (const ThreadColour& thread : table)
    if (thread.number == number) return &thread;
  // Callers must test for this before reading a colour.
  return nullptr;
}

// In PcmThreads the colour 250, 10, 10 is 25 away from thread 8 (255, 0, 0) and 142 from thread 7
// (128, 0, 0), so thread 8 is returned.
const ThreadColour& NearestThread(std::span<const ThreadColour> table, int red, int green, int blue) {
  // Any real distance is at most 765, so the first entry always beats this.
  int bestDistance = 1000;
  // Starting at the first entry gives a valid result even when channels outside 0 to 255 put each
  // distance at 1000 or more. It is also why the table needs at least one entry.
  const ThreadColour* best = &table.front();
  for (const ThreadColour& thread : table) {
    // The byte channels widen to int before the subtraction, so a difference may be negative until
    // abs is taken.
    int distance = std::abs(thread.red - red) + std::abs(thread.green - green) + std::abs(thread.blue - blue);
    // The strict comparison keeps the earlier of two equal entries: 192, 192, 192 in ShvThreads
    // gives thread 30, although 31 to 33, 40 and 41 match it too.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &thread;
    }
  }
  return *best;
}

// Searches all 94 entries, so the result may be a thread above 64, which NearestPesThread does not
// return.
int16_t NearestPecThread(int16_t& red, int16_t& green, int16_t& blue) {
  return NearestInto(PecThreads, red, green, blue);
}
int16_t NearestPesThread(int16_t& red, int16_t& green, int16_t& blue) {
  // The table is in number order: its first entries are threads 1 to 64.
  static const size_t known = static_cast<size_t>(
      std::count_if(PecThreads.begin(), PecThreads.end(), [](const ThreadColour& t) { return t.number <= kPesWrittenThreads; }));
  // Blue 0, 0, 255 shows the effect of the limit: the whole table would give thread 67 exactly,
  // the first 64 entries give thread 1 (14, 31, 124) at distance 176. The count is taken once, on
  // the first call.
  return NearestInto(PecThreads.first(known), red, green, blue);
}
int16_t NearestJefThread(int16_t& red, int16_t& green, int16_t& blue) {
  return NearestInto(JefThreads, red, green, blue);
}
// A result of 0 is a real thread, black, and does not mean that nothing was found.
int16_t NearestPcmThread(int16_t& red, int16_t& green, int16_t& blue) {
  return NearestInto(PcmThreads, red, green, blue);
}
// Pure red matches entry 4 and returns 3; the thumbnail's HusThreadColour adds the 1 back when it
// reads such a number.
int16_t NearestHusThread(int16_t& red, int16_t& green, int16_t& blue) {
  return static_cast<int16_t>(NearestInto(HusThreads, red, green, blue) - 1);
}
// The colour is replaced by that of the entry found, before the 1 is taken off the number: 255,
// 121, 123 matches thread 17 and returns 16.
int16_t NearestShvThread(int16_t& red, int16_t& green, int16_t& blue) {
  return static_cast<int16_t>(NearestInto(ShvThreads, red, green, blue) - 1);
}

// The number is not padded, unlike the channels in ThreadValueText, so thread 7 has the key "7".
std::string ThreadKeyText(const ThreadColour& thread) { return std::to_string(thread.number); }

std::string ThreadValueText(const ThreadColour& thread) {
  // Nine digits and the terminating zero fill this exactly, since a byte channel never needs more
  // than three digits. The zero padding keeps each channel at a fixed place: 75, 107, 175 becomes
  // "075107175".
  char text[10];
  std::snprintf(text, sizeof text, "%03d%03d%03d", thread.red, thread.green, thread.blue);
  return text;
}

}  // namespace threads
