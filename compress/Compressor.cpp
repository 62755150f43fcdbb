// The LzHuff compressor: greedy LZ77 over a sliding window with hash chains of
// 3-byte prefixes, buffering symbols and coding them in blocks with static
// Huffman codes built per block.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "CKLhCompressor.h"
#include "LzHuffFormat.h"

namespace {

using namespace lzhuff;

constexpr int kHashBits = 12;
constexpr int kHashChains = 1 << kHashBits;
constexpr unsigned kHashMask = kHashChains - 1;
// Three shifts of 4 bits make up the 12 bits of the hash, so a byte has left it completely after
// three steps. RollHash depends on this.
constexpr int kHashShift = 4;
// Bounds the work for one position when many positions share a chain, at the price of possibly
// missing a longer match further back.
constexpr int kMaxCandidates = 128;
// The window is followed by a copy of its first 255 bytes, so comparisons of
// up to 256 bytes from any position never test for the wrap.
constexpr int kMirrorBytes = kMaxMatch - 1;
constexpr int kWindowSlack = kMaxMatch + 2;
// A match takes at most 256 bytes, so 261 bytes ahead leave at least 5. Comparisons and the
// rolling hash, which reads two bytes past its position, then stay inside the bytes already read.
constexpr int kFirstPassReserve = 260;  // look-ahead kept while the window is first consumed
constexpr int kLookAhead = kMaxMatch;

constexpr int kSymbolBufferSize = 8192;
// Tested just at the start of a flag group. A group may begin at 8161 at the latest and end by
// 8186, inside the buffer.
constexpr int kBlockLimit = kSymbolBufferSize - 30;  // a flag group is at most 25 bytes
constexpr int kOutputBufferSize = 512;
constexpr int kInputChunkSize = 512;
constexpr int kFinalPadBits = 7;
constexpr int kHeapSize = 512;
// A Huffman tree of n leaves has up to n - 1 inner nodes, and their frequencies are stored behind
// those of the leaves.
constexpr int kDistanceNodes = 2 * kDistanceSlots - 1;
constexpr int kLengthCodeNodes = 2 * kLengthCodeSymbols - 1;
constexpr int16_t kNoPosition = -1;

// Number of equal bytes at two window positions whose first three are equal,
// at most 256. Compares eight bytes a step where the byte order allows.
int MatchLength(const char8_t* here, const char8_t* there) {
  int length = kMinMatch;
  if constexpr (std::endian::native == std::endian::little) {
    for (; length + 8 <= kMaxMatch; length += 8) {
      uint64_t a, b;
      std::memcpy(&a, here + length, 8);
      std::memcpy(&b, there + length, 8);
      if (uint64_t diff = a ^ b) return length + std::countr_zero(diff) / 8;
    }
  }
  while (length < kMaxMatch && here[length] == there[length]) ++length;
  return length;
}

// Runs one compression and is then discarded. RunCompressor finds matches, QueueSymbol gathers
// them with their frequencies, and EmitBlock builds codes from those frequencies and writes the
// block through PutBits. An abandoned run sets aborted_, which each stage checks to stop early.
class CompressEngine {
 public:
  CompressEngine(CKStorage& input, CKStorage& output, int windowExponent, bool failUncompressible)
      : input_(input), output_(output), windowSize_(1 << windowExponent), windowMask_(windowSize_ - 1),
        failUncompressible_(failUncompressible), inputSize_(static_cast<uint32_t>(input.GetSize())) {}

  bool Allocate();
  bool RunCompressor();  // true when the compression was abandoned
  CKStatus& status() { return status_; }

 private:
  unsigned HashAt(int p) const {
    return ((text_[p] << 8) ^ (text_[p + 1] << kHashShift) ^ text_[p + 2]) & kHashMask;
  }
  // The hash of position p from the hash of position p - 1.
  unsigned RollHash(unsigned previous, int p) const { return ((previous << kHashShift) ^ text_[p + 2]) & kHashMask; }
  void Insert(int p, unsigned hash);
  void Unlink(int c);
  void StoreByte(int c, int byte);
  void FindLongestMatch(int p, unsigned hash);

