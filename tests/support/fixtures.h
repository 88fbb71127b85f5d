#pragma once

#include <string>
#include <string_view>

namespace test {

// tests/fixtures/ of the source tree.
std::string fixturesDir();
// The exact bytes of tests/fixtures/<relativePath>; an empty text and a test failure when it cannot be read.
std::string readFixture(std::string_view relativePath);

// The body as a server sends it under "Content-Encoding: gzip" (RFC 1952) or "deflate" (zlib, RFC 1950).
std::string gzipEncode(std::string_view plain);
std::string deflateEncode(std::string_view plain);

} // namespace test
