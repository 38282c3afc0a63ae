/*
 * Keeps, for each case-folded nick, a keyed BLAKE2b digest of the last password that passed.
 * knows() hashes a candidate with the same per-run key and compares the digests with sodium_memcmp
 * in constant time. remember() overwrites any earlier entry for that nick.
 */
#include "password_cache.h"

namespace vantorn::club {

PasswordCache::PasswordCache() { crypto_generichash_keygen(key_.data()); }

PasswordCache::Digest PasswordCache::digest(const std::string& pw) const {
  Digest d;
  crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(pw.data()),
                     pw.size(), key_.data(), key_.size());
  return d;
}

std::string PasswordCache::folded(const std::string& nick) {
  std::string f = nick;
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

bool PasswordCache::knows(const std::string& nick, const std::string& pw) const {
  auto it = verified_.find(folded(nick));
  if (it == verified_.end()) return false;
  Digest d = digest(pw);
  return sodium_memcmp(d.data(), it->second.data(), d.size()) == 0;
}

void PasswordCache::remember(const std::string& nick, const std::string& pw) {
  // When the map is full, every entry is dropped at once rather than one being evicted, so the
  // next logins pay the slow hash again.
  if (verified_.size() >= kMaxRememberedLogins) verified_.clear();
  verified_[folded(nick)] = digest(pw);
}

}  // namespace vantorn::club
