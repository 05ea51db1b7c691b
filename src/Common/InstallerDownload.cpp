/*
 * Adapts the engine's download front end and digest check to the worker's interface. Each download
 * builds a fresh front end, so only the expected size carries over between calls.
 */
#include "Common/InstallerDownload.h"

#include "DownLoadImpl.h"
#include "platform/NetworkState.h"

namespace qm {

EngineInstallerDownload::EngineInstallerDownload(InstallFlowEnvironment& environment)
    : environment_(environment) {}

int EngineInstallerDownload::SuperDownloadFile(const std::string& url, const std::string& localPath,
                                               const std::string& md5,
                                               IDownloadProgressReceiver& progress) {
  platform::INetworkState& network = environment_.network;
  // The lambda holds the network state by reference, so the environment must outlive the front
  // end; the front end itself ends with this call.
  CDownLoadImpl frontEnd(environment_.events, &progress, environment_.timings.download,
                         [&network] { return network.isNetworkConnected(); });
  // expectSize must be called before the download to take effect; 0 leaves the size unknown.
  frontEnd.expectSize(expectedSize_);
  return frontEnd.SuperDownloadFile(url, localPath, md5);
}

DigestVerdict EngineInstallerDownload::checkMD5(const std::string& path, const std::string& md5,
                                                const std::string& md5Extra,
                                                const std::string& version) {
  return CDownLoadImpl::checkMD5(path, md5, md5Extra, version);
}

}  // namespace qm
