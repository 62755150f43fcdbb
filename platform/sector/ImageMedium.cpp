#include "ImageMedium.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "BinaryFile.h"
#include "ImageFile.h"
#include "ImdImage.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace sector {

namespace {

constexpr int kCylinders = 80;
constexpr int kHeads = 2;
constexpr uint8_t kFlatSizeCode = 2;
constexpr int kFlatSectorBytes = 512;
constexpr int kDoubleDensitySectors = 9;
constexpr int kHighDensitySectors = 18;

int FlatSectorsPerTrack(Density density) {
  return density == Density::Double ? kDoubleDensitySectors : kHighDensitySectors;
}

struct FileStamp {
  bool exists = false;
  bool regular = false;  // a FIFO, device or folder holds no image
  bool writable = false;
  long long size = 0;
  long long modified = 0;
  unsigned long long inode = 0;  // an image replaced by a rename within one clock tick keeps size and time
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return {true, S_ISREG(st.st_mode), (st.st_mode & 0222) != 0, static_cast<long long>(st.st_size), modified,
          static_cast<unsigned long long>(st.st_ino)};
}

// Nothing but a regular file holds an image: a FIFO or a device would block
// the read or never end it, and is never opened.
bool HoldsImage(const FileStamp& stamp) { return stamp.exists && stamp.regular; }

std::optional<ImdImage> ParseFlat(const std::string& bytes) {
  Density density;
  if (bytes.size() == static_cast<size_t>(kFlatDoubleDensityBytes)) density = Density::Double;
  else if (bytes.size() == static_cast<size_t>(kFlatHighDensityBytes)) density = Density::High;
  else return std::nullopt;
  int perTrack = FlatSectorsPerTrack(density);
  ImdImage image;
  size_t at = 0;
  for (int c = 0; c < kCylinders; ++c)
    for (int h = 0; h < kHeads; ++h) {
      ImageTrack& track = image.tracks[{static_cast<uint8_t>(c), static_cast<uint8_t>(h)}];
      track.density = density;
      track.sizeCode = kFlatSizeCode;
      for (int s = 1; s <= perTrack; ++s, at += kFlatSectorBytes) {
        ImageSector sector;
        sector.id = {static_cast<uint8_t>(c), static_cast<uint8_t>(h), static_cast<uint8_t>(s), kFlatSizeCode};
        sector.bytes = bytes.substr(at, kFlatSectorBytes);
        track.sectors.push_back(std::move(sector));
      }
    }
  return image;
}

// A flat image holds exactly sectors 1 to n of 512 bytes, addressed as
// their own track side, at one density for the whole disc.
bool FitsFlat(const ImdImage& image, uint8_t cylinder, uint8_t head, Density density, uint8_t sizeCode,
              const std::vector<SectorId>& ids) {
  if (cylinder >= kCylinders || head >= kHeads || sizeCode != kFlatSizeCode) return false;
  if (ids.size() != static_cast<size_t>(FlatSectorsPerTrack(density))) return false;
  for (const auto& [key, track] : image.tracks)
    if (key != TrackKey{cylinder, head} && track.density != density) return false;
  std::vector<bool> seen(ids.size() + 1, false);
  for (const SectorId& id : ids) {
    if (id.cylinder != cylinder || id.head != head || id.sizeCode != sizeCode) return false;
    if (id.sector < 1 || id.sector > ids.size() || seen[id.sector]) return false;
    seen[id.sector] = true;
  }
  return true;
}

std::string SerializeFlat(const ImdImage& image) {
  Density density = image.tracks.empty() ? Density::Double : image.tracks.begin()->second.density;
  int perTrack = FlatSectorsPerTrack(density);
  std::string out;
  out.reserve(static_cast<size_t>(kCylinders * kHeads * perTrack * kFlatSectorBytes));
  for (int c = 0; c < kCylinders; ++c)
    for (int h = 0; h < kHeads; ++h) {
      auto it = image.tracks.find({static_cast<uint8_t>(c), static_cast<uint8_t>(h)});
      for (int s = 1; s <= perTrack; ++s) {
        std::string bytes(kFlatSectorBytes, '\0');
        if (it != image.tracks.end())
          for (const ImageSector& sector : it->second.sectors)
            if (sector.id.sector == s && !sector.bytes.empty()) bytes = sector.bytes;
        out += bytes;
      }
    }
  return out;
}

class ImageMedium : public DiscMedium {
 public:
  ImageMedium(std::string path, bool imd) : path_(std::move(path)), imd_(imd) {}
  ~ImageMedium() override { Flush(); }

