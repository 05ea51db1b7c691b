// How the install worker downloads the product's installer and checks its digest: an
// interface, so the worker's tests can script the outcomes, and the engine behind it.
#pragma once

#include <cstdint>
#include <string>

#include "Common/InstallFlowEnvironment.h"
#include "DigestVerdict.h"

namespace qm {

class IDownloadProgressReceiver;

// The download front end and the digest check, as the worker uses them.
class IInstallerDownload {
 public:
  virtual ~IInstallerDownload() = default;
  // 1 when the file is complete; -1 set-up failed or short, -2 offline, -3 stalled, -4 a
  // delivery host needed too many requests.
  virtual int SuperDownloadFile(const std::string& url, const std::string& localPath,
                                const std::string& md5, IDownloadProgressReceiver& progress) = 0;
  // The size the product record gives the installer; a download whose probed size
  // differs says so in the diagnostic log. 0: unknown.
  virtual void expectSize(int64_t) {}
  // Match when the file's digest equals md5 or md5Extra; a mismatch or an error stops the
  // installation. Writes the digest marker whenever it could compute the digest.
  virtual DigestVerdict checkMD5(const std::string& path, const std::string& md5,
                                 const std::string& md5Extra, const std::string& version) = 0;
};

// The engine's front end and digest check, with the flow's timings and network state.
class EngineInstallerDownload final : public IInstallerDownload {
 public:
  explicit EngineInstallerDownload(InstallFlowEnvironment& environment);
  void expectSize(int64_t bytes) override { expectedSize_ = bytes; }
  int SuperDownloadFile(const std::string& url, const std::string& localPath,
                        const std::string& md5, IDownloadProgressReceiver& progress) override;
  DigestVerdict checkMD5(const std::string& path, const std::string& md5,
                         const std::string& md5Extra, const std::string& version) override;

 private:
  InstallFlowEnvironment& environment_;
  int64_t expectedSize_ = 0;
};

}  // namespace qm
