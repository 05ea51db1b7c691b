// What a digest check found: a match, a mismatch, or an error with the code of the step
// that failed. Kept apart from any integer so that no error code (EPERM is 1) can ever
// read as a match.
#pragma once

#include <string>

namespace qm {

class DigestVerdict {
 public:
  enum class Kind { Match, Mismatch, Error };

  static DigestVerdict match() { return DigestVerdict(Kind::Match, 0); }
  static DigestVerdict mismatch() { return DigestVerdict(Kind::Mismatch, 0); }
  // code: the system error code of the failed step, or kUnavailable when the digest
  // machinery itself failed.
  static DigestVerdict error(int code) { return DigestVerdict(Kind::Error, code); }
  static constexpr int kUnavailable = -1;

  Kind kind() const { return kind_; }
  bool matched() const { return kind_ == Kind::Match; }
  // 0 unless the verdict is an error.
  int errorCode() const { return errorCode_; }

  bool operator==(const DigestVerdict&) const = default;

 private:
  DigestVerdict(Kind kind, int errorCode) : kind_(kind), errorCode_(errorCode) {}

  Kind kind_;
  int errorCode_;
};

// "match", "mismatch" or "error 13", for log lines and messages.
inline std::string toText(const DigestVerdict& verdict) {
  switch (verdict.kind()) {
    case DigestVerdict::Kind::Match: return "match";
    case DigestVerdict::Kind::Mismatch: return "mismatch";
    case DigestVerdict::Kind::Error: return "error " + std::to_string(verdict.errorCode());
  }
  return "invalid";
}

}  // namespace qm
