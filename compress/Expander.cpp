// The LzHuff expander: reads the block codes, decodes symbols with a 12-bit
// table (8-bit for distances and code lengths) plus small trees for longer
// codes, and copies matches inside a window of 2^(level + 10) bytes.
//
// A corrupt stream never reads or writes outside a table and never loops
// without end: every count, run, length and tree walk is bounded, and a fault
// ends the expansion with -1989 after the bytes decoded so far are written.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "CKLhDecompressor.h"
#include "LzHuffFormat.h"

namespace {

using namespace lzhuff;

constexpr int kSymbolTableBits = 12;
constexpr int kSmallTableBits = 8;
constexpr int kSymbolTableSize = 1 << kSymbolTableBits;
constexpr int kSmallTableSize = 1 << kSmallTableBits;
constexpr int kChunkSize = 512;
constexpr int kLookAheadBits = 16;
constexpr int kFailedReadLimit = 5;
constexpr int kFailedTableBuild = 10;  // above the limit: the expansion stops at once
constexpr int kFastCopyMargin = 257;   // matches starting below W - 257 never wrap

// A decode table entry: the symbol (or, for codes longer than the table, the
// root of its tree) in the low bits and, for a symbol, its code length above.
constexpr unsigned kEntrySymbolBits = 10;  // every symbol and tree node is below 1021
constexpr unsigned kEntrySymbolMask = (1u << kEntrySymbolBits) - 1;

constexpr const char* kIncompleteCode = "Internal 1 error in LzHuff Decompression routine";
constexpr const char* kTableOverrun = "Internal 2 error in LzHuff Decompression routine";

uint64_t LoadBigEndian64(const uint8_t* bytes) {
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

// Tops up bits (most significant first, zero below valid, valid below 16) with
// as many whole bytes as fit, when the chunk still holds eight or more.
[[gnu::always_inline]] inline bool FillEightAtOnce(uint64_t& bits, int& valid, const uint8_t*& next,
                                                  const uint8_t* end) {
  if (end - next < 8) return false;
  const int bytes = (63 - valid) >> 3;
  bits |= (LoadBigEndian64(next) & ~(~uint64_t{0} >> (8 * bytes))) >> valid;
  next += bytes;
  valid += 8 * bytes;
  return true;
}

// The stream's bits, most significant first: the look-ahead is the top 16 of
// `bits`; bits below `valid` are zero. Bytes come from the current chunk.
struct BitReader {
  uint64_t bits = 0;
  int valid = 0;
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;

  uint16_t LookAhead() const { return static_cast<uint16_t>(bits >> 48); }
  void Drop(int n) {
    bits <<= n;
    valid -= n;
  }
  // Bytes that the chunk already holds may be taken early; only the chunk's
  // refill is observable, and it still happens when the look-ahead needs a
  // byte beyond the chunk.
  bool FillFromChunk() {
    if (FillEightAtOnce(bits, valid, next, end)) return true;
    while (next != end && valid <= 56) AddByte(*next++);
    return valid >= kLookAheadBits;
  }
  void AddByte(uint8_t byte) {
    bits |= static_cast<uint64_t>(byte) << (56 - valid);
    valid += 8;
  }
};

class ExpandEngine {
 public:
  ExpandEngine(CKStorage& input, CKStorage& output, int32_t bound, int windowExponent)
      : input_(input), output_(output), bound_(bound), windowSize_(1 << windowExponent),
        windowMask_(windowSize_ - 1) {}

  bool AllocateWindow() {
    window_.reset(new (std::nothrow) char8_t[static_cast<size_t>(windowSize_) + 2]());
    return window_ != nullptr;
  }
  void ExpandStream();
  CKStatus& status() { return status_; }

 private:
  // Keeps at least 16 bits in the look-ahead; the chunk's refill is out of line.
  void Fill() {
    if (reader_.valid < kLookAheadBits && !reader_.FillFromChunk()) RefillChunk();
  }
  void RefillChunk();
  [[gnu::noinline]] void FillOutOfLine() { Fill(); }
  void ResetBitReader();
  uint16_t LookAhead() const { return reader_.LookAhead(); }
  void TakeBits(int n) {
    reader_.Drop(n);
    Fill();
  }
  unsigned GetBits(int n);

  bool Fail(const char* detail);
  bool StartBlock();
  bool ReadSmallLengths(int n, int zeroRunIndex);
  bool ReadSymbolLengths();
  bool BuildDecodeTable(int n, const uint8_t* lengths, int tableBits, uint16_t* table);
  int WalkTree(unsigned entry, int n, unsigned mask, uint16_t lookAhead);
  int DecodeSmall(int n);
  bool WriteWindow(int count);
  int CopyMatch(char8_t* window, int i, int j, int length);

  CKStorage& input_;
  CKStorage& output_;
  int32_t bound_;  // compressed bytes still allowed; negative: no bound
  int windowSize_;
  int windowMask_;
  // char8_t, unlike uint8_t, does not alias the reader's state, which can then
  // stay in registers while bytes are stored.
  std::unique_ptr<char8_t[]> window_;
  CKStatus status_;

  uint16_t symbolTable_[kSymbolTableSize] = {};
  uint16_t smallTable_[kSmallTableSize] = {};  // code-length code, then distance code
  uint8_t chunk_[kChunkSize] = {};
  uint16_t left_[kTreeNodes] = {};
  uint16_t right_[kTreeNodes] = {};
  uint8_t symbolLengths_[kSymbolCount] = {};
  uint8_t smallLengths_[kLengthCodeSymbols] = {};

  int failedReads_ = 0;
  uint16_t symbolsLeft_ = 0;
  BitReader reader_;
};

void ExpandEngine::ResetBitReader() {
  reader_ = BitReader{};
  reader_.next = reader_.end = chunk_;
  Fill();
}

// Called when the look-ahead needs a byte and the chunk has none. A refill
// that yields nothing counts as a failed read; the byte taken is then
// whatever the chunk buffer starts with, so a stream cut short decodes to
// garbage only until the failed-read limit stops it.
[[gnu::noinline]] void ExpandEngine::RefillChunk() {
  BitReader& r = reader_;
  while (r.valid < kLookAheadBits) {
    if (r.next != r.end) {
      r.FillFromChunk();
      continue;
    }
    int32_t want = bound_ < 0 ? kChunkSize : std::min<int32_t>(kChunkSize, bound_);
    int32_t got = want > 0 ? input_.ReadBuffer(chunk_, want) : 0;
    if (got <= 0) {
      ++failedReads_;
      r.AddByte(chunk_[0]);
      continue;
    }
    if (bound_ >= 0) bound_ -= got;
    r.next = chunk_;
    r.end = chunk_ + got;
  }
}

unsigned ExpandEngine::GetBits(int n) {
  unsigned value = static_cast<unsigned>(LookAhead()) >> (kLookAheadBits - n);
  TakeBits(n);
  return value;
}

bool ExpandEngine::Fail(const char* detail) {
  status_.SetError(kCKInternalError, "%s", detail);
  failedReads_ = kFailedTableBuild;
  return false;
}

bool ExpandEngine::StartBlock() {
  symbolsLeft_ = static_cast<uint16_t>(GetBits(kBlockCountBits));
  return ReadSmallLengths(kLengthCodeSymbols, kZeroRunIndex) && ReadSymbolLengths() &&
         ReadSmallLengths(kDistanceSlots, kNoZeroRunIndex);
}

bool ExpandEngine::ReadSmallLengths(int n, int zeroRunIndex) {
  int count = static_cast<int>(GetBits(kSmallCountBits));
  if (count == 0) {
    unsigned only = GetBits(kSmallCountBits);
    if (only >= static_cast<unsigned>(n))
      return Fail("Single symbol of a small code out of range in LzHuff Decompression routine");
    std::fill_n(smallLengths_, n, 0);
    std::fill_n(smallTable_, kSmallTableSize, static_cast<uint16_t>(only));
    return true;
  }
  if (count > n) return Fail("Small code length count too large in LzHuff Decompression routine");
  int i = 0;
  while (i < count) {
    int length = LookAhead() >> (kLookAheadBits - kShortLengthBits);
    if (length == kLongLengthMark) {
      for (unsigned mask = 1u << (kLookAheadBits - 1 - kShortLengthBits); mask & LookAhead(); mask >>= 1) ++length;
    }
    if (length > kMaxCodeLength) return Fail("Code length above 16 in LzHuff Decompression routine");
    TakeBits(length < kLongLengthMark ? kShortLengthBits : length - kShortLengthBits);
    smallLengths_[i++] = static_cast<uint8_t>(length);
    if (i == zeroRunIndex) {
      int zeros = static_cast<int>(GetBits(kZeroRunBits));
      while (zeros-- > 0 && i < n) smallLengths_[i++] = 0;
    }
  }
  std::fill(smallLengths_ + i, smallLengths_ + n, 0);
  return BuildDecodeTable(n, smallLengths_, kSmallTableBits, smallTable_);
}

bool ExpandEngine::ReadSymbolLengths() {
  int count = static_cast<int>(GetBits(kSymbolCountBits));
  if (count == 0) {
    unsigned only = GetBits(kSymbolCountBits);
    if (only >= static_cast<unsigned>(kSymbolCount))
      return Fail("Single symbol of the symbol code out of range in LzHuff Decompression routine");
    std::fill_n(symbolLengths_, kSymbolCount, 0);
    std::fill_n(symbolTable_, kSymbolTableSize, static_cast<uint16_t>(only));
    return true;
  }
  int i = 0;
  while (i < count) {
    int k = DecodeSmall(kLengthCodeSymbols);
    if (k < 0) return false;
    if (k >= kLengthSymbolBias + 1) {
      symbolLengths_[i++] = static_cast<uint8_t>(k - kLengthSymbolBias);
      continue;
    }
    int run = k == 0 ? 1
              : k == 1 ? static_cast<int>(GetBits(kShortRunBits)) + kShortRunBase
                       : static_cast<int>(GetBits(kLongRunBits)) + kLongRunBase;
    // A run may pass the count (the count only ends the loop), never the code.
    if (i + run > kSymbolCount) return Fail("Zero run past the symbol lengths in LzHuff Decompression routine");
    std::fill_n(symbolLengths_ + i, run, 0);
    i += run;
  }
  std::fill(symbolLengths_ + i, symbolLengths_ + kSymbolCount, 0);
  return BuildDecodeTable(kSymbolCount, symbolLengths_, kSymbolTableBits, symbolTable_);
}

// Canonical code: codes of length up to tableBits fill table runs directly;
// longer codes hang in small binary trees under the table's remaining entries.
bool ExpandEngine::BuildDecodeTable(int n, const uint8_t* lengths, int tableBits, uint16_t* table) {
  uint32_t count[kMaxCodeLength + 1] = {};
  uint32_t start[kMaxCodeLength + 2] = {};
  uint32_t step[kMaxCodeLength + 1] = {};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  for (int length = 1; length <= kMaxCodeLength; ++length)
    start[length + 1] = start[length] + (count[length] << (kMaxCodeLength - length));
  // The sum is kept in 32 bits: an over-full code must not wrap to look complete.
  if (start[kMaxCodeLength + 1] != kCompleteCodeSum) return Fail(kIncompleteCode);

  const int dropBits = kMaxCodeLength - tableBits;
  const uint32_t tableSize = 1u << tableBits;
  for (int length = 1; length <= tableBits; ++length) {
    start[length] >>= dropBits;
    step[length] = 1u << (tableBits - length);
  }
  for (int length = tableBits + 1; length <= kMaxCodeLength; ++length) step[length] = 1u << (kMaxCodeLength - length);

  uint32_t firstTreeEntry = start[tableBits + 1] >> dropBits;
  if (firstTreeEntry < tableSize) std::fill(table + firstTreeEntry, table + tableSize, 0);

  unsigned nextNode = static_cast<unsigned>(n);
  const unsigned branchMask = 1u << (kMaxCodeLength - 1 - tableBits);
  for (int s = 0; s < n; ++s) {
    int length = lengths[s];
    if (length == 0) continue;
    uint32_t next = start[length] + step[length];
    if (length <= tableBits) {
      if (next > tableSize) return Fail(kTableOverrun);
      std::fill(table + start[length], table + next, static_cast<uint16_t>(s | (length << kEntrySymbolBits)));
    } else {
      uint16_t code = static_cast<uint16_t>(start[length]);
      uint16_t* slot = &table[code >> dropBits];
      for (int depth = length - tableBits; depth > 0; --depth) {
        if (*slot == 0) {
          if (nextNode >= static_cast<unsigned>(kTreeNodes)) return Fail(kTableOverrun);
          left_[nextNode] = right_[nextNode] = 0;
          *slot = static_cast<uint16_t>(nextNode++);
        } else if (*slot < n || *slot > kEntrySymbolMask) {
          return Fail(kTableOverrun);  // a shorter code is a prefix of this one
        }
        slot = (code & branchMask) ? &right_[*slot] : &left_[*slot];
        code = static_cast<uint16_t>(code << 1);
      }
      *slot = static_cast<uint16_t>(s);
    }
    start[length] = next;
  }
  return true;
}

// Follows a tree below a table entry with the look-ahead bits under mask and
// lower; returns the symbol, or -1 when the walk leaves the tree.
int ExpandEngine::WalkTree(unsigned entry, int n, unsigned mask, uint16_t lookAhead) {
  while (entry >= static_cast<unsigned>(n)) {
    if (mask == 0 || entry >= static_cast<unsigned>(kTreeNodes)) {
      Fail("Tree walk out of the decode tree in LzHuff Decompression routine");
      return -1;
    }
    entry = (lookAhead & mask) ? right_[entry] : left_[entry];
    mask >>= 1;
  }
  return static_cast<int>(entry);
}

int ExpandEngine::DecodeSmall(int n) {
  unsigned entry = smallTable_[LookAhead() >> (kLookAheadBits - kSmallTableBits)];
  int symbol = static_cast<int>(entry & kEntrySymbolMask);
  if (symbol >= n) symbol = WalkTree(entry, n, 1u << (kLookAheadBits - kSmallTableBits - 1), LookAhead());
  if (symbol >= 0) TakeBits(smallLengths_[symbol]);
  return symbol;
}

bool ExpandEngine::WriteWindow(int count) {
  return output_.WriteBuffer(window_.get(), count) == count;
}

// Copies a match as the byte-at-a-time copy from j to i would, wrapping both
// at the window's end and writing the window out each time i reaches it.
// Returns the new output position, or -1 when that write falls short.
int ExpandEngine::CopyMatch(char8_t* window, int i, int j, int length) {
  while (length > 0) {
    const int n = std::min({length, windowSize_ - i, windowSize_ - j});
    const int ahead = i - j;  // how far the destination runs ahead of the source
    if (ahead < 0 || ahead >= n) {
      // A source ahead of the destination is read before it is overwritten.
      std::memmove(window + i, window + j, static_cast<size_t>(n));
    } else if (ahead == 1) {
      std::memset(window + i, window[j], static_cast<size_t>(n));
    } else if (ahead >= 8) {
      // Each piece repeats bytes written by the piece before.
      for (int k = 0; k < n; k += ahead)
        std::memcpy(window + i + k, window + j + k, static_cast<size_t>(std::min(ahead, n - k)));
    } else if (ahead > 0) {
      for (int k = 0; k < n; ++k) window[i + k] = window[j + k];
    }
    i += n;
    j = (j + n) & windowMask_;
    length -= n;
    if (i == windowSize_) {
      i = 0;
      if (!WriteWindow(windowSize_)) return -1;
    }
  }
  return i;
}

// The symbols of a block are decoded with the reader in a local, so it stays
// in registers; it goes back to the member around every block start, which
// works on the member.
[[gnu::noinline]] void ExpandEngine::ExpandStream() {
  symbolsLeft_ = 0;
  ResetBitReader();
  int i = 0;
  bool stop = false;
  while (!stop && failedReads_ < kFailedReadLimit) {
    if (symbolsLeft_ == 0 && !StartBlock()) break;
    // The reader in scalars of this function, so that they stay in registers;
    // few values live across the calls, so none has to wait in memory.
    uint64_t bits = reader_.bits;
    int valid = reader_.valid;
    const uint8_t* next = reader_.next;
    auto take = [&](int n) __attribute__((always_inline)) {
      bits <<= n;
      valid -= n;
      if (valid >= kLookAheadBits || FillEightAtOnce(bits, valid, next, reader_.end)) return;
      reader_.bits = bits;
      reader_.valid = valid;
      reader_.next = next;
      FillOutOfLine();
      bits = reader_.bits;
      valid = reader_.valid;
      next = reader_.next;
    };
    uint16_t left = symbolsLeft_;
    do {
      --left;
      char8_t* const window = window_.get();
      unsigned entry = symbolTable_[bits >> (64 - kSymbolTableBits)];
      int c = static_cast<int>(entry & kEntrySymbolMask);
      int length = static_cast<int>(entry >> kEntrySymbolBits);
      if (c >= kSymbolCount) {
        c = WalkTree(entry, kSymbolCount, 1u << (kLookAheadBits - kSymbolTableBits - 1), static_cast<uint16_t>(bits >> 48));
        if (c < 0) {
          stop = true;
          break;
        }
        length = symbolLengths_[c];
      }
      take(length);
      if (c < kFirstMatchSymbol) {
        window[i++] = static_cast<char8_t>(c);
        if (i == windowSize_) {
          i = 0;
          if (!WriteWindow(windowSize_)) return;
        }
        continue;
      }
      if (c == kEndSymbol) {
        stop = true;
        break;
      }
      unsigned slotEntry = smallTable_[bits >> (64 - kSmallTableBits)];
      int slot = static_cast<int>(slotEntry & kEntrySymbolMask);
      if (slot >= kDistanceSlots) {
        slot = WalkTree(slotEntry, kDistanceSlots, 1u << (kLookAheadBits - kSmallTableBits - 1), static_cast<uint16_t>(bits >> 48));
        if (slot < 0) {
          stop = true;
          break;
        }
      }
      take(smallLengths_[slot]);
      int distance = slot;  // slots 0 and 1 are their own values
      if (slot >= 2) {
        distance = (1 << (slot - 1)) + (static_cast<uint16_t>(bits >> 48) >> (kLookAheadBits - (slot - 1)));
        take(slot - 1);
      }
      const int matchLength = c - kMatchLengthBias;
      const int j = (i - distance - 1) & windowMask_;
      if (j < windowSize_ - kFastCopyMargin && i < windowSize_ - kFastCopyMargin && i - j >= matchLength) {
        std::memcpy(window + i, window + j, static_cast<size_t>(matchLength));
        i += matchLength;
      } else {
        i = CopyMatch(window, i, j, matchLength);
        if (i < 0) return;
      }
    } while (left != 0 && failedReads_ < kFailedReadLimit);
    reader_.bits = bits;
    reader_.valid = valid;
    reader_.next = next;
    symbolsLeft_ = left;
  }
  if (i > 0) WriteWindow(i);
}

}  // namespace

CKLhDecompressor::CKLhDecompressor(int16_t level) : CKDecompressor(kEngineType, kEngineName), level_(level) {}

CKLhDecompressor::~CKLhDecompressor() { tag_ = 0; }

void* CKLhDecompressor::operator new(std::size_t size) { return ::operator new(size); }
void* CKLhDecompressor::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}
void CKLhDecompressor::operator delete(void* block) noexcept { ::operator delete(block); }