  MediumStatus ReadSector(const SectorRequest& request, std::string& bytes) override {
    ImageSector* sector = nullptr;
    MediumStatus status = Find(request, sector);
    if (status != MediumStatus::Done) return status;
    if (sector->bytes.empty() || sector->dataError) return MediumStatus::DataError;
    bytes = sector->bytes;
    return MediumStatus::Done;
  }

  MediumStatus WriteSector(const SectorRequest& request, const std::string& bytes) override {
    ImageSector* sector = nullptr;
    MediumStatus status = Find(request, sector);
    if (status != MediumStatus::Done) return status;
    if (!stamp_.writable) return MediumStatus::WriteProtected;
    size_t size = static_cast<size_t>(SectorBytesOfSizeCode(request.sizeCode));
    if (bytes.size() < size) return MediumStatus::Failed;
    sector->bytes = bytes.substr(0, size);
    sector->dataError = false;
    sector->deleted = false;
    dirty_ = true;
    return MediumStatus::Done;
  }

  MediumStatus FormatTrack(uint8_t cylinder, uint8_t head, Density density, uint8_t sizeCode,
                           const std::vector<SectorId>& ids, uint8_t fill) override {
    MediumStatus status = Load();
    // No image yet, or an empty file made for one: the format makes the image.
    if (status == MediumStatus::NotReady && (!stamp_.exists || (stamp_.regular && stamp_.size == 0)))
      status = CreateEmpty();
    if (status != MediumStatus::Done) return status;
    if (!stamp_.writable) return MediumStatus::WriteProtected;
    if (ids.empty() || SectorBytesOfSizeCode(sizeCode) == 0 || !LayoutFits(density, sizeCode, ids.size()))
      return MediumStatus::LayoutUnfit;
    if (!imd_ && !FitsFlat(image_, cylinder, head, density, sizeCode, ids)) return MediumStatus::LayoutUnfit;
    ImageTrack track;
    track.density = density;
    track.sizeCode = sizeCode;
    for (const SectorId& id : ids) {
      ImageSector sector;
      sector.id = id;
      sector.id.sizeCode = sizeCode;  // the controller writes every ID with the track's size code
      sector.bytes.assign(static_cast<size_t>(SectorBytesOfSizeCode(sizeCode)), static_cast<char>(fill));
      track.sectors.push_back(std::move(sector));
    }
    image_.tracks[{cylinder, head}] = std::move(track);
    dirty_ = true;
    return MediumStatus::Done;
  }

  std::optional<TrackLayout> LayoutOf(uint8_t cylinder, uint8_t head) override {
    if (Load() != MediumStatus::Done) return std::nullopt;
    auto it = image_.tracks.find({cylinder, head});
    if (it == image_.tracks.end()) return std::nullopt;
    TrackLayout layout{it->second.density, it->second.sizeCode, {}};
    for (const ImageSector& s : it->second.sectors) layout.ids.push_back(s.id);
    return layout;
  }

  // A link to an image is written through: the file it names is replaced,
  // the link stays.
  MediumStatus Flush() override {
    if (!dirty_) return MediumStatus::Done;
    failure_.clear();
    bool saved = SaveImageReplacing(LinkTarget(path_), imd_ ? SerializeImd(image_) : SerializeFlat(image_), lock_,
                                    failure_);
    dirty_ = false;
    if (!saved) {
      // What did not reach the file is not on the disc: the file is read again.
      loaded_ = false;
      return MediumStatus::Failed;
    }
    stamp_ = StampOf(path_);
    return MediumStatus::Done;
  }

