/*
 * Keeps each hive as one text file. Every read loads and parses the whole file into a Contents
 * map. Every write goes through modify, which takes the in-process mutex and then an flock on the
 * hive's lock file, reloads the file, applies the change and replaces the file whole through a
 * synced temp file and a rename. Readers take no lock; the rename lets them see either the old
 * file or the new one. Keys and values sit in maps under their ASCII-lowered spelling but keep
 * their original spelling.
 */
#include "Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "AsciiCase.h"

namespace fs = std::filesystem;

namespace qm::platform {

namespace {

constexpr const char* kHeader = "quillmarsh-registry\t1";
constexpr const char* kHiveFile = "hive.reg";
constexpr const char* kLockFile = "hive.lock";

// The keys a Windows machine always has, so readers that open them before writing succeed.
const char* const kBuiltInKeys[] = {
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
};

std::vector<std::string> keySegments(const std::string& key) {
  std::vector<std::string> segments;
  std::string current;
  for (char c : key) {
    if (c == '\\') {
      if (!current.empty()) segments.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) segments.push_back(current);
  // One registry view: "SOFTWARE\Wow6432Node\X" is "SOFTWARE\X".
  if (segments.size() >= 2 && asciiLowered(segments[0]) == "software" &&
      asciiLowered(segments[1]) == "wow6432node") {
    segments.erase(segments.begin() + 1);
  }
  return segments;
}

// Rebuilds the path from the first count segments; a count of 0 gives the empty path of the root
// key.
std::string joinSegments(const std::vector<std::string>& segments, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) {
    if (i) path += '\\';
    path += segments[i];
  }
  return path;
}

// '%', every byte below 0x20 and DEL become '%' plus two uppercase hex digits, so a field never
// holds a tab or newline that would break the line format; a tab becomes %09.
std::string escapeField(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c == '%' || c < 0x20 || c == 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses escapeField, and hexValue also accepts lowercase digits. A '%' without two hex digits
// after it, such as "%4" at the end, makes the field, and so the whole file, invalid.
bool unescapeField(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Always yields at least one field: an empty line gives one empty field, and a<TAB><TAB>b gives a,
// an empty field and b, so empty list entries survive.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// At most nine digits, so the value stays below 10^9 and cannot overflow size_t; signs and spaces
// are refused.
bool parseCount(const std::string& text, size_t* out) {
  if (text.empty() || text.size() > 9) return false;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  *out = value;
  return true;
}

// Loops because write may accept only part of the data; an interrupted write is retried, and any
// other error fails the whole write.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Holds an exclusive flock on a hive's lock file for its lifetime.
class HiveLock {
 public:
  // The lock is taken on a separate file that is never renamed, so replacing hive.reg does not
  // leave writers locking different files. A failed open or lock leaves fd_ at -1, so held() is
  // false; an interrupted flock is retried.
  explicit HiveLock(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~HiveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Syncing the folder makes the rename that replaced hive.reg durable; its errors are ignored
// because the new file is already in place.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Uses HOME when it is set and non-empty, else the password entry of the real user id, else /tmp.
std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

}  // namespace

// The parsed content of one hive. Each key, including the root key with the empty path, is one
// flat map entry under its lowered full path; parents are separate entries, not nested ones.
struct RegistryStore::Contents {
  struct Value {
    std::string name;
    bool multi = false;
    std::string text;
    std::vector<std::string> list;
  };
  struct Key {
    std::string path;
    std::map<std::string, Value> values;  // by folded name
  };
  std::map<std::string, Key> keys;  // by folded path
  bool damaged = false;

  // Adds the key and its parents; answers the key itself.
  Key& ensureKey(const std::string& key) {
    auto segments = keySegments(key);
    Key* last = nullptr;
    // n runs from 0 up to the segment count, so A\B adds or finds the keys with paths "", A and
    // A\B and returns the last. An existing entry keeps the spelling it was first created with.
    for (size_t n = 0; n <= segments.size(); ++n) {
      std::string path = joinSegments(segments, n);
      Key& entry = keys[asciiLowered(path)];
      if (entry.path.empty()) entry.path = path;
      last = &entry;
    }
    return *last;
  }

  Key* findKey(const std::string& key) {
    auto segments = keySegments(key);
    // Normalises the path as ensureKey does, so a lookup with other letter case, extra backslashes
    // or Wow6432Node finds the stored key.
    auto it = keys.find(asciiLowered(joinSegments(segments, segments.size())));
    return it == keys.end() ? nullptr : &it->second;
  }

  Value* findValue(const std::string& key, const std::string& name) {
    Key* entry = findKey(key);
    if (!entry) return nullptr;
    auto it = entry->values.find(asciiLowered(name));
    return it == entry->values.end() ? nullptr : &it->second;
  }

  void addBuiltInKeys() {
    for (const char* key : kBuiltInKeys) ensureKey(key);
  }

  // Records follow map order, which means lowered paths and names, not creation order. lines
  // counts the header and every key and value line, so a header, one key and one value end with
  // end<TAB>3.
  std::string serialise() const {
    std::string out = std::string(kHeader) + "\n";
    size_t lines = 1;
    for (const auto& [folded, key] : keys) {
      out += "key\t" + escapeField(key.path) + "\n";
      ++lines;
      for (const auto& [foldedName, value] : key.values) {
        if (value.multi) {
          // The entry count comes before the entries so that parse can check the number of fields.
          out += "multi\t" + escapeField(value.name) + "\t" + std::to_string(value.list.size());
          for (const auto& item : value.list) out += "\t" + escapeField(item);
        } else {
          out += "sz\t" + escapeField(value.name) + "\t" + escapeField(value.text);
        }
        out += "\n";
        ++lines;
      }
    }
    out += "end\t" + std::to_string(lines) + "\n";
    return out;
  }

  // False when the text is not a complete hive file.
  bool parse(const std::string& text) {
    keys.clear();
    // A file that does not end in a newline is taken as cut off during a write.
    if (text.empty() || text.back() != '\n') return false;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t newline = text.find('\n', start);
      lines.push_back(text.substr(start, newline - start));
      start = newline + 1;
    }
    // At least the header and the end line are needed, and the end count must equal the number of
    // lines before it; this catches a file cut at a line boundary.
    if (lines.size() < 2 || lines.front() != kHeader) return false;
    auto last = splitTabs(lines.back());
    size_t counted = 0;
    if (last.size() != 2 || last[0] != "end" || !parseCount(last[1], &counted) ||
        counted != lines.size() - 1) {
      return false;
    }
    Key* current = nullptr;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      auto fields = splitTabs(lines[i]);
      std::vector<std::string> decoded(fields.size());
      for (size_t f = 1; f < fields.size(); ++f) {
        if (!unescapeField(fields[f], &decoded[f])) return false;
      }
      // A value before the first key line, an unknown record type or a wrong field count makes the
      // whole file damaged; such a line is not skipped.
      if (fields[0] == "key" && fields.size() == 2) {
        current = &ensureKey(decoded[1]);
      } else if (fields[0] == "sz" && fields.size() == 3 && current) {
        Value value{decoded[1], false, decoded[2], {}};
        current->values[asciiLowered(value.name)] = value;
      } else if (fields[0] == "multi" && fields.size() >= 3 && current) {
        size_t count = 0;
        // The count is read from the raw field; a list of two entries needs exactly five fields.
        if (!parseCount(fields[2], &count) || fields.size() != 3 + count) return false;
        Value value{decoded[1], true, {}, {decoded.begin() + 3, decoded.end()}};
        current->values[asciiLowered(value.name)] = value;
      } else {
        return false;
      }
    }
    return true;
  }
};

RegistryStore::RegistryStore(std::string machineRoot, std::string userRoot)
    : machineRoot_(std::move(machineRoot)),
      userRoot_(std::move(userRoot)),
      damageReporter_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

RegistryStore& RegistryStore::system() {
  // Never destroyed: reporting threads may still use it while the process exits.
  static RegistryStore& store = *[] {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
      config = xdg;
    } else {
      config = homeFolder() + "/.config";
    }
    return new RegistryStore("/var/lib/quillmarsh/registry", config + "/quillmarsh/registry");
  }();
  return store;
}

void RegistryStore::setDamageReporter(std::function<void(const std::string&)> reporter) {
  damageReporter_ = std::move(reporter);
}

void RegistryStore::setBeforeCommitHook(std::function<void()> hook) {
  beforeCommit_ = std::move(hook);
}

const std::string& RegistryStore::root(Hive hive) const {
  return hive == Hive::LocalMachine ? machineRoot_ : userRoot_;
}

std::string RegistryStore::hiveFile(Hive hive) const {
  return root(hive) + "/" + kHiveFile;
}

// False only when an existing file cannot be read; a missing or damaged file gives the
// keys of a new machine.
bool RegistryStore::load(Hive hive, Contents* out) const {
  out->keys.clear();
  out->damaged = false;
  std::string path = hiveFile(hive);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Any open error other than a missing file, such as a permission error, is a failure and not
    // an empty hive.
    if (errno != ENOENT) return false;
    out->addBuiltInKeys();
    return true;
  }
  std::string text;
  char buffer[16384];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // A readable file that fails to parse is reported, read as empty and marked damaged so that the
  // next modify moves it aside. Every successful load also adds the built-in keys.
  if (!out->parse(text)) {
    out->keys.clear();
    out->damaged = true;
    if (damageReporter_) damageReporter_("registry: damaged hive file " + path + ", read as empty");
  }
  out->addBuiltInKeys();
  return true;
}

bool RegistryStore::modify(Hive hive, const std::function<bool(Contents&)>& change) {
  // The mutex keeps this process's threads apart and the flock keeps other processes out. A
  // failure to create the folder is not checked here; it shows up when the lock file cannot be
  // opened.
  std::lock_guard<std::mutex> threads(writeMutex_);
  std::error_code ec;
  fs::create_directories(root(hive), ec);
  HiveLock processes(root(hive) + "/" + kLockFile);
  if (!processes.held()) return false;

  Contents contents;
  // Loading only after the lock is held makes this a read-modify-write on the newest file.
  if (!load(hive, &contents)) return false;
  // A change that returns false, as deleteValue does for a missing value, writes nothing.
  if (!change(contents)) return false;

  std::string path = hiveFile(hive);
  if (contents.damaged) {
    // Keep the damaged copy for whoever wants to look at it; never overwrite it blindly.
    std::string aside = path + ".damaged-" + std::to_string(std::time(nullptr));
    // The name uses the current seconds; while that name is taken, -1, -2 and so on are appended
    // until a free one is found.
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n) {
      aside = path + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) return false;
  }

