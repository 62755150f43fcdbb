// Loading a design: the one place that knows both the design and the readers
// that fill it, so the design itself stays below its readers.
#include <new>

#include "ThumbDesign.h"
#include "ThumbFormat.h"
#include "readers/Readers.h"

namespace thumb {

int32_t CThumbDesign::LoadThumbDesign(const std::string& path) {
  ClearDesign();
  const ReaderEntry* reader = FindReader(GetThumbFormat(path));
  if (!reader) return kThumbNoReader;
  DesignBuilder builder(*this);
  try {
    return reader->read(path, builder);
  } catch (const std::bad_alloc&) {
    return reader->noMemoryResult;
  } catch (...) {
    return kThumbUnreadable;
  }
}

}  // namespace thumb