  void QueueSymbol(int symbol, int distance);
  void EmitBlock();

  int BuildHuffmanCode(int n, uint16_t* frequency, uint8_t* lengths, uint16_t* codes);
  void SiftDown(int position, const uint16_t* frequency);
  void CountLeafDepths(int node, int n, int depth);
  void LimitCodeLengths();

  void CountLengthCodeFrequencies();
  void WriteSmallLengths(int n, int zeroRunIndex);
  void WriteSymbolLengths();
  void WriteSmallCode(int symbol) { PutBits(smallLengths_[symbol], smallCodes_[symbol]); }
  void WriteSymbol(int symbol) { PutBits(symbolLengths_[symbol], symbolCodes_[symbol]); }
  void WriteDistance(int distance);

  // The next input byte, or -1 at the end. Bytes come from the storage in
  // chunks, so the byte-wise passes make no call per byte.
  int NextInputByte() {
    if (inputPos_ < inputCount_) return inputBuffer_[inputPos_++];
    return RefillInput();
  }
  int RefillInput();

  void PutBits(int n, unsigned value);
  void PutByte(uint8_t byte);
  void FlushOutputBuffer();

  CKStorage& input_;
  CKStorage& output_;
  const int windowSize_;
  const int windowMask_;
  const bool failUncompressible_;
  const uint32_t inputSize_;
  uint32_t countedOutput_ = 0;
  bool aborted_ = false;
  CKStatus status_;

  // Window, then the mirror. char8_t, unlike uint8_t, does not alias the
  // engine's other arrays and members, which then stay in registers.
  std::unique_ptr<char8_t[]> text_;
  // Positions and heads share one index range, so owner_ can name either with one number. The
  // largest index, 16384 + 4096 - 1, still fits an int16_t.
  std::unique_ptr<int16_t[]> link_;   // per position the next older one; then the chain heads
  std::unique_ptr<int16_t[]> owner_;  // per position the link entry that points at it

  int bestLength_ = 0;
  int bestDistance_ = 0;

  uint8_t symbolBuffer_[kSymbolBufferSize] = {};
  int bufferPos_ = 0;
  int flagPos_ = 0;
  // Starting at 1 makes the first shift give zero, so the first symbol opens a flag group.
  unsigned flagMask_ = 1;

  uint16_t left_[kTreeNodes] = {};
  uint16_t right_[kTreeNodes] = {};
  int16_t heap_[kHeapSize] = {};
  int heapCount_ = 0;
  int16_t leafOrder_[kSymbolCount] = {};
  int leafCount_ = 0;
  uint16_t depthCount_[kMaxCodeLength + 1] = {};
  uint16_t symbolFrequency_[kTreeNodes] = {};
  uint8_t symbolLengths_[kSymbolCount] = {};
  uint16_t symbolCodes_[kSymbolCount] = {};
  uint16_t distanceFrequency_[kDistanceNodes] = {};
  uint16_t lengthCodeFrequency_[kLengthCodeNodes] = {};
  uint8_t smallLengths_[kLengthCodeSymbols] = {};  // code-length code, then distance code
  uint16_t smallCodes_[kLengthCodeSymbols] = {};

