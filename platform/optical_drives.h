// Where game discs are: the mount points of CD/DVD file systems. The drives are asked afresh
// at every search, so a disc inserted while the game waits for it is found.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

class OpticalDrives {
 public:
  virtual ~OpticalDrives() = default;
  // The mount points to search, in search order.
  virtual std::vector<std::filesystem::path> MountPoints() const = 0;
};

// The system's mounted discs: file systems of type iso9660 or udf in /proc/self/mounts,
// sorted by mount point.
class SystemOpticalDrives final : public OpticalDrives {
 public:
  std::vector<std::filesystem::path> MountPoints() const override;
};

// A list the test gives and may change between searches, searched in the order given.
class FixedOpticalDrives final : public OpticalDrives {
 public:
  explicit FixedOpticalDrives(std::vector<std::filesystem::path> mount_points = {})
      : mount_points_(std::move(mount_points)) {}
  std::vector<std::filesystem::path> MountPoints() const override { return mount_points_; }
  void Set(std::vector<std::filesystem::path> mount_points) {
    mount_points_ = std::move(mount_points);
  }

 private:
  std::vector<std::filesystem::path> mount_points_;
};

// The optical mount points of a mount table in the format of /proc/self/mounts (device, mount
// point, type, options, two numbers; spaces and other bytes in the mount point escaped as
// "\ooo"), sorted and without repeats.
std::vector<std::filesystem::path> ParseOpticalMounts(std::string_view mount_table);

}  // namespace platform
