/*
 * Builds the HTTP service from ServiceOptions and routes each path to its answer: the server base,
 * the product record, user ids, log acknowledgements, geolocation, analytics hits, installer files
 * and a download page. The constructor sets the worker pool, body limit and routes; start() then
 * opens the hits file, checks the installer name and binds; run() serves until stop(). Answers
 * that carry addresses use publicBase(), which needs the port that start() bound.
 */
#include "VendorServer.h"

#include <initializer_list>

#include "ProductRecord.h"

namespace vendor {

namespace {

constexpr const char* kInstallerPrefix = "/downloads/extra/";
constexpr const char* kMirrorPrefix = "/mirror/";

// Every listed query value present; the service's answer is empty otherwise.
bool hasParams(const httplib::Request& req, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // A parameter that is present with an empty value still counts as present.
    if (!req.has_param(name)) return false;
  }
  return true;
}

bool carriesBody(const httplib::Request& req) {
  // Any Transfer-Encoding counts; a Content-Length counts unless it is exactly the text "0".
  return req.has_header("Transfer-Encoding") ||
         (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

void badRequest(httplib::Response& res) {
  res.status = 400;
  res.set_content("", "text/plain");
}

}  // namespace

VendorServer::VendorServer(ServiceOptions options)
    : options_(std::move(options)),
      files_(options_.filesDir, options_.rateBytesPerSecond),
      users_(options_.maxUsers),
      traffic_(options_.quiet) {
  const int threads = options_.threads;
  // The library calls this factory for its worker pool; the thread count is captured by value.
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // The library answers 413 to a longer body and keeps none of it in memory.
  server_.set_payload_max_length(static_cast<std::size_t>(options_.maxBodyBytes));
  addRoutes();
}

bool VendorServer::start() {
  // The hits file is opened before binding, so a bad path fails start without ever listening.
  if (!options_.hitsFile.empty() && !hits_.open(options_.hitsFile)) {
    error_ = "cannot append to the hits file " + options_.hitsFile;
    return false;
  }
  // The installer name is checked here because option parsing accepts any non-empty name.
  if (!isSafeFileName(options_.installerName)) {
    error_ = "the installer name must be a plain file name: " + options_.installerName;
    return false;
  }
  if (options_.port == 0) {
    // The library returns the chosen port, or a negative value when binding fails; both cases
    // reach the check below.
    port_ = server_.bind_to_any_port(options_.host);
  } else {
    port_ = server_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  return true;
}

namespace {

std::string httpAddress(const std::string& host, int port) {
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

std::string VendorServer::baseUrl() const { return httpAddress(options_.host, port_); }

std::string VendorServer::publicBase() const {
  if (!options_.publicBase.empty()) return options_.publicBase;
  const bool everyInterface = options_.host == "0.0.0.0" || options_.host == "::";
  return everyInterface ? httpAddress("127.0.0.1", port_) : baseUrl();
}

// Blocks on the bound socket until stop() is called from another thread.
bool VendorServer::run() { return server_.listen_after_bind(); }

void VendorServer::stop() { server_.stop(); }

void VendorServer::addRoutes() {
  // A request is shown when it arrives, so a slow download is visible while it runs; but
  // a body is only read after routing, so requests that carry one are shown once answered.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    if (!carriesBody(req)) traffic_.request(req);
    // Unhandled lets routing continue to the matching route.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    if (carriesBody(req)) traffic_.request(req);
  });

  server_.Get("/downloads/service/softwarelog.txt",
              [this](const httplib::Request&, httplib::Response& res) {
                // The client takes the whole body as its server base: no line break.
                res.set_content(publicBase(), "text/plain");
              });

  server_.Get("/QueryDownloader", [this](const httplib::Request& req, httplib::Response& res) {
    answerProductRecord(req, res);
  });

  server_.Get("/QueryUser", [this](const httplib::Request& req, httplib::Response& res) {
    // A missing or empty guid parameter gives an empty answer.
    res.set_content(users_.userIdFor(req.get_param_value("guid")), "text/plain");
  });

  server_.Get("/AddUserLog", [](const httplib::Request& req, httplib::Response& res) {
    // USER_ID only has to be present; OP_ID and SoftWareID must also parse as ids.
    if (!hasParams(req, {"USER_ID", "OP_ID", "SoftWareID"}) ||
        !parseId(req.get_param_value("OP_ID")) || !parseId(req.get_param_value("SoftWareID"))) {
      return badRequest(res);
    }
    res.set_content("OK", "text/plain");
  });

  server_.Get("/ReportLog", [](const httplib::Request& req, httplib::Response& res) {
    if (!hasParams(req, {"SoftWareID"}) || !parseId(req.get_param_value("SoftWareID"))) {
      return badRequest(res);
    }
    res.set_content("OK", "text/plain");
  });

  server_.Get("/QueryTools", [](const httplib::Request& req, httplib::Response& res) {
    // A missing parameter reads as an empty value, which parseId refuses, so the answer is 400.
    if (!parseId(req.get_param_value("LanguageId")) ||
        !parseId(req.get_param_value("SoftWareID"))) {
      return badRequest(res);
    }
    res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tools/>\n", "text/xml");
  });

  server_.Get("/csv", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content(geolocationCsv(options_.country, options_.city, req.remote_addr),
                    "text/plain");
  });

  server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
    answerCollect(req, res);
  });
  server_.Get("/collect", [this](const httplib::Request& req, httplib::Response& res) {
    answerCollect(req, res);
  });