  uint8_t inputBuffer_[kInputChunkSize] = {};
  int inputCount_ = 0;
  int inputPos_ = 0;
  uint8_t outputBuffer_[kOutputBufferSize] = {};
  int outputCount_ = 0;
  uint32_t bitBuffer_ = 0;
  int pendingBits_ = 0;
};

// The arrays are zeroed, so hashing or comparing beyond the end of a short input reads defined
// bytes.
bool CompressEngine::Allocate() {
  text_.reset(new (std::nothrow) char8_t[windowSize_ + kWindowSlack]());
  link_.reset(new (std::nothrow) int16_t[windowSize_ + kHashChains]());
  owner_.reset(new (std::nothrow) int16_t[windowSize_]());
  return text_ && link_ && owner_;
}

// Puts p at the head of its chain, so a search meets the nearest positions first. Position p must
// not be linked already; StoreByte sees to that by unlinking a slot before reusing it.
void CompressEngine::Insert(int p, unsigned hash) {
  int head = windowSize_ + static_cast<int>(hash);
  int16_t older = link_[head];
  if (older != kNoPosition) owner_[older] = static_cast<int16_t>(p);
  owner_[p] = static_cast<int16_t>(head);
  link_[p] = older;
  link_[head] = static_cast<int16_t>(p);
}

// Cuts the chain at a position about to be overwritten, dropping it and every
// older position behind it in constant time.
void CompressEngine::Unlink(int c) {
  if (owner_[c] != kNoPosition) {
    link_[owner_[c]] = kNoPosition;
    owner_[c] = kNoPosition;
  }
}

void CompressEngine::StoreByte(int c, int byte) {
  Unlink(c);
  text_[c] = static_cast<char8_t>(byte);
  // The first 255 bytes are stored twice to keep the mirror in step with the window.
  if (c < kMirrorBytes) text_[windowSize_ + c] = static_cast<char8_t>(byte);
}

void CompressEngine::FindLongestMatch(int p, unsigned hash) {
  bestLength_ = 0;
  const char8_t* here = &text_[p];
  int q = link_[windowSize_ + static_cast<int>(hash)];
  for (int visited = 0; q != kNoPosition && visited < kMaxCandidates; ++visited, q = link_[q]) {
    const char8_t* there = &text_[q];
    // A candidate that differs at index bestLength_ cannot beat the best match, so this byte is
    // tried first. The first three bytes are checked because different prefixes can share a hash,
    // and MatchLength takes their equality for granted.
    if (here[bestLength_] != there[bestLength_] || here[0] != there[0] || here[1] != there[1] || here[2] != there[2])
      continue;
    int length = MatchLength(here, there);
    if (length <= bestLength_) continue;  // on a tie the nearer candidate stays
    // Stored as one less than the real distance. In a window of 1024 with p = 5 and q = 1020 this
    // gives -1016, then 8 after the wrap, for a real distance of 9.
    int distance = p - q - 1;
    if (distance < 0) distance += windowSize_;
    if (distance >= windowSize_) break;
    bestLength_ = length;
    bestDistance_ = distance;
    if (length == kMaxMatch) break;
  }
}

bool CompressEngine::RunCompressor() {
  // Zero is a valid position, so empty heads and owners need the special mark. The other link
  // entries are written by Insert before a search reaches them.
  std::fill(link_.get() + windowSize_, link_.get() + windowSize_ + kHashChains, kNoPosition);
  std::fill(owner_.get(), owner_.get() + windowSize_, kNoPosition);

  // A read error counts as no input here; Compress finds it afterwards in the storage's status.
  int32_t filled = std::max(input_.ReadBuffer(text_.get(), windowSize_), 0);
  int ahead = filled;
  int p = 0;
  unsigned hash = HashAt(0);

  // The window is consumed once without reading while a long look-ahead is left.
  while (ahead > kFirstPassReserve && !aborted_) {
    FindLongestMatch(p, hash);
    int length = 1;
    if (bestLength_ >= kMinMatch) {
      length = bestLength_;
      QueueSymbol(length + kMatchLengthBias, bestDistance_);
    } else {
      QueueSymbol(text_[p], 0);
    }
    ahead -= length;
    // Every position a match covers is entered too, so later matches can start inside it.
    for (int k = 0; k < length; ++k) {
      Insert(p, hash);
      ++p;
      hash = RollHash(hash, p);
    }
  }

  // The next write position. A full window gives 0, the oldest byte; a shorter input gives the
  // place just after its last byte.
  int c = filled & windowMask_;
  while (ahead < kLookAhead) {
    int byte = NextInputByte();
    if (byte < 0) break;
    StoreByte(c, byte);
    ++ahead;
    c = (c + 1) & windowMask_;
  }

  bool inputEnded = false;
  while (ahead > 0 && !aborted_) {
    FindLongestMatch(p, hash);
    // Once the input has ended, the bytes past it are old window contents that may happen to
    // match. With 2 bytes left, a match of 40 is cut to 2 and goes out as literals.
    int length = std::min(bestLength_, ahead);
    if (length >= kMinMatch) {
      QueueSymbol(length + kMatchLengthBias, bestDistance_);
    } else {
      length = 1;
      QueueSymbol(text_[p], 0);
    }
    // Each byte consumed is replaced by a new one, which keeps the look-ahead constant until the
    // input ends; from then on it shrinks to zero. The slot is stored before p advances because
    // the next hash reads ahead of p.
    for (int k = 0; k < length; ++k) {
      int byte = inputEnded ? -1 : NextInputByte();
      if (byte >= 0) {
        StoreByte(c, byte);
        c = (c + 1) & windowMask_;
      } else {
        inputEnded = true;
        --ahead;
      }
      Insert(p, hash);
      p = (p + 1) & windowMask_;
      hash = RollHash(hash, p);
    }
    // True does not lead to a stored copy in this case, as Compress returns the storage error
    // first.
    if (output_.status().IsError()) return true;
  }

  if (!aborted_) QueueSymbol(kEndSymbol, 0);
  if (!aborted_) EmitBlock();
  if (!aborted_) {
    // Seven zero bits push out a last partial byte: 3 pending bits become 10, so one byte goes out
    // and 2 padding bits are dropped. With none pending, no byte is added.
    PutBits(kFinalPadBits, 0);
    FlushOutputBuffer();
  }
  return aborted_;
}

int CompressEngine::RefillInput() {
  inputPos_ = 0;
  inputCount_ = std::max(input_.ReadBuffer(inputBuffer_, kInputChunkSize), 0);
  return inputCount_ > 0 ? inputBuffer_[inputPos_++] : -1;
}

void CompressEngine::QueueSymbol(int symbol, int distance) {
  flagMask_ >>= 1;
  if (flagMask_ == 0) {
    flagMask_ = 0x80;
    // A block is written before the new symbol is counted, so its frequencies describe exactly the
    // symbols in the buffer.
    if (bufferPos_ >= kBlockLimit) {
      EmitBlock();
      if (aborted_) return;
      bufferPos_ = 0;
    }
    flagPos_ = bufferPos_;
    symbolBuffer_[bufferPos_++] = 0;
  }
  // The low byte is enough, since the flag bit tells EmitBlock whether to add kFirstMatchSymbol
  // back.
  symbolBuffer_[bufferPos_++] = static_cast<uint8_t>(symbol);
  ++symbolFrequency_[symbol];
  if (symbol >= kFirstMatchSymbol) {
    symbolBuffer_[flagPos_] |= static_cast<uint8_t>(flagMask_);
    symbolBuffer_[bufferPos_++] = static_cast<uint8_t>(distance);
    symbolBuffer_[bufferPos_++] = static_cast<uint8_t>(distance >> 8);
    // Distances are grouped by bit width: 0 and 1 have slots of their own, 2 and 3 share slot 2,
    // and 4 to 7 share slot 3.
    ++distanceFrequency_[std::bit_width(static_cast<unsigned>(distance))];
  }
}

void CompressEngine::EmitBlock() {
  int root = BuildHuffmanCode(kSymbolCount, symbolFrequency_, symbolLengths_, symbolCodes_);
  // The root's frequency is the number of buffered symbols, also when a single symbol is the root.
  // The buffer holds fewer than 8192 symbols, so 16 bits suffice.
  const int symbols = symbolFrequency_[root];
  PutBits(kBlockCountBits, static_cast<unsigned>(symbols));
  if (root >= kSymbolCount) {
    CountLengthCodeFrequencies();
    int lengthRoot = BuildHuffmanCode(kLengthCodeSymbols, lengthCodeFrequency_, smallLengths_, smallCodes_);
    if (lengthRoot >= kLengthCodeSymbols) {
      WriteSmallLengths(kLengthCodeSymbols, kZeroRunIndex);
    } else {
      // A count of zero followed by one symbol says that every entry is that symbol. Its code has
      // length 0, so writing it later produces no bits.
      PutBits(kSmallCountBits, 0);
      PutBits(kSmallCountBits, static_cast<unsigned>(lengthRoot));
    }
    WriteSymbolLengths();
  } else {
    PutBits(kSmallCountBits, 0);
    PutBits(kSmallCountBits, 0);
    PutBits(kSymbolCountBits, 0);
    PutBits(kSymbolCountBits, static_cast<unsigned>(root));
  }
  // Reuses the small code tables, so the symbol lengths must be written before this. Without any
  // match the root is 0.
  int distanceRoot = BuildHuffmanCode(kDistanceSlots, distanceFrequency_, smallLengths_, smallCodes_);
  if (distanceRoot >= kDistanceSlots) {
    WriteSmallLengths(kDistanceSlots, kNoZeroRunIndex);
  } else {
    PutBits(kSmallCountBits, 0);
    PutBits(kSmallCountBits, static_cast<unsigned>(distanceRoot));
  }

  unsigned flags = 0;
  int pos = 0;
  for (int k = 0; k < symbols && !aborted_; ++k) {
    // One flag byte serves eight symbols, highest bit first, in the order QueueSymbol set them.
    if (k % 8 == 0) flags = symbolBuffer_[pos++];
    else flags <<= 1;
    if (flags & 0x80) {
      WriteSymbol(symbolBuffer_[pos] + kFirstMatchSymbol);
      WriteDistance(symbolBuffer_[pos + 1] | (symbolBuffer_[pos + 2] << 8));
      pos += 3;
    } else {
      WriteSymbol(symbolBuffer_[pos++]);
    }
  }
  // Clearing the leaves is enough, because the next build assigns the inner nodes before reading
  // them.
  std::fill_n(symbolFrequency_, kSymbolCount, 0);
  std::fill_n(distanceFrequency_, kDistanceSlots, 0);
}

// Min-heap step: the right child is taken only when strictly less frequent,
// and an entry stops above a child of equal frequency. These ties decide the
// code lengths, so they are part of the stream.
void CompressEngine::SiftDown(int position, const uint16_t* frequency) {
  int16_t entry = heap_[position];
  for (int child = 2 * position; child <= heapCount_; child = 2 * position) {
    if (child < heapCount_ && frequency[heap_[child + 1]] < frequency[heap_[child]]) ++child;
    if (frequency[entry] <= frequency[heap_[child]]) break;
    heap_[position] = heap_[child];
    position = child;
  }
  heap_[position] = entry;
}

void CompressEngine::CountLeafDepths(int node, int n, int depth) {
  if (node < n) {
    // Deeper leaves are counted as 16, which leaves the code overfull until LimitCodeLengths
    // repairs it.
    ++depthCount_[std::min(depth, kMaxCodeLength)];
    return;
  }
  CountLeafDepths(left_[node], n, depth + 1);
  CountLeafDepths(right_[node], n, depth + 1);
}

// Folds leaves deeper than 16 back into a complete code of lengths 1 to 16.
void CompressEngine::LimitCodeLengths() {
  uint32_t sum = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) sum += uint32_t{depthCount_[length]} << (kMaxCodeLength - length);
  // The sum counts a leaf of length 16 as 1 and doubles for each bit less. A round drops one leaf
  // of length 16 and splits a shorter leaf into two, one of them for the dropped leaf. The number
  // of leaves stays the same and the sum falls by exactly 1.
  while (sum != kCompleteCodeSum) {
    --depthCount_[kMaxCodeLength];
    for (int length = kMaxCodeLength - 1; length > 0; --length) {
      if (depthCount_[length] != 0) {
        --depthCount_[length];
        depthCount_[length + 1] += 2;
        break;
      }
    }
    --sum;
  }
}

