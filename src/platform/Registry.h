// The registry of the Setup: a small file-backed store of text values (REG_SZ) and text
// lists (REG_MULTI_SZ) under key paths that keep their Windows spelling.
//
// Each hive is one folder holding:
//   hive.reg   the values, rewritten whole on every change (temp file, fsync, rename)
//   hive.lock  the lock file that serialises writers of every process (flock)
// The format of hive.reg, one record a line, fields separated by a tab:
//   quillmarsh-registry<TAB>1              header
//   key<TAB><path>                         starts a key; its values follow
//   sz<TAB><name><TAB><data>               a text value
//   multi<TAB><name><TAB><n><TAB><e1>...   a list of n texts (entries may be empty)
//   end<TAB><number of lines before it>    last line; a file without it is damaged
// In every field '%', tab, CR, LF and other control bytes are written as %XX.
//
// Key paths and value names are compared without regard to ASCII letter case and keep the
// spelling they were created with. Leading, trailing and doubled '\' are ignored. The Setup
// is a 32-bit program on Windows and sees one registry view, so the segment "Wow6432Node"
// right after "SOFTWARE" names the same key as the path without it.
//
// A missing hive file reads as a new machine: it holds the keys every Windows machine has
// (the Uninstall key and the Session Manager key). A damaged file is reported and reads as
// such a new machine; the first write moves it aside (hive.reg.damaged-<seconds>) before
// writing a fresh file (a number is added when that name is taken). A failed write leaves the previous file untouched.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qm::platform {

enum class Hive { LocalMachine, CurrentUser };

class RegistryStore {
 public:
  // Each root is the folder of one hive; it is created on the first write.
  RegistryStore(std::string machineRoot, std::string userRoot);

  // The store of this machine and user: /var/lib/quillmarsh/registry and
  // $XDG_CONFIG_HOME/quillmarsh/registry (~/.config when unset).
  static RegistryStore& system();

  // False when the key or the value is missing, or the value has the other type.
  bool readString(Hive, const std::string& key, const std::string& value, std::string* out) const;
  // Creates the key and its parents when missing.
  bool writeString(Hive, const std::string& key, const std::string& value, const std::string& data);
  bool readMultiString(Hive, const std::string& key, const std::string& value,
                       std::vector<std::string>* out) const;
  bool writeMultiString(Hive, const std::string& key, const std::string& value,
                        const std::vector<std::string>& data);
  // False when the value was not there (or the change could not be written).
  bool deleteValue(Hive, const std::string& key, const std::string& value);
  bool keyExists(Hive, const std::string& key) const;
  // Creates the key and every missing parent; true when it exists afterwards.
  bool createKey(Hive, const std::string& key);

  // Receives one line for each damaged hive file met (default: standard error).
  void setDamageReporter(std::function<void(const std::string&)> reporter);
  // Called after the new file is complete and synced, before it replaces the old one.
  // Tests stop a writer here to show that a killed writer loses nothing.
  void setBeforeCommitHook(std::function<void()> hook);

  std::string hiveFile(Hive) const;

 private:
  struct Contents;
  bool load(Hive, Contents* out) const;
  bool modify(Hive, const std::function<bool(Contents&)>& change);
  const std::string& root(Hive) const;

  std::string machineRoot_;
  std::string userRoot_;
  std::mutex writeMutex_;
  std::function<void(const std::string&)> damageReporter_;
  std::function<void()> beforeCommit_;
};

}  // namespace qm::platform
