// What the previewer found wrong with a skin: texts that do not fit their controls (or
// that no installed font can draw), images the layouts name that the package lacks, and
// documents that do not build. Each finding is listed once.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace qm::preview {

class Findings {
 public:
  // `key` says what the finding is about (one line per key); `line` is what is printed.
  void add(const std::string& key, const std::string& line) {
    if (keys_.insert(key).second) lines_.push_back(line);
  }
  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::set<std::string> keys_;
  std::vector<std::string> lines_;
};

}  // namespace qm::preview
