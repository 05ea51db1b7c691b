// The diagnostic logs: the logger "default" and its file beside the downloaded installer,
// the downloader-information trace, and the web-log client's error log.
#pragma once

#include <easylogging++.h>

#include <functional>
#include <string>

// Every diagnostic line of the Setup goes through this: the informational level of the
// logger "default".
#define QLOG CLOG(INFO, "default")

namespace qm::logging {

// Points the INFO level of logger "default" at logPath (appending) and standard output,
// with the format "%datetime--[Thread](%thread) %msg". Creates the logger if needed.
void configureDiagnosticLogFile(const std::string& logPath);

// Writes "===before GetDownloaderInfo" to <tempFolder>QX_GetDownloaderInfo.log, runs the
// query, then writes "GetDownloaderInfo from server -- <result>". A trace file that cannot
// be opened, or that is a link or not the user's own, is skipped; the query runs
// regardless. Returns the query's result.
int traceDownloaderInfoQuery(const std::string& tempFolder, const std::function<int()>& query);

// Appends "[y/m/d-h:m:s] " and the formatted message to the error log
// <executable folder>/Logs/<errorLogName>.log. Does nothing when the folder is missing.
void writeErrorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The error log's path for an executable path (exposed for tests).
std::string errorLogPathFor(const std::string& executablePath);

// The timestamp prefix of an error-log entry, e.g. "[2021/3/5-9:7:3] ".
std::string errorLogTimestamp(int year, int month, int day, int hour, int minute, int second);

}  // namespace qm::logging
