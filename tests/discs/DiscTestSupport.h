#pragma once
// Shared helpers of the disc tests: a scratch folder that is also the
// settings folder, drive letters pointed at images in it, fresh disc and
// engine state, and a medium that fails sectors on purpose.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "BinaryFile.h"
#include "DiscMedium.h"
#include "DriveMedia.h"
#include "EngineOperation.h"
#include "ModuleState.h"
#include "SectorController.h"
#include "discs/DiscState.h"

namespace disctest {

class DiscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hoop-disc-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ + "/config/Vorla");
    std::filesystem::create_directories(folder_ + "/work");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    engine::Module() = engine::ModuleState{};
    engine::Module().workFolder = folder_ + "/work";
    engine::Module().maxStitchLen = 50;
    engine::Module().platformId = 1;
    engine::disc::Disc() = engine::disc::DiscState{};
    sector::SetController(nullptr);
    ForgetMedia();
  }
  void TearDown() override {
    ForgetMedia();
    engine::disc::Disc() = engine::disc::DiscState{};
    engine::Module() = engine::ModuleState{};
    std::filesystem::remove_all(folder_);
  }
  static void ForgetMedia() {
    for (uint8_t d = 0; d < 2; ++d) sector::InstallMedium(d, nullptr);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  // Points the drives at images of the scratch folder.
  void SetDrives(const std::string& a, const std::string& b = "") {
    std::string text = "[Drives]\nA=" + a + "\n";
    if (!b.empty()) text += "B=" + b + "\n";
    WriteSettings(text);
  }
  void WriteSettings(const std::string& text) {
    rt::WriteFileReplacing(folder_ + "/config/Vorla/Hoopsector.ini", text);
  }
  std::string folder_;
};

// Passes every call to the medium it wraps, except that the sectors given
// fail: a count of tries, or for ever (-1).
class FaultyMedium : public sector::DiscMedium {
 public:
  explicit FaultyMedium(std::shared_ptr<sector::DiscMedium> inner) : inner_(std::move(inner)) {}
  void FailReads(uint8_t c, uint8_t h, uint8_t s, int times) { readFailures_[{c, h, s}] = times; }
  void FailWrites(uint8_t c, uint8_t h, uint8_t s, int times) { writeFailures_[{c, h, s}] = times; }
  int readCalls = 0;
  int writeCalls = 0;

  sector::MediumStatus ReadSector(const sector::SectorRequest& r, std::string& bytes) override {
    ++readCalls;
    if (Fails(readFailures_, r)) return sector::MediumStatus::DataError;
    return inner_->ReadSector(r, bytes);
  }
  sector::MediumStatus WriteSector(const sector::SectorRequest& r, const std::string& bytes) override {
    ++writeCalls;
    if (Fails(writeFailures_, r)) return sector::MediumStatus::Failed;
    return inner_->WriteSector(r, bytes);
  }
  sector::MediumStatus FormatTrack(uint8_t c, uint8_t h, sector::Density d, uint8_t n,
                                   const std::vector<sector::SectorId>& ids, uint8_t fill) override {
    return inner_->FormatTrack(c, h, d, n, ids, fill);
  }
  std::optional<sector::TrackLayout> LayoutOf(uint8_t c, uint8_t h) override { return inner_->LayoutOf(c, h); }
  sector::MediumStatus Flush() override { return inner_->Flush(); }
  void Discard() override { inner_->Discard(); }
  std::string FailureText() const override { return inner_->FailureText(); }
  bool Lock(double waitSeconds) override { return inner_->Lock(waitSeconds); }
  void Unlock() override { inner_->Unlock(); }
  bool IsPhysicalDrive() const override { return false; }

 private:
  using Key = std::tuple<uint8_t, uint8_t, uint8_t>;
  static bool Fails(std::map<Key, int>& failures, const sector::SectorRequest& r) {
    auto it = failures.find({r.cylinder, r.head, r.sector});
    if (it == failures.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    return true;
  }
  std::shared_ptr<sector::DiscMedium> inner_;
  std::map<Key, int> readFailures_, writeFailures_;
};

// The files a transfer left in the engine's work folder, its lock file aside.
inline std::vector<std::string> LeftInWorkFolder() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(engine::Module().workFolder))
    if (e.path().filename() != engine::kWorkFolderLockName) names.push_back(e.path().filename().string());
  return names;
}

// The entries of a listing text, each ended by a zero byte.
inline std::vector<std::string> ListedEntries(const std::string& files) {
  std::vector<std::string> entries;
  for (size_t at = 0; at < files.size();) {
    size_t end = files.find('\0', at);
    entries.push_back(files.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

inline std::vector<sector::SectorId> Ids(uint8_t c, uint8_t h, std::initializer_list<int> numbers, uint8_t n) {
  std::vector<sector::SectorId> ids;
  for (int s : numbers) ids.push_back({c, h, static_cast<uint8_t>(s), n});
  return ids;
}

}  // namespace disctest