// Returns the root: a symbol below n when fewer than two symbols are used
// (every length then stays 0), else an inner node whose frequency is the total.
int CompressEngine::BuildHuffmanCode(int n, uint16_t* frequency, uint8_t* lengths, uint16_t* codes) {
  std::fill_n(lengths, n, 0);
  heapCount_ = 0;
  // Makes the returned root 0 when no symbol is used at all.
  heap_[1] = 0;
  for (int s = 0; s < n; ++s) {
    if (frequency[s] != 0) heap_[++heapCount_] = static_cast<int16_t>(s);
  }
  if (heapCount_ < 2) {
    codes[heap_[1]] = 0;
    return heap_[1];
  }
  for (int position = heapCount_ / 2; position >= 1; --position) SiftDown(position, frequency);

  leafCount_ = 0;
  int node = n;
  do {
    int first = heap_[1];
    if (first < n) leafOrder_[leafCount_++] = static_cast<int16_t>(first);
    // The first entry is removed, but the second is replaced in place by the merged node, so each
    // round shortens the heap by one.
    heap_[1] = heap_[heapCount_--];
    SiftDown(1, frequency);
    int second = heap_[1];
    if (second < n) leafOrder_[leafCount_++] = static_cast<int16_t>(second);
    frequency[node] = static_cast<uint16_t>(frequency[first] + frequency[second]);
    left_[node] = static_cast<uint16_t>(first);
    right_[node] = static_cast<uint16_t>(second);
    heap_[1] = static_cast<int16_t>(node);
    SiftDown(1, frequency);
    ++node;
  } while (heapCount_ > 1);
  const int root = node - 1;

  std::fill_n(depthCount_, kMaxCodeLength + 1, 0);
  CountLeafDepths(root, n, 0);
  LimitCodeLengths();

  // The least frequent leaves left the heap first and get the longest codes.
  int leaf = 0;
  // Just the number of leaves per length comes from the tree, so lengths changed by the limit need
  // no change to the tree itself.
  for (int length = kMaxCodeLength; length >= 1; --length) {
    for (int k = depthCount_[length]; k > 0; --k) lengths[leafOrder_[leaf++]] = static_cast<uint8_t>(length);
  }

  // Gives codes in order of length, then of symbol. Frequencies 1, 1, 2 yield lengths 2, 2, 1 and
  // codes 10, 11, 0. The array has an extra entry because the loop writes one past the longest
  // length.
  uint16_t start[kMaxCodeLength + 2] = {};
  for (int length = 1; length <= kMaxCodeLength; ++length)
    start[length + 1] = static_cast<uint16_t>((start[length] + depthCount_[length]) << 1);
  for (int s = 0; s < n; ++s) codes[s] = lengths[s] != 0 ? start[lengths[s]]++ : 0;
  return root;
}

