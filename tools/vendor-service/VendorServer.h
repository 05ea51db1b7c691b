// The vendor-service's HTTP server: every route of the maker's services that the Setup
// talks to, answered from the served folder and the options.
//   /downloads/service/softwarelog.txt   the log-server list: our own base address
//   /QueryDownloader                     the product record (XML) of the served installer
//   /QueryUser /AddUserLog /ReportLog /QueryTools   the web-log service
//   /csv                                 the geolocation answer
//   /collect                             the analytics collector (answers a GIF)
//   /downloads/extra/<name>, /mirror/<name>   the installers, with ranges
//   /download-page                       a page carrying "data-dl-url='...'"
#pragma once

#include <memory>
#include <string>

#include <httplib.h>

#include "FileDigest.h"
#include "FileServing.h"
#include "LogServiceAnswers.h"
#include "RangeKeepingServer.h"
#include "ServiceOptions.h"
#include "TrafficLog.h"

namespace vendor {

class VendorServer {
 public:
  explicit VendorServer(ServiceOptions options);

  // Opens the hits file and binds the socket. False (with the reason in error()) on failure.
  bool start();
  // The bound port, after start().
  int port() const { return port_; }
  // The bound address, as "listening on" prints it.
  std::string baseUrl() const;
  // The address our answers hand out: the configured public base, else the bound one.
  std::string publicBase() const;
  const std::string& error() const { return error_; }

  // Serves until stop(); call after start().
  bool run();
  void stop();

 private:
  void addRoutes();
  void answerProductRecord(const httplib::Request& req, httplib::Response& res);
  void answerCollect(const httplib::Request& req, httplib::Response& res);

  ServiceOptions options_;
  RangeKeepingServer server_;
  FileServer files_;
  FileDigestCache digests_;
  UserDirectory users_;
  TrafficLog traffic_;
  HitRecorder hits_;
  int port_ = -1;
  std::string error_;
};

}  // namespace vendor
