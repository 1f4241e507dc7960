#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace installer::core {

// The folder beside `target` that an extraction fills before anything of
// `target` is touched: a damaged package then leaves the old files as they
// were instead of a mix of old and new ones.
[[nodiscard]] std::filesystem::path StagingFolderFor(const std::filesystem::path& target);

// Moves everything below `staging` into `target` (created when missing),
// replacing what is there, and removes `staging`. A read-only file in
// `target` is kept (as extracting over it keeps it); what could not be moved
// is returned, one line each.
[[nodiscard]] std::vector<std::string> MoveStagedTree(const std::filesystem::path& staging,
                                                      const std::filesystem::path& target);

}  // namespace installer::core
