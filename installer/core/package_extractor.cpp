/*
 * Extracts the subtree below one package entry into a target folder, decoding its files on a pool
 * of worker threads. Run walks the tree in pre-order. Enter creates each folder and submits each
 * file to the pool, where Decode streams the file's compressed bytes through that worker's own
 * decoder into a staged file. Workers report only through Finished, into mutex-guarded lists, and
 * Collect moves those lists into the calling thread's state after every entry and once the pool is
 * idle. Folder times are applied last, children before parents.
 */
#include "installer/core/package_extractor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "common/files/staged_file.h"
#include "common/files/temporary_files.h"
#include "common/files/utf8_path.h"
#include "installer/core/budget_pool.h"
#include "installer/core/file_times.h"
#include "installer/core/lzma_codec.h"
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;
using common::files::StagedFile;

class Extractor {
 public:
  // Members initialise in declaration order. So decoders_ (one per worker thread) exists before
  // packages_ and pool_ size themselves from it, and tree_ and top_ are set before pool_ calls
  // LargestWindow.
  Extractor(OpenedPackage& package, std::size_t top, fs::path target, InstallerView* view)
      : package_(package),
        tree_(package.tree),
        top_(top),
        target_(std::move(target)),
        view_(view),
        decoders_(WorkerThreads()),
        packages_(decoders_.size()),
        pool_(decoders_.size(), LargestWindow()) {}

  PackageOutcome Run() {
    std::error_code error;
    fs::create_directories(target_, error);
    if (error) {
      return PackageOutcome::Failure(PackageStatus::kFailed,
                                     "cannot create " + common::files::Utf8Of(target_) + ": " + error.message());
    }
    common::files::RemoveStaleTemporaryFiles(target_, true);
    tree_.Walk(
        top_, [this](std::size_t index) { return Enter(index); }, [this](std::size_t index) { return Leave(index); });
    // Files submitted during the walk may still be decoding. Waiting for the pool and collecting
    // once more makes every worker's result count before the outcome is built.
    pool_.WaitForAll();
    Collect();
    // Writing into a folder changes its times, so they are set last.
    for (const std::size_t folder : folders_) Apply(folder);
    // Damage goes after the write failures and makes the status kBadInput even when files also
    // failed; written_ is returned in every case.
    if (!damage_.empty()) {
      failures_.push_back(damage_);
      return {PackageStatus::kBadInput, failures_, written_};
    }
    if (!failures_.empty()) return {PackageStatus::kFailed, failures_, written_};
    return {PackageStatus::kDone, {}, written_};
  }

 private:
  // The largest decoder window that any file below top needs, used to size the pool; it is 0 when
  // the subtree holds no file. For files of 1000 and 100000 bytes, WindowFor gives 4 KiB and 128
  // KiB, so the result is 128 KiB.
  std::uint32_t LargestWindow() const {
    std::uint32_t largest = 0;
    tree_.Walk(top_, [&](std::size_t index) {
      if (tree_[index].IsFile()) largest = std::max(largest, WindowFor(tree_[index].size));
      return true;
    });
    return largest;
  }

  fs::path PlaceOf(std::size_t index) const { return target_ / PathFromUtf8(tree_.PathBelow(top_, index, '/')); }

  // A childless folder's times can be queued at once, while a folder with children waits for Leave
  // so that its children come first. Returns false once any damage has been collected, including
  // damage from workers that finished in the meantime.
  bool Enter(std::size_t index) {
    const fs::path place = PlaceOf(index);
    if (tree_[index].IsFile()) {
      WriteFile(index, place);
    } else {
      std::error_code error;
      fs::create_directories(place, error);
      if (error || !fs::is_directory(place, error)) {
        Failed(place, "cannot create the folder");
      } else if (!tree_[index].HasChildren()) {
        folders_.push_back(index);
      }
    }
    Collect();
    return damage_.empty();
  }

  bool Leave(std::size_t index) {
    // Only a folder that exists when the walk leaves it is queued for its times.
    if (!tree_[index].IsFile() && tree_[index].HasChildren() && fs::is_directory(PlaceOf(index))) {
      folders_.push_back(index);
    }
    return damage_.empty();
  }

  void WriteFile(std::size_t index, const fs::path& place) {
    const PackageEntry& entry = tree_[index];
    if (IsReadOnlyFile(place)) {
      Failed(place, "it is read-only; the old file is kept");
    } else if (entry.size > 0 && entry.data_offset == 0) {
      Failed(place, "the package holds no data for it");
    } else {
      pool_.Submit(WindowFor(entry.size), [this, index, place](std::size_t worker) { Decode(worker, index, place); });
    }
  }

