/*
 * Merges storage errors into an engine's status and saves or restores the engine's level. The
 * restoring side takes the size and the level in the order the saving side puts them.
 */
#include "LzHuffFormat.h"

namespace lzhuff {

namespace {
constexpr int16_t kEngineDataSize = 2;
}

int32_t FinalStatus(CKStatus& engineStatus, const CKStorage& input, const CKStorage& output) {
  // The result can be ignored: engineStatus holds either the copied storage error or what the
  // engine had already recorded.
  TakeStorageError(engineStatus, input, output);
  return engineStatus.code();
}

bool TakeStorageError(CKStatus& engineStatus, const CKStorage& input, const CKStorage& output) {
  if (input.status().IsError()) {
    engineStatus.CopyFrom(input.status());
  } else if (output.status().IsError()) {
    engineStatus.CopyFrom(output.status());
  } else {
    return false;
  }
  return true;
}

int32_t WriteLevelData(CKStorage& storage, int16_t level) {
  int32_t result = storage.WriteShort(kEngineDataSize);
  return result == kCKSuccess ? storage.WriteShort(level) : result;
}

int32_t ReadLevelData(CKStorage& storage, CKStatus& status, int16_t& level) {
  int16_t size = 0;
  if (storage.ReadShort(size) != kCKSuccess) {
    status.CopyFrom(storage.status());
    return status.code();
  }
  if (size != kEngineDataSize)
    return status.SetError(kCKAssertionError, "temp == 2: ReadEngineData: engine data size is not 2, it should be");
  // Read into a local first, so a failed read leaves the caller's level unchanged.
  int16_t stored = 0;
  if (storage.ReadShort(stored) != kCKSuccess) {
    status.CopyFrom(storage.status());
    return status.code();
  }
  level = stored;
  return kCKSuccess;
}

}  // namespace lzhuff
