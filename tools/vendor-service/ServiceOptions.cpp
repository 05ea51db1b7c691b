/*
 * Turns command-line words into ServiceOptions. Each option that takes a value is looked up in a
 * table of setters, and each setter also checks its value; the first unknown option, missing value
 * or bad value stops parsing with a message. The file also checks public-base addresses and holds
 * the usage text.
 */
#include "ServiceOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace vendor {

namespace {

// The whole text must be one number within [min, max]; on failure out keeps its previous value.
template <typename Number>
bool parseNumber(const std::string& text, Number& out, Number min, Number max) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "65536" for a port is out of range, "80x" stops short of the end, " 80" fails at once, and
  // "-1" fails for unsigned types.
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

bool isPublicBase(const std::string& base) {
  std::string rest;
  // rest is the text after whichever scheme matches; with neither prefix it stays empty and the
  // address is refused.
  for (const char* scheme : {"http://", "https://"}) {
    if (base.rfind(scheme, 0) == 0) rest = base.substr(std::string(scheme).size());
  }
  if (rest.empty() || rest.front() == '/' || rest.back() == '/') return false;
  // Nothing that would end the XML text, the HTML attribute or the address it goes into.
  const std::string forbidden = "\"'<>\\?#`";
  for (unsigned char c : rest) {
    // Also refuses every byte at or below space, DEL and every non-ASCII byte.
    if (c <= ' ' || c >= 0x7F || forbidden.find(static_cast<char>(c)) != std::string::npos) {
      return false;
    }
  }
  return true;
}

std::string usageText() {
  return "usage: vendor-service [--host ADDR] [--port N] [--files DIR] [--installer NAME]\n"
         "                      [--rate BYTES_PER_SEC] [--hits FILE] [--country TEXT]\n"
         "                      [--city TEXT] [--threads N] [--public-base URL]\n"
         "                      [--max-body BYTES] [--max-users N] [--quiet]\n"
         "  --port 0 picks a free port; the address is printed as \"listening on URL\".\n"
         "  --public-base: the address the answers hand out (default: the bound address).\n"
         "  --max-body: larger request bodies are refused with 413 (default 1048576).\n"
         "  --max-users: user ids remembered, the oldest forgotten first (default 10000).\n";
}

OptionsResult parseServiceOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  ServiceOptions opt;
  // Options that take a value: each stores it, false when the value is unusable.
  const std::map<std::string, std::function<bool(const std::string&)>> valued{
      {"--host", [&](const std::string& v) { opt.host = v; return !v.empty(); }},
      {"--port", [&](const std::string& v) { return parseNumber(v, opt.port, 0, 65535); }},
      {"--files", [&](const std::string& v) { opt.filesDir = v; return !v.empty(); }},
      {"--installer", [&](const std::string& v) { opt.installerName = v; return !v.empty(); }},
      {"--rate",
       [&](const std::string& v) {
         // Number appears both in out and in the bounds, and the literal 0 is an int, so without
         // the explicit type the deduction would conflict.
         return parseNumber<std::uint64_t>(v, opt.rateBytesPerSecond, 0, UINT64_MAX);
       }},
      {"--hits", [&](const std::string& v) { opt.hitsFile = v; return !v.empty(); }},
      {"--country", [&](const std::string& v) { opt.country = v; return true; }},
      {"--city", [&](const std::string& v) { opt.city = v; return true; }},
      {"--threads", [&](const std::string& v) { return parseNumber(v, opt.threads, 1, 1024); }},
      {"--public-base", [&](const std::string& v) { opt.publicBase = v; return isPublicBase(v); }},
      {"--max-body",
       [&](const std::string& v) {
         // 0 is accepted here and handed on as the body limit as it stands.
         return parseNumber<std::uint64_t>(v, opt.maxBodyBytes, 0, UINT64_MAX);
       }},
      {"--max-users",
       [&](const std::string& v) { return parseNumber<std::size_t>(v, opt.maxUsers, 1, 10000000); }},
  };
  // Words are taken left to right; a repeated option keeps its last value, and --quiet may stand
  // anywhere.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--quiet") {
      opt.quiet = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once without options, so words after --help are not looked at.
      result.help = true;
      result.message = usageText();
      return result;
    } else if (auto it = valued.find(arg); it != valued.end()) {
      // "--port" as the last word ends here with "--port needs a value".
      if (i + 1 >= args.size()) {
        result.message = arg + " needs a value";
        return result;
      }
      // ++i consumes the value so the loop skips it; the value is taken as given, so "--host
      // --quiet" sets the host to "--quiet".
      if (!it->second(args[++i])) {
        result.message = "bad value for " + arg + ": " + args[i];
        return result;
      }
    } else {
      result.message = "unknown option: " + arg;
      return result;
    }
  }
  // Options are filled in only when every word was accepted.
  result.options = opt;
  return result;
}

}  // namespace vendor
