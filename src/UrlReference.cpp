/*
 * Resolves a redirect target against the current address with libcurl's URL parser, setting the
 * base and then the reference on one handle.
 */
#include "UrlReference.h"

#include <curl/curl.h>

namespace qm {

std::string resolveReference(const std::string& base, const std::string& reference) {
  CURLU* address = curl_url();
  // Without a handle the reference goes back unchanged.
  if (!address) return reference;
  std::string resolved = reference;
  char* text = nullptr;
  if (curl_url_set(address, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(address, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK &&
      curl_url_get(address, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    resolved = text;
  }
  curl_free(text);
  curl_url_cleanup(address);
  return resolved;
}

}  // namespace qm
