// SHA-256, so that the ledger names the items file a run sent by a hash anyone can recompute
// (sha256sum, certutil -hashfile FILE SHA256).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
 public:
  Sha256();
  void Add(const void* data, std::size_t size);
  // The 64 lowercase hex digits of everything added; ends the hash.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);
  std::uint32_t state_[8];
  unsigned char buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t total_ = 0;
};
