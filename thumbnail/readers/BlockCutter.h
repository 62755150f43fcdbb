#pragma once
// The block cut that most readers share: records [0, count) fall into colour
// blocks at the records that end one. Such a record belongs to no block; when
// it opens a block it is stepped over and makes none, though the colour still
// moves on when it is a colour change.
#include <cstdint>

namespace thumb {

// endsBlock(i) -> bool. replay(i) is called for each record of a block in
// turn and finishBlock() once after them. atEnder(i, closesBlock) is called for
// each record that ends a block (closesBlock true) or is stepped over as the
// opening of one (false); it returns false to stop reading there.
template <typename EndsBlock, typename Replay, typename FinishBlock, typename AtEnder>
void CutBlocks(int64_t count, EndsBlock endsBlock, Replay replay, FinishBlock finishBlock,
               AtEnder atEnder) {
  int64_t i = 0;
  while (i < count) {
    bool closesBlock = false;
    if (!endsBlock(i)) {
      for (; i < count && !endsBlock(i); ++i) replay(i);
      finishBlock();
      if (i >= count) break;
      closesBlock = true;
    }
    if (!atEnder(i, closesBlock)) break;
    ++i;
  }
}

}  // namespace thumb
