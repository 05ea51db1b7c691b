// One HTTP GET of a page for the web-log client, with the headers, limits and status rule
// the maker's services expect.
#pragma once

#include <string>

#include "WebLogSettings.h"

namespace qm {

// Appends the body of a status-200 answer to *answer. 0 on success; -1 when the request
// could not be made, the status is not 200, the transfer broke off or ran past
// timings.getTotalTimeout, or the answer grew past kMaxPageAnswerBytes (what arrived
// before stays appended). Only http and https addresses are fetched.
int openUrl(const std::string& url, std::string* answer, const WebLogTimings& timings,
            const std::string& caFile);

}  // namespace qm
