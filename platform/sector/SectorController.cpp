#include "SectorController.h"

namespace sector {

namespace {

// No drive behind it: every sector call fails, the parameter tables are
// remembered so a restore hands back what was saved.
class NoDriveController : public SectorController {
 public:
  int16_t ReadSector32(uint8_t, std::string&, int16_t, uint8_t, uint8_t, uint8_t) override { return kSectorFailed; }
  int16_t WriteSector32(uint8_t, const std::string&, int16_t, uint8_t, uint8_t, uint8_t) override {
    return kSectorFailed;
  }
  int16_t FormatTrack32(uint8_t, const std::string&, int16_t, uint8_t, uint8_t, uint8_t) override {
    return kSectorFailed;
  }
  void SetVector25632() override {}
  void SetVector51232() override {}
  void SetDiscDSDD32() override {}
  void SetDiscDSHD32() override {}
  ControllerVector SaveVector32() override { return current_; }
  int16_t RestoreVector32(ControllerVector vector) override {
    current_ = vector;
    return kSectorDone;
  }
  void ResetDiscController32() override {}
  int SettleMillisecondsAfterRestore() const override { return 0; }

 private:
  ControllerVector current_;
};

std::unique_ptr<SectorController>& Installed() {
  thread_local std::unique_ptr<SectorController> controller;
  return controller;
}

}  // namespace

SectorController& Controller() {
  auto& installed = Installed();
  if (!installed) installed = std::make_unique<NoDriveController>();
  return *installed;
}

std::unique_ptr<SectorController> SetController(std::unique_ptr<SectorController> controller) {
  std::unique_ptr<SectorController> previous = std::move(Installed());
  Installed() = std::move(controller);
  return previous;
}

}  // namespace sector