  // On a worker thread: everything it finds goes through Finished.
  void Decode(std::size_t worker, std::size_t index, const fs::path& place) {
    const PackageEntry& entry = tree_[index];
    StagedFile file(place);
    if (const int error = file.Open(); error != 0)
      return Finished(index, "cannot write " + common::files::Utf8Of(place) + ": " + std::strerror(error), {});
    // Each worker reads through a handle of its own, so reads need no lock.
    common::files::FileHandle& package = packages_[worker];
    if (!package) package.reset(common::files::OpenFile(package_.path, "rb"));
    if (!package || !common::files::SeekTo(package.get(), entry.data_offset)) {
      return Finished(index, "cannot read " + common::files::Utf8Of(package_.path) + ": " + std::strerror(errno), {});
    }
    std::uint64_t left = entry.compressed_length;
    bool write_failed = false;
    const std::string damaged =
        entry.size == 0
            ? std::string()
            : decoders_[worker].Decode(
                  entry.properties, entry.size,
                  [&](std::span<std::uint8_t> room) {
                    // Reads no further than the entry's compressed length, then returns 0 so the
                    // decoder sees the end of its input; fread also returns fewer bytes at the end
                    // of the package file.
                    const std::size_t count =
                        std::fread(room.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(room.size(), left)),
                                   package.get());
                    left -= count;
                    return count;
                  },
                  [&](std::span<const std::uint8_t> piece) {
                    // A short write stops the decoder through the sink's false return, and it is
                    // reported as a write failure rather than as damage.
                    write_failed = std::fwrite(piece.data(), 1, piece.size(), file.file()) != piece.size();
                    return !write_failed;
                  });
    if (write_failed)
      return Finished(index, "cannot write " + common::files::Utf8Of(place) + ": " + std::strerror(errno), {});
    if (!damaged.empty()) {
      // Damage names the entry by its path from the package root with backslashes, not by its
      // place under the target.
      return Finished(index, {},
                      common::files::Utf8Of(package_.path) + ": damaged package: the data of " +
                          tree_.PathBelow(PackageTree::kRoot, index, '\\') + ": " + damaged);
    }
    std::string failed = file.Commit(false);
    if (failed.empty()) failed = ApplyTimesAndAttributes(place, entry.times, entry.attributes);
    Finished(index, failed, {});
  }

  // Sorts one worker's result under the lock: damage wins over a failure, and only a file that
  // ended cleanly records its size for the progress and the byte count.
  void Finished(std::size_t index, std::string failure, std::string damage) {
    std::lock_guard lock(finished_mutex_);
    if (!damage.empty()) {
      finished_damage_ = std::move(damage);
    } else if (!failure.empty()) {
      finished_failures_.push_back(std::move(failure));
    } else {
      finished_sizes_.push_back(tree_[index].size);
    }
  }

  // Takes over what the workers finished, on the calling thread.
  void Collect() {
    std::vector<std::uint32_t> sizes;
    {
      std::lock_guard lock(finished_mutex_);
      sizes.swap(finished_sizes_);
      failures_.insert(failures_.end(), finished_failures_.begin(), finished_failures_.end());
      finished_failures_.clear();
      // The first damage collected stays; any later one only replaces finished_damage_.
      if (damage_.empty()) damage_ = finished_damage_;
    }
    for (const std::uint32_t size : sizes) {
      written_ += size;
      if (view_ != nullptr) view_->ReportProgress(common::progress::Operation::kUnpack, ProgressCode::kAdvance, size);
    }
  }

  void Apply(std::size_t index) {
    const std::string failed = ApplyTimesAndAttributes(PlaceOf(index), tree_[index].times, tree_[index].attributes);
    if (!failed.empty()) failures_.push_back(failed);
  }

  void Failed(const fs::path& place, const std::string& why) {
    failures_.push_back("cannot write " + common::files::Utf8Of(place) + ": " + why);
  }

  OpenedPackage& package_;
  const PackageTree& tree_;
  const std::size_t top_;
  const fs::path target_;
  InstallerView* const view_;
  std::vector<RawDecoder> decoders_;                 // one a worker
  std::vector<common::files::FileHandle> packages_;  // one a worker
  std::vector<std::size_t> folders_;                 // created, in the order their times are set: children first
  std::vector<std::string> failures_;
  std::string damage_;
  std::uint64_t written_ = 0;

  std::mutex finished_mutex_;  // guards what the workers hand over
  std::vector<std::uint32_t> finished_sizes_;
  std::vector<std::string> finished_failures_;
  std::string finished_damage_;

  BudgetPool pool_;  // last: its workers use everything above until it is gone
};

}  // namespace

PackageOutcome ExtractEntries(OpenedPackage& package, std::size_t top, const fs::path& target, InstallerView* view) {
  return Extractor(package, top, target, view).Run();
}

}  // namespace installer::core