  // The fixed temp name is used only while the hive lock is held, so two writers never share it.
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data must reach the disk before the rename makes it visible; a failed close also counts as
  // a failed write.
  bool written = writeAll(fd, contents.serialise()) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (written && beforeCommit_) beforeCommit_();
  // rename replaces hive.reg in one step, so readers see the old file or the new one but never a
  // partial one; on failure the temp file is removed.
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(root(hive));
  return true;
}

bool RegistryStore::readString(Hive hive, const std::string& key, const std::string& value,
                               std::string* out) const {
  Contents contents;
  if (!load(hive, &contents)) return false;
  const Contents::Value* found = contents.findValue(key, value);
  // A list value asked for as text, or a text value asked for as a list, counts as missing.
  if (!found || found->multi) return false;
  *out = found->text;
  return true;
}

bool RegistryStore::readMultiString(Hive hive, const std::string& key, const std::string& value,
                                    std::vector<std::string>* out) const {
  Contents contents;
  if (!load(hive, &contents)) return false;
  const Contents::Value* found = contents.findValue(key, value);
  if (!found || !found->multi) return false;
  *out = found->list;
  return true;
}

bool RegistryStore::writeString(Hive hive, const std::string& key, const std::string& value,
                                const std::string& data) {
  return modify(hive, [&](Contents& contents) {
    contents.ensureKey(key).values[asciiLowered(value)] = {value, false, data, {}};
    return true;
  });
}

bool RegistryStore::writeMultiString(Hive hive, const std::string& key, const std::string& value,
                                     const std::vector<std::string>& data) {
  return modify(hive, [&](Contents& contents) {
    contents.ensureKey(key).values[asciiLowered(value)] = {value, true, {}, data};
    return true;
  });
}

bool RegistryStore::deleteValue(Hive hive, const std::string& key, const std::string& value) {
  return modify(hive, [&](Contents& contents) {
    Contents::Key* entry = contents.findKey(key);
    return entry && entry->values.erase(asciiLowered(value)) > 0;
  });
}

bool RegistryStore::keyExists(Hive hive, const std::string& key) const {
  Contents contents;
  return load(hive, &contents) && contents.findKey(key) != nullptr;
}

bool RegistryStore::createKey(Hive hive, const std::string& key) {
  // Checking first avoids taking the lock and rewriting the file when the key, including a
  // built-in one, already exists.
  if (keyExists(hive, key)) return true;
  return modify(hive, [&](Contents& contents) {
    contents.ensureKey(key);
    return true;
  });
}

}  // namespace qm::platform
