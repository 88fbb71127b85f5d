/*
 * Gives tests their input: files from the source tree and bodies compressed in memory. Failures
 * are recorded with ADD_FAILURE and an empty string is returned, so the calling test goes on but
 * is marked failed.
 */
#include "tests/support/fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <zlib.h>

namespace test {
namespace {

// windowBits 15 + 16 writes a gzip wrapper, plain 15 a zlib wrapper.
std::string compress(std::string_view plain, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        ADD_FAILURE() << "deflateInit2 failed";
        return {};
    }
    // Room for the worst case lets one `deflate` call finish; the string is cut to the bytes
    // written afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        ADD_FAILURE() << "deflate did not finish";
        return {};
    }
    return out;
}

} // namespace

std::string fixturesDir() {
    // Two steps up from this source file's folder entry: tests/support/fixtures.cpp gives
    // tests/support, then tests. The path is fixed at compile time, so the source tree must still
    // be there when the tests run.
    return (std::filesystem::path{__FILE__}.parent_path().parent_path() / "fixtures").string();
}

std::string readFixture(std::string_view relativePath) {
    const std::filesystem::path path = std::filesystem::path{fixturesDir()} / std::string{relativePath};
    std::ifstream in{path, std::ios::binary};
    if (!in) {
        ADD_FAILURE() << "cannot read fixture " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

std::string gzipEncode(std::string_view plain) {
    return compress(plain, 15 + 16);
}

std::string deflateEncode(std::string_view plain) {
    return compress(plain, 15);
}

} // namespace test
