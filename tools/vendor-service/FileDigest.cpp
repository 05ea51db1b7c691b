/*
 * Gives a file's size and MD5 digest as lower-case hex, hashing through OpenSSL's EVP interface
 * and caching the result per path. facts opens the file first and takes the size and modification
 * time from that handle. It returns the stored digest only when both still match; otherwise it
 * hashes the open file with the lock released and then stores the new entry.
 */
#include "FileDigest.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "platform/ReadOnlyFile.h"

namespace vendor {

namespace {

// Streams an open file through MD5; empty when it cannot be read to its end.
std::optional<std::string> md5Of(const qm::platform::ReadOnlyFile& file) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
  std::array<char, 64 * 1024> buffer{};
  // Reads from explicit offsets until readAt returns 0; a negative count aborts the digest.
  for (std::uint64_t position = 0;;) {
    const std::int64_t got = file.readAt(buffer.data(), buffer.size(), position);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
      return std::nullopt;
    }
    position += static_cast<std::uint64_t>(got);
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::nullopt;
  // Two hex digits per byte, high half first: 16 MD5 bytes become 32 characters.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::optional<FileFacts> FileDigestCache::facts(const std::filesystem::path& path) {
  const auto file = qm::platform::ReadOnlyFile::open(path.string());
  if (!file) return std::nullopt;
  const std::uint64_t size = file->size();
  const std::int64_t modified = file->modifiedNanoseconds();
  {
    // The lock covers only the map, so hashing a large file does not block other callers; two
    // callers that both miss will both hash, and the later store wins.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.modified == modified && it->second.facts.size == size) {
      return it->second.facts;
    }
  }
  auto md5 = md5Of(*file);
  // A failed digest is not cached, so the next call tries again.
  if (!md5) return std::nullopt;
  FileFacts facts{size, *md5};
  std::lock_guard lock(mutex_);
  entries_[path] = Entry{modified, facts};
  return facts;
}

}  // namespace vendor