  void Discard() override {
    if (!dirty_) return;
    dirty_ = false;
    loaded_ = false;
  }

  std::string FailureText() const override { return failure_; }

  bool Lock(double waitSeconds) override {
    if (lockDepth_ > 0 || lock_.Acquire(LinkTarget(path_), waitSeconds)) {
      ++lockDepth_;
      return true;
    }
    return false;
  }

  void Unlock() override {
    if (lockDepth_ > 0 && --lockDepth_ == 0) lock_.Release();
  }

  bool IsPhysicalDrive() const override { return false; }
  void Revalidate() override { lookAgain_ = true; }

 private:
  // The image as the file holds it now, unless changes are pending.
  // The file is looked at again only when asked to (Revalidate): a call of
  // the disc routines makes hundreds of sector accesses.
  MediumStatus Load() {
    if (dirty_) return MediumStatus::Done;
    if (loaded_ && !lookAgain_) return HoldsImage(stamp_) ? MediumStatus::Done : MediumStatus::NotReady;
    lookAgain_ = false;
    FileStamp now = StampOf(path_);
    if (loaded_ && now == stamp_) return HoldsImage(stamp_) ? MediumStatus::Done : MediumStatus::NotReady;
    stamp_ = now;
    loaded_ = true;
    image_ = {};
    if (!HoldsImage(now)) return MediumStatus::NotReady;
    std::optional<ImdImage> parsed;
    try {
      std::string bytes = rt::ReadWholeFile(path_, kFlatHighDensityBytes * 4);
      parsed = imd_ ? ParseImd(bytes) : ParseFlat(bytes);
    } catch (const rt::RuntimeError&) {
    }
    // A file that is no image of its kind is a disc the drive cannot read.
    if (!parsed) {
      loaded_ = false;
      return MediumStatus::NotReady;
    }
    image_ = std::move(*parsed);
    return MediumStatus::Done;
  }

  MediumStatus CreateEmpty() {
    image_ = {};
    if (imd_) image_.comment = NewImdComment();
    stamp_ = {true, true, true, 0, 0, 0};
    loaded_ = true;
    return MediumStatus::Done;
  }

  MediumStatus Find(const SectorRequest& request, ImageSector*& found) {
    MediumStatus status = Load();
    if (status != MediumStatus::Done) return status;
    auto it = image_.tracks.find({request.cylinder, request.head});
    if (it == image_.tracks.end()) return MediumStatus::NoSuchSector;
    ImageTrack& track = it->second;
    if (track.density != request.density || track.sizeCode != request.sizeCode) return MediumStatus::NoSuchSector;
    for (ImageSector& sector : track.sectors)
      if (sector.id.sector == request.sector && sector.id.cylinder == request.cylinder) {
        found = &sector;
        return MediumStatus::Done;
      }
    return MediumStatus::NoSuchSector;
  }

  std::string path_;
  bool imd_;
  ImdImage image_;
  FileStamp stamp_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool lookAgain_ = false;
  ImageLock lock_;
  int lockDepth_ = 0;
  std::string failure_;
};

}  // namespace

std::unique_ptr<DiscMedium> OpenImageMedium(const std::string& path) {
  return std::make_unique<ImageMedium>(path, rt::EndsWithNoCase(path, ".imd"));
}

// The raw track: 6,250 bytes at 250 kbps and 12,500 at 500 kbps for one turn
// at 300 rpm; the index gap takes its share and every sector adds its
// address mark, ID, CRCs, syncs and the gaps between fields.
bool LayoutFits(Density density, uint8_t sizeCode, size_t sectorCount) {
  constexpr size_t kTrackStart = 146;
  constexpr size_t kPerSectorOverhead = 62;
  size_t raw = density == Density::Double ? 6250 : 12500;
  size_t size = static_cast<size_t>(SectorBytesOfSizeCode(sizeCode));
  if (size == 0) return false;
  return kTrackStart + sectorCount * (size + kPerSectorOverhead) <= raw;
}

}  // namespace sector