// Has to split zero runs exactly as WriteSymbolLengths does; a symbol written there but not
// counted here would have no code. Trailing zeros are left out in both.
void CompressEngine::CountLengthCodeFrequencies() {
  std::fill_n(lengthCodeFrequency_, kLengthCodeSymbols, 0);
  int count = kSymbolCount;
  while (count > 0 && symbolLengths_[count - 1] == 0) --count;
  for (int i = 0; i < count;) {
    int length = symbolLengths_[i++];
    if (length != 0) {
      ++lengthCodeFrequency_[length + kLengthSymbolBias];
      continue;
    }
    int run = 1;
    while (i < count && symbolLengths_[i] == 0) ++i, ++run;
    if (run <= 2) {
      lengthCodeFrequency_[0] += static_cast<uint16_t>(run);
    } else if (run < kLongRunBase - 1) {
      ++lengthCodeFrequency_[1];
    } else if (run == kLongRunBase - 1) {
      ++lengthCodeFrequency_[0];
      ++lengthCodeFrequency_[1];
    } else {
      ++lengthCodeFrequency_[2];
    }
  }
}

void CompressEngine::WriteSmallLengths(int n, int zeroRunIndex) {
  while (n > 0 && smallLengths_[n - 1] == 0) --n;
  PutBits(kSmallCountBits, static_cast<unsigned>(n));
  for (int i = 0; i < n;) {
    int length = smallLengths_[i++];
    if (length < kLongLengthMark) {
      PutBits(kShortLengthBits, static_cast<unsigned>(length));
    } else {
      // 111, then length - 7 further ones and a zero.
      PutBits(length - kShortLengthBits, (1u << (length - kShortLengthBits)) - 2);
    }
    // Right after this index up to three zero lengths are skipped and their number is written
    // instead. The distance code passes kNoZeroRunIndex.
    if (i == zeroRunIndex) {
      while (i < kZeroRunIndex + 3 && smallLengths_[i] == 0) ++i;
      PutBits(kZeroRunBits, static_cast<unsigned>(i - kZeroRunIndex));
    }
  }
}

