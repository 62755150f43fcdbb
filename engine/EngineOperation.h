#pragma once
// Marks an engine operation as running for its lifetime. The operations share
// fixed temporary names in WorkFolder and module state, so one started from a
// message handler while another runs (the block copies and waits let messages
// run) would corrupt it: such a call raises instead.
namespace engine {

class EngineOperation {
 public:
  EngineOperation();  // raises 5 when another operation is running
  ~EngineOperation();
  EngineOperation(const EngineOperation&) = delete;
  EngineOperation& operator=(const EngineOperation&) = delete;
};

}  // namespace engine
