/*
 * Holds a package's entries in one array linked by index. Add appends an entry and lists it under
 * its parent, and FindEntry walks names down from the root. Walk drives PreOrder and TotalSize
 * with an explicit stack rather than recursion, and PathBelow climbs parent indexes back up.
 */
#include "installer/core/package_tree.h"

#include <algorithm>
#include <utility>

namespace installer::core {

std::size_t PackageTree::Add(std::size_t parent, PackageEntry entry) {
  entry.parent = parent;
  entries_.push_back(std::move(entry));
  const std::size_t index = entries_.size() - 1;
  // The parent is reached by index after push_back, since the push may move the array.
  entries_[parent].children.push_back(index);
  return index;
}

std::optional<std::size_t> PackageTree::FindEntry(std::string_view path) const {
  std::size_t at = kRoot;
  if (path != ".") {
    while (!path.empty()) {
      const std::size_t end = std::min(path.find_first_of("\\/"), path.size());
      const std::string_view name = path.substr(0, end);
      path.remove_prefix(std::min(end + 1, path.size()));
      // Leading, trailing or doubled separators give empty names, which are skipped, so "a//b"
      // finds the same entry as "a/b".
      if (name.empty()) continue;
      const auto& children = entries_[at].children;
      const auto found = std::find_if(children.begin(), children.end(),
                                      [&](std::size_t child) { return entries_[child].name == name; });
      if (found == children.end()) return std::nullopt;
      at = *found;
    }
  }
  return at;
}

std::optional<std::size_t> PackageTree::FindFolder(std::string_view path) const {
  const auto found = FindEntry(path);
  if (!found || !entries_[*found].HasChildren()) return std::nullopt;
  return found;
}

bool PackageTree::Walk(std::size_t top, const Visit& enter, const Visit& leave) const {
  // Each frame is an entry whose children are being visited and the next of them.
  std::vector<std::pair<std::size_t, std::size_t>> frames{{top, 0}};
  while (!frames.empty()) {
    auto& [entry, next] = frames.back();
    if (next == entries_[entry].children.size()) {
      const std::size_t done = entry;
      frames.pop_back();
      // The frame of `top` pops last and gets no leave, just as `top` itself never gets enter.
      if (!frames.empty() && leave && !leave(done)) return false;
      continue;
    }
    const std::size_t child = entries_[entry].children[next++];
    if (!enter(child)) return false;
    frames.emplace_back(child, 0);
  }
  return true;
}

std::vector<std::size_t> PackageTree::PreOrder(std::size_t top) const {
  std::vector<std::size_t> order;
  Walk(top, [&](std::size_t index) {
    order.push_back(index);
    return true;
  });
  return order;
}

std::uint64_t PackageTree::TotalSize(std::size_t top) const {
  std::uint64_t total = 0;
  Walk(top, [&](std::size_t index) {
    // A uint64 sum keeps many 32-bit sizes from wrapping.
    if (!entries_[index].HasChildren()) total += entries_[index].size;
    return true;
  });
  return total;
}

std::string PackageTree::PathBelow(std::size_t top, std::size_t index, char separator) const {
  std::vector<const std::string*> names;
  // Stops at `top` or at the root. With root, a(1), b(2), c(3), PathBelow(1, 3, '/') gives "b/c",
  // and an index not below `top` gets its full path.
  for (std::size_t at = index; at != top && at != kRoot; at = entries_[at].parent) names.push_back(&entries_[at].name);
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += separator;
    path += **name;
  }
  return path;
}

}  // namespace installer::core