void CompressEngine::WriteSymbolLengths() {
  int count = kSymbolCount;
  while (count > 0 && symbolLengths_[count - 1] == 0) --count;
  PutBits(kSymbolCountBits, static_cast<unsigned>(count));
  for (int i = 0; i < count;) {
    int length = symbolLengths_[i++];
    if (length != 0) {
      WriteSmallCode(length + kLengthSymbolBias);
      continue;
    }
    int run = 1;
    while (i < count && symbolLengths_[i] == 0) ++i, ++run;
    if (run <= 2) {
      for (int k = 0; k < run; ++k) WriteSmallCode(0);
    } else if (run < kLongRunBase - 1) {
      WriteSmallCode(1);
      // Runs are stored less their base. A run of kLongRunBase - 1 lies between the reach of the
      // two forms, so the branch below writes one zero separately and the rest as a short run.
      PutBits(kShortRunBits, static_cast<unsigned>(run - kShortRunBase));
    } else if (run == kLongRunBase - 1) {
      WriteSmallCode(0);
      WriteSmallCode(1);
      PutBits(kShortRunBits, static_cast<unsigned>(run - 1 - kShortRunBase));
    } else {
      WriteSmallCode(2);
      PutBits(kLongRunBits, static_cast<unsigned>(run - kLongRunBase));
    }
  }
}

