/*
 * Hashes a downloaded file with MD5 through OpenSSL, reading it in fixed chunks, and compares the
 * lowercase hex digest with two accepted values. checkMD5 opens the file through the opener it is
 * given, feeds each chunk to one digest context, and writes a marker beside the file with the
 * version and the digest before returning a match, mismatch or error verdict. Open and read
 * failures report errno, or EIO when errno is zero; digest failures report kDigestUnavailable.
 */
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "DownLoadImpl.h"
#include "logging/DiagnosticLog.h"
#include "platform/Paths.h"

namespace qm {

namespace {

constexpr int kDigestUnavailable = DigestVerdict::kUnavailable;

// Files are hashed in pieces, so an installer of any size costs this much memory.
constexpr size_t kReadChunk = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct DigestFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Two lowercase hex characters per byte, high nibble first: 0x3f gives "3f", so a 16-byte MD5
// gives 32 characters.
std::string hexDigest(const unsigned char* bytes, unsigned length) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

// Mode "wb" overwrites any earlier marker; when the file cannot be opened nothing is written and
// the verdict is unaffected.
void writeMarker(const std::string& path, const std::string& version, const std::string& digest) {
  std::unique_ptr<std::FILE, FileCloser> marker(std::fopen((path + platform::kDigestMarkerSuffix).c_str(), "wb"));
  if (!marker) return;
  std::string text = version + "###" + digest;
  std::fwrite(text.data(), 1, text.size(), marker.get());
}

}  // namespace

std::FILE* CDownLoadImpl::openForDigest(const char* path) { return std::fopen(path, "rb"); }

DigestVerdict CDownLoadImpl::checkMD5(const std::string& path, const std::string& md5,
                                      const std::string& md5Extra, const std::string& version,
                                      DigestFileOpener open) {
  // Cleared first so a stale errno left by earlier code is not reported as the cause of this open
  // failing.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(open(path.c_str()));
  if (!file) {
    int code = errno != 0 ? errno : EIO;
    QLOG << " [Error] : Error opening file " << path << " ErrorCode " << code;
    return DigestVerdict::error(code);
  }
  std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
  if (!context) {
    QLOG << " CryptAcquireContext failed: " << kDigestUnavailable;
    return DigestVerdict::error(kDigestUnavailable);
  }
  if (EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return DigestVerdict::error(kDigestUnavailable);

  std::vector<unsigned char> buffer(kReadChunk);
  for (;;) {
    size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    // A zero read is either the end of the file or an error; an empty file ends here at once and
    // hashes as empty input.
    if (got == 0) {
      if (std::ferror(file.get())) {
        int code = errno != 0 ? errno : EIO;
        std::printf("ReadFile failed: %d\n", code);
        QLOG << " [Error] : Error reading file " << path << " ErrorCode " << code;
        return DigestVerdict::error(code);
      }
      break;
    }
    if (EVP_DigestUpdate(context.get(), buffer.data(), got) != 1) {
      std::printf("CryptHashData failed: %d\n", kDigestUnavailable);
      return DigestVerdict::error(kDigestUnavailable);
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
    QLOG << " CryptGetHashParam failed: " << kDigestUnavailable;
    return DigestVerdict::error(kDigestUnavailable);
  }
  file.reset();

  std::string text = hexDigest(digest, length);
  QLOG << " MD5 hash of file " << path << " is " << text;
  // The marker is written whether or not the digest matches.
  writeMarker(path, version, text);
  return text == md5 || text == md5Extra ? DigestVerdict::match() : DigestVerdict::mismatch();
}

}  // namespace qm