int32_t CKLhDecompressor::CopyStored(CKStorage& input, CKStorage& output, int32_t length) {
  for (int32_t copied = 0; length < 0 || copied < length; ++copied) {
    int byte = input.ReadChar();
    if (byte < 0 || output.WriteChar(byte) < 0) break;
  }
  return kCKSuccess;
}

int32_t CKLhDecompressor::Decompress(CKStorage& input, CKStorage& output, int32_t length) {
  CKOpenFiles openFiles(input, output);
  if (TakeStorageError(status(), input, output)) return status().code();
  output.InitCrc32(kCrcSeed);
  if (level_ == kStoredLevel) {
    CopyStored(input, output, length);
    return FinalStatus(status(), input, output);
  }
  if (!IsCodedLevel(level_)) {
    return status().SetError(kCKIllegalParameter,
                             "Incorrect compression level parameter passed to compressor.  Compression level = %d",
                             level_);
  }
  std::unique_ptr<ExpandEngine> engine(new (std::nothrow)
                                           ExpandEngine(input, output, length, WindowExponentOfLevel(level_)));
  if (engine == nullptr || !engine->AllocateWindow())
    return status().SetError(kCKMemoryAllocationFailure, "Memory allocation failure in expansion startup");
  engine->ExpandStream();
  if (engine->status().IsError()) {
    status().CopyFrom(engine->status());
    return status().code();
  }
  return FinalStatus(status(), input, output);
}

int32_t CKLhDecompressor::WriteEngineData(CKStorage& storage) { return WriteLevelData(storage, level_); }

int32_t CKLhDecompressor::ReadEngineData(CKStorage& storage) { return ReadLevelData(storage, status(), level_); }

CKDecompressor* CKLhDecompressor::Clone(int16_t engineType) const {
  if (engineType != kEngineType && engineType != kAnyEngineType) return nullptr;
  return new (std::nothrow) CKLhDecompressor(level_);
}