void CompressEngine::WriteDistance(int distance) {
  int slot = std::bit_width(static_cast<unsigned>(distance));
  WriteSmallCode(slot);
  // The slot implies the top bit, which PutBits masks off: distance 5 is 101, so slot 3 is
  // followed by 01.
  if (slot >= 2) PutBits(slot - 1, static_cast<unsigned>(distance));
}

// Bits go out most significant first; pending bits stay below 8 between calls.
void CompressEngine::PutBits(int n, unsigned value) {
  if (n == 0 || aborted_) return;
  // At most 7 bits are pending, so even a 16-bit code leaves the 32-bit buffer room to spare.
  bitBuffer_ = (bitBuffer_ << n) | (value & ((1u << n) - 1));
  pendingBits_ += n;
  while (pendingBits_ >= 8) {
    pendingBits_ -= 8;
    PutByte(static_cast<uint8_t>(bitBuffer_ >> pendingBits_));
  }
  bitBuffer_ &= (1u << pendingBits_) - 1;
}

void CompressEngine::PutByte(uint8_t byte) {
  if (outputCount_ == kOutputBufferSize) {
    FlushOutputBuffer();
    if (aborted_) return;
  }
  outputBuffer_[outputCount_++] = byte;
}

void CompressEngine::FlushOutputBuffer() {
  if (outputCount_ == 0) return;
  if (failUncompressible_) {
    countedOutput_ += static_cast<uint32_t>(outputCount_);
    // The test comes before the write. For 1000 input bytes the first 512 go out, and a second
    // full chunk would reach 1024, so the run is abandoned. CopyStored later seeks back over what
    // was already written.
    if (countedOutput_ >= inputSize_) {
      aborted_ = true;
      outputCount_ = 0;
      return;
    }
  }
  output_.WriteBuffer(outputBuffer_, outputCount_);
  outputCount_ = 0;
}

}  // namespace

