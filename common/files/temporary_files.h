#pragma once

#include <filesystem>

namespace common::files {

// The temporary files this process is writing (StagedFile registers its
// own), so that an interruption does not leave them behind: a half-decoded
// driver file can take tens of megabytes. Up to kTrackedFiles are tracked at
// once; more are written as well, only not removed on an interruption.
inline constexpr int kTrackedFiles = 64;

// Returns the slot the path was noted in, or -1 when none was free.
[[nodiscard]] int TrackTemporaryFile(const std::filesystem::path& path);
void ForgetTemporaryFile(int slot);

// From now on Ctrl-C and a request to terminate (SIGINT, SIGTERM; console
// control events on Windows) remove the tracked files, then end the process
// as they would have. A command that handles Ctrl-C itself (CtrlC) takes the
// signal over while it runs and removes its files on its own way out.
void RemoveTemporaryFilesWhenInterrupted();

// The name a temporary file for `target` gets: hidden, beside it, with the
// writing process's id, so that a later run can tell a file whose writer is
// gone (".Custom.CDB.4711-83121.tmp").
[[nodiscard]] std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, unsigned long long unique);

// Removes the temporary files of ours in `folder` (and below it, when
// `recursive`) whose writing process no longer runs: what an interruption
// that could not be handled (a kill, a power cut) left.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, bool recursive);
// The same for the temporary files of one target only, which a save of that
// target can afford to look for every time (the folder may be large).
void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target);

}  // namespace common::files