  for (const char* prefix : {kInstallerPrefix, kMirrorPrefix}) {
    // Everything after the prefix, slashes included, is captured and handed to serve, which
    // decides whether it is a name it serves.
    server_.Get(std::string(prefix) + "(.*)",
                [this](const httplib::Request& req, httplib::Response& res) {
                  files_.serve(req.matches[1], req, res);
                });
  }

  server_.Get("/download-page", [this](const httplib::Request&, httplib::Response& res) {
    // The name is percent-encoded so that a space or quote in it cannot break the address or the
    // attribute.
    res.set_content(downloadPageHtml(publicBase() + kInstallerPrefix +
                                     urlPathSegment(options_.installerName)),
                    "text/html; charset=utf-8");
  });
}

void VendorServer::answerProductRecord(const httplib::Request& req, httplib::Response& res) {
  // LanguageId is parsed only to check it; its value is not used.
  const auto language = parseId(req.get_param_value("LanguageId"));
  const auto downloader = parseId(req.get_param_value("SoftWareID"));
  const auto site = parseId(req.get_param_value("SiteID"));
  if (!language || !downloader || !site) return badRequest(res);

  const auto facts = digests_.facts(files_.folder() / options_.installerName);
  // When no facts come back for the installer's path, no record is built.
  if (!facts) {
    // No installer to describe: the Setup then falls back to its built-in record.
    res.status = 503;
    res.set_content("installer not available\n", "text/plain");
    return;
  }
  const std::string base = publicBase();
  const std::string name = urlPathSegment(options_.installerName);
  ProductRecord record;
  record.downloaderId = *downloader;  // the id asked for, so a 64-bit build sees its own
  record.siteId = *site;
  record.downloadUrl = base + kInstallerPrefix + name;
  record.extraDownloadUrl = base + kMirrorPrefix + name;
  record.cnetDownloadUrl = base + "/download-page";
  record.md5 = facts->md5;
  record.fileSize = static_cast<std::int64_t>(facts->size);
  res.set_content(productRecordXml(record), "text/xml; charset=utf-8");
}

void VendorServer::answerCollect(const httplib::Request& req, httplib::Response& res) {
  // A hit comes as a form body, or as the query of a GET.
  std::string hit = req.body;
  // For GET the body is ignored: "/collect?v=1&t=x" gives "v=1&t=x", while "/collect" or
  // "/collect?" gives an empty hit and a 400.
  if (req.method == "GET") {
    const std::size_t query = req.target.find('?');
    hit = query == std::string::npos ? "" : req.target.substr(query + 1);
  }
  if (hit.empty()) return badRequest(res);
  // The result of record is ignored, so the GIF is sent even when the write failed.
  hits_.record(hit);
  // Forbids caching, so each repeated hit reaches the server again.
  res.set_header("Cache-Control", "no-cache, no-store, must-revalidate");
  res.set_content(trackingGif(), "image/gif");
}

}  // namespace vendor