CKLhCompressor::CKLhCompressor(int16_t level, int16_t failUncompressible)
    : CKCompressor(kEngineType, kEngineName), level_(level), failUncompressible_(failUncompressible) {}

CKLhCompressor::~CKLhCompressor() { tag_ = 0; }

void* CKLhCompressor::operator new(std::size_t size) { return ::operator new(size); }
void* CKLhCompressor::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}
void CKLhCompressor::operator delete(void* block) noexcept { ::operator delete(block); }

void CKLhCompressor::CopyStored(CKStorage& input, CKStorage& output, int32_t inputStart, int32_t outputStart) {
  input.Seek(inputStart);
  output.Seek(outputStart);
  // The compression pass may have read the input already, so the checksum starts again along with
  // the data.
  input.InitCrc32(kCrcSeed);
  level_ = kStoredLevel;
  for (int byte = input.ReadChar(); byte >= 0; byte = input.ReadChar()) {
    if (output.WriteChar(byte) < 0) break;
  }
}

int32_t CKLhCompressor::Compress(CKStorage& input, CKStorage& output) {
  // Must come before the positions are taken, since it opens the storages; its lifetime covers
  // every return below.
  CKOpenFiles openFiles(input, output);
  if (TakeStorageError(status(), input, output)) return status().code();
  const int32_t inputStart = input.Tell();
  const int32_t outputStart = output.Tell();
  input.InitCrc32(kCrcSeed);

  bool store = level_ == kStoredLevel;
  if (!store) {
    if (!IsCodedLevel(level_)) {
      return status().SetError(kCKIllegalParameter,
                               "Incorrect compression level parameter passed to compressor.  Compression level = %d",
                               level_);
    }
    // The engine carries its buffers and code tables as members, so it is placed on the heap
    // rather than the stack.
    std::unique_ptr<CompressEngine> engine(new (std::nothrow) CompressEngine(
        input, output, WindowExponentOfLevel(level_), failUncompressible_ != 0));
    if (engine == nullptr || !engine->Allocate())
      return status().SetError(kCKMemoryAllocationFailure, "Memory allocation failure in compression startup");
    store = engine->RunCompressor();
    if (engine->status().IsError()) {
      status().CopyFrom(engine->status());
      return status().code();
    }
    // Storage errors are dealt with before the fallback, so a failed read or write does not start
    // a stored copy.
    if (input.status().IsError() || output.status().IsError()) return FinalStatus(status(), input, output);
  }
  if (store) CopyStored(input, output, inputStart, outputStart);
  return FinalStatus(status(), input, output);
}

int32_t CKLhCompressor::WriteEngineData(CKStorage& storage) { return WriteLevelData(storage, level_); }

int32_t CKLhCompressor::ReadEngineData(CKStorage& storage) { return ReadLevelData(storage, status(), level_); }

// The caller owns the result, which is also null when memory runs out. The copy takes the current
// level, so after a fallback it stores as well.
CKCompressor* CKLhCompressor::Clone(int16_t engineType) const {
  if (engineType != kEngineType && engineType != kAnyEngineType) return nullptr;
  return new (std::nothrow) CKLhCompressor(level_, failUncompressible_);
}
