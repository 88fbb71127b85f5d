// The web build and the flow files as the service serves them at /app/: types, compression,
// caching headers, and that nothing outside the two folders can be reached.
#include "service/web/web_files.h"
#include "service/web/web_rules.h"
#include "tests/unit/service/service_test_support.h"

#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

namespace svctest {
namespace {

using svc::web::answerFile;
using svc::web::Freshness;
using svc::web::makeWebFile;
using svc::web::RequestConditions;

// Scans in order and returns the first value whose name matches exactly, case included. A missing
// header gives an empty string, so a comparison with "" below passes for an absent header as well
// as an empty one.
std::string headerOf(const svc::web::WebAnswer& answer, const std::string& name) {
    for (const auto& [key, value] : answer.headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Compresses well, as the build's js and wasm do.
std::string repetitiveText() {
    std::string text{};
    // The names repeat with i % 7, so there are just seven distinct lines. Each is 37 bytes long,
    // which makes 400 * 37 = 14,800 bytes of text.
    for (int i = 0; i < 400; ++i) {
        text += "function frame" + std::to_string(i % 7) + "() { return canvas; }\n";
    }
    return text;
}

// The parent folders are made first because an ofstream creates a file but not its folders. Binary
// mode keeps the bytes as given, and an existing file is replaced. The temporary stream closes at
// the end of its statement, so the bytes are written out before the caller goes on.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path{path}.parent_path());
    std::ofstream{path, std::ios::binary} << bytes;
}

TEST(WebFiles, TypesByExtension) {
    // The last three names have no known extension at their end: none at all, a leading dot with
    // nothing before it, and wasm followed by .bak. They fall back to the general binary type.
    const std::pair<const char*, const char*> cases[]{
        {"index.html", "text/html; charset=utf-8"},
        {"soggiorno.js", "text/javascript; charset=utf-8"},
        {"soggiorno.wasm", "application/wasm"},
        {"soggiorno.data", "application/octet-stream"},
        {"manifest.webmanifest", "application/manifest+json"},
        {"icons/icon-192.png", "image/png"},
        {"fonts/ipagp.ttf", "font/ttf"},
        {"sw.js", "text/javascript; charset=utf-8"},
        {"README", "application/octet-stream"},
        {".wasm", "application/octet-stream"},
        {"archive.wasm.bak", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(svc::web::contentTypeFor(name), type) << name;
    }
}

TEST(WebRules, PlainFileNames) {
    for (const char* name : {"search.flow", "web_booking-2.flow", "a", "A.B.C"}) {
        EXPECT_TRUE(svc::web::isPlainFileName(name)) << name;
    }
    // One character over the limit: 129 is refused here, and 128 is accepted at the end of the
    // test.
    const std::string tooLong(129, 'a');
    // The names are std::string so that one can hold a NUL byte. The explicit length 3 keeps all
    // of "a\0b"; as a C string it would end after "a", which is a valid name in the loop above.
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../secret", "a/b", "/etc/passwd", ".hidden", "a..b", "a\\b",
                                  "a b", "%2e%2e", "search.flow\n", std::string{"a\0b", 3}, tooLong}) {
        EXPECT_FALSE(svc::web::isPlainFileName(name)) << name;
    }
    EXPECT_TRUE(svc::web::isPlainFileName(std::string(128, 'a')));
}

TEST(WebRules, GzipAcceptance) {
    // The coding is compared as a whole word without regard to case, so "gzipped" does not count.
    // A weight of zero, in any number of decimals, is a refusal, and an explicit refusal of gzip
    // outweighs a following "*". An empty header does not accept gzip.
    const std::pair<const char*, bool> cases[]{
        {"gzip, deflate, br", true},
        {"GZIP", true},
        {"deflate, gzip;q=0.5", true},
        {"x-gzip", true},
        {"*", true},
        {"", false},
        {"br", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000, br", false},
        {"gzip;q=0, *", false},
        {"gzipped", false},
        {"identity", false},
    };
    for (const auto& [value, accepted] : cases) {
        EXPECT_EQ(svc::web::acceptsGzip(value), accepted) << value;
    }
}

TEST(WebRules, EntityTagMatching) {
    // The quotes belong to the tag, so a bare abc does not match. A leading W/ is ignored, any
    // entry of a list may match, "*" matches whatever the tag is, and text straight after the
    // closing quote spoils the entry.
    const std::tuple<const char*, const char*, bool> cases[]{
        {"\"abc\"", "\"abc\"", true},        {"W/\"abc\"", "\"abc\"", true},
        {"\"x\", \"abc\"", "\"abc\"", true}, {"*", "\"abc\"", true},
        {"\"abd\"", "\"abc\"", false},       {"abc", "\"abc\"", false},
        {"\"abc\"junk", "\"abc\"", false},   {"", "\"abc\"", false},
    };
    for (const auto& [header, tag, matches] : cases) {
        EXPECT_EQ(svc::web::matchesEntityTag(header, tag), matches) << header;
    }
}

TEST(WebRules, GzipWhenAcceptedAndTheBytesComeBackWhole) {
    const std::string text{repetitiveText()};
    // The last argument is the modification time in seconds since 1970; the revalidation test
    // below expects this same number back as a date in Last-Modified.
    const auto file = makeWebFile("soggiorno.js", text, 1'798'000'000);
    // An ASSERT, because the next line dereferences the pointer and a null has to end the test
    // first.
    ASSERT_NE(file.gzipped, nullptr);
    // With 14,800 bytes of text the compressed copy has to stay under 3,700 bytes.
    EXPECT_LT(file.gzipped->size(), text.size() / 4);

    // The three request conditions are, in order, the values of Accept-Encoding, If-None-Match and
    // If-Modified-Since. Empty strings stand for headers the client did not send.
    const auto zipped = answerFile(file, {"gzip, deflate, br", "", ""}, Freshness::Revalidate);
    EXPECT_EQ(zipped.status, 200);
    EXPECT_EQ(headerOf(zipped, "Content-Encoding"), "gzip");
    EXPECT_EQ(headerOf(zipped, "Vary"), "Accept-Encoding");
    ASSERT_NE(zipped.body, nullptr);
    EXPECT_EQ(gunzip(*zipped.body), text);

    // This client takes br but not gzip, so it has to get the original bytes with no encoding
    // header.
    const auto plain = answerFile(file, {"br", "", ""}, Freshness::Revalidate);
    EXPECT_EQ(headerOf(plain, "Content-Encoding"), "");
    ASSERT_NE(plain.body, nullptr);
    EXPECT_EQ(*plain.body, text);
    // Two representations, two tags.
    EXPECT_NE(headerOf(plain, "ETag"), headerOf(zipped, "ETag"));
}

TEST(WebRules, PicturesAndIncompressibleBytesGoAsTheyAre) {
    // The bytes given here would compress well, so a null copy shows that the png type decides,
    // not the content.
    const auto picture = makeWebFile("icons/icon-192.png", repetitiveText(), 0);
    EXPECT_EQ(picture.gzipped, nullptr);
    std::string noise(4096, '\0');
    // A fixed seed gives the same noise in every run, so the outcome cannot vary. The unsigned
    // arithmetic wraps around by definition, and the top byte is used because the low bits of such
    // a generator repeat after short periods.
    unsigned state{12345};
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    const auto random = makeWebFile("soggiorno.data", noise, 0);
    EXPECT_EQ(random.gzipped, nullptr);
    const auto answer = answerFile(random, {"gzip", "", ""}, Freshness::Revalidate);
    EXPECT_EQ(headerOf(answer, "Content-Encoding"), "");
    // With no compressed copy the answer is the same whatever the client accepts, so there is
    // nothing for a cache to vary on.
    EXPECT_EQ(headerOf(answer, "Vary"), "");
}

TEST(WebRules, RevalidationAnswers304WithoutABody) {
    const auto file = makeWebFile("soggiorno.wasm", repetitiveText(), 1'798'000'000);
    const auto first = answerFile(file, {"gzip", "", ""}, Freshness::Revalidate);
    EXPECT_EQ(headerOf(first, "Cache-Control"), "no-cache");
    EXPECT_EQ(headerOf(first, "Last-Modified"), "Wed, 23 Dec 2026 04:26:40 GMT");
    const std::string zippedTag{headerOf(first, "ETag")};
    // Empty conditions select the uncompressed form, which has a tag of its own.
    const std::string plainTag{headerOf(answerFile(file, {}, Freshness::Revalidate), "ETag")};

    // The tag of either form, weak or strong, proves that the client's copy is current. The 304
    // still carries the tag of the form this request would get: with gzip accepted that is
    // zippedTag, even when plainTag was sent.
    for (const std::string& tag : {zippedTag, plainTag, "W/" + zippedTag}) {
        const auto again = answerFile(file, {"gzip", tag, ""}, Freshness::Revalidate);
        EXPECT_EQ(again.status, 304) << tag;
        EXPECT_EQ(again.body, nullptr);
        EXPECT_EQ(headerOf(again, "ETag"), zippedTag);
    }
    EXPECT_EQ(answerFile(file, {"gzip", "\"other\"", ""}, Freshness::Revalidate).status, 200);
    // A date equal to the file's modification time counts as unchanged. The next line sends a date
    // one day earlier, which means the file is newer and is sent again.
    EXPECT_EQ(answerFile(file, {"", "", "Wed, 23 Dec 2026 04:26:40 GMT"}, Freshness::Revalidate).status, 304);
    EXPECT_EQ(answerFile(file, {"", "", "Tue, 22 Dec 2026 04:26:40 GMT"}, Freshness::Revalidate).status, 200);
    // A tag that does not match wins over a date that does.
    EXPECT_EQ(
        answerFile(file, {"", "\"other\"", "Wed, 23 Dec 2026 04:26:40 GMT"}, Freshness::Revalidate).status,
        200);
}

TEST(WebRules, FlowFilesAreNeverStored) {
    const auto file = makeWebFile("search.flow", "tap \"Search\"\n", 0);
    // The file's own tag is sent on purpose. Under NeverStore it must not lead to a 304, and the
    // answer offers no tag for a later request either.
    const auto answer = answerFile(file, {"gzip", file.entityTag, ""}, Freshness::NeverStore);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(headerOf(answer, "Cache-Control"), "no-store");
    EXPECT_EQ(headerOf(answer, "ETag"), "");
    ASSERT_NE(answer.body, nullptr);
    EXPECT_EQ(*answer.body, "tap \"Search\"\n");
}

// Over real HTTP: the build at /app/, flows at /app/scripts/, and a secret beside both folders.
class WebServingTest : public ServiceTest {
protected:
    // The order matters: the service from the base set-up is stopped, the files are written, and
    // then start() puts a new service over them, since starting fails when the web folder has no
    // index.html. The two served folders and secret.txt lie side by side under one root, so a
    // single step up from either folder would reach the secret.
    void SetUp() override {
        ServiceTest::SetUp();
        service_->stop();
        const std::string root{dir_.path()};
        writeFile(root + "/web/index.html",
                  "<!doctype html><canvas id=\"canvas\"></canvas>" + repetitiveText());
        writeFile(root + "/web/soggiorno.js", repetitiveText());
        // The first 8 bytes are the WebAssembly magic and version 1. The length must be given
        // because the literal begins with a NUL and would otherwise make an empty string.
        writeFile(root + "/web/soggiorno.wasm", std::string{"\0asm\1\0\0\0", 8} + repetitiveText());
        writeFile(root + "/web/sw.js", "self.addEventListener('fetch', () => {});\n");
        writeFile(root + "/web/manifest.webmanifest", "{\"name\": \"Soggiorno\"}\n");
        writeFile(root + "/web/icons/icon-192.png", "\x89PNG fake");
        // The words "hidden", "inner" and "SECRET" in these files are markers; the test for
        // unreachable paths searches each answer for them.
        writeFile(root + "/web/.cache/notes", "hidden");
        writeFile(root + "/scripts/search.flow", "until \"Search\" 5000\n");
        writeFile(root + "/scripts/.hidden.flow", "hidden");
        std::filesystem::create_directories(root + "/scripts/sub");
        writeFile(root + "/scripts/sub/inner.flow", "inner");
        writeFile(root + "/secret.txt", "SECRET-CONTENT");
        // The links have ordinary names inside the served folders but lead outside them, so a
        // check of the name alone would let them through.
        std::filesystem::create_symlink(root + "/secret.txt", root + "/web/linked.txt");
        std::filesystem::create_symlink(root + "/secret.txt", root + "/scripts/linked.flow");
        start(root + "/web", root + "/scripts");
    }

    // Replaces service_ with one for the given folders, so the previous service should be stopped
    // before the call. An empty name leaves that folder out. After a false result the new service
    // stays in service_, where lastError() can still be read.
    bool start(const std::string& web, const std::string& scripts) {
        auto webSettings = settings();
        webSettings.webDir = web;
        webSettings.scriptsDir = scripts;
        service_ = std::make_unique<svc::DemoService>(webSettings);
        return service_->start();
    }
};

TEST_F(WebServingTest, ServesTheBuildWithItsTypesCompressed) {
    // Without the final slash a browser would resolve the page's relative links against the root
    // instead of /app/, hence the redirect.
    const Answer redirect{get("/app")};
    EXPECT_EQ(redirect.status, 301);
    EXPECT_EQ(redirect.header("Location"), "/app/");

    const httplib::Headers gzip{{"Accept-Encoding", "gzip, deflate, br"}};
    const Answer page{get("/app/", gzip)};
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    // Compressed once by us, not a second time by the server.
    EXPECT_EQ(page.header("Content-Encoding"), "gzip");
    // rfind with position 0 can match only at the very start, so this checks how the unpacked page
    // begins. The body arrives still compressed, which is why the test unpacks it itself.
    EXPECT_EQ(gunzip(page.body).rfind("<!doctype html><canvas", 0), 0u);
    EXPECT_EQ(get("/app/index.html", gzip).body, page.body);

    const std::pair<const char*, const char*> types[]{
        {"/app/soggiorno.wasm", "application/wasm"},
        {"/app/soggiorno.js", "text/javascript; charset=utf-8"},
        {"/app/manifest.webmanifest", "application/manifest+json"},
        {"/app/icons/icon-192.png", "image/png"},
    };
    // These requests do not ask for gzip, so even the js and wasm files have to arrive without an
    // encoding.
    for (const auto& [path, type] : types) {
        const Answer answer{get(path)};
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.header("Content-Type"), type) << path;
        EXPECT_EQ(answer.header("Content-Encoding"), "") << path;
    }
    const Answer worker{get("/app/sw.js")};
    EXPECT_EQ(worker.header("Cache-Control"), "no-cache");
    EXPECT_EQ(worker.body, "self.addEventListener('fetch', () => {});\n");
    // The agency's pages are still there, on the same origin.
    EXPECT_EQ(get("/").status, 200);
}

TEST_F(WebServingTest, AnUnchangedFileIsAnswered304) {
    const httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    const Answer first{get("/app/soggiorno.wasm", gzip)};
    // An empty tag would make the conditional request below meaningless, so the test stops here.
    ASSERT_FALSE(first.header("ETag").empty());
    EXPECT_EQ(
        get("/app/soggiorno.wasm", {{"Accept-Encoding", "gzip"}, {"If-None-Match", first.header("ETag")}})
            .status,
        304);
    EXPECT_EQ(get("/app/soggiorno.wasm", {{"If-Modified-Since", first.header("Last-Modified")}}).status, 304);
    // The js file differs from the wasm file by just the 8 leading bytes, yet the wasm tag must
    // not pass for it.
    EXPECT_EQ(get("/app/soggiorno.js", {{"If-None-Match", first.header("ETag")}}).status, 200);
}

TEST_F(WebServingTest, ServesFlowFilesByPlainNameAfresh) {
    const Answer flow{get("/app/scripts/search.flow")};
    EXPECT_EQ(flow.status, 200);
    EXPECT_EQ(flow.body, "until \"Search\" 5000\n");
    EXPECT_EQ(flow.header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(flow.header("Cache-Control"), "no-store");
    // The file changes while the service runs. The next request has to return the new text, so
    // flow files cannot be answered from a copy taken at start or at the first request.
    writeFile(dir_.path() + "/scripts/search.flow", "tap \"Search\"\n");
    EXPECT_EQ(get("/app/scripts/search.flow").body, "tap \"Search\"\n");
    EXPECT_EQ(get("/app/scripts/missing.flow").status, 404);
}

TEST_F(WebServingTest, NothingOutsideTheFoldersCanBeReached) {
    // Covers steps upward in plain and percent-encoded form, links leading outside, names with a
    // leading dot, folders, subfolders of scripts, absolute paths and an encoded NUL. Each has to
    // look like a missing file.
    for (const char* path :
         {"/app/../secret.txt", "/app/%2e%2e/secret.txt", "/app/..%2fsecret.txt",
          "/app/icons/../../secret.txt", "/app/linked.txt", "/app/.cache/notes", "/app/icons/", "/app/icons",
          "/app//etc/passwd", "/app/scripts/../secret.txt", "/app/scripts/..%2fsecret.txt",
          "/app/scripts/%2e%2e%2fsecret.txt", "/app/scripts/linked.flow", "/app/scripts/.hidden.flow",
          "/app/scripts/sub", "/app/scripts/sub/inner.flow", "/app/scripts/", "/app/scripts/%2fetc%2fpasswd",
          "/app/scripts/search.flow%00.txt"}) {
        const Answer answer{get(path)};
        EXPECT_EQ(answer.status, 404) << path;
        // The status alone would not show a leak in the error body, so the text is searched too;
        // "root:" would come from the system's passwd file.
        EXPECT_EQ(answer.body.find("SECRET"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("hidden"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("inner"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("root:"), std::string::npos) << path;
    }
}

// Another method on the app's paths is refused as on every page of the service: 405, the methods there
// are, the service's own error body.
TEST_F(WebServingTest, AnotherMethodIsAnswered405) {
    // The missing file is in the list on purpose: the method is refused with 405 before it matters
    // whether the path exists, and /app gives 405 rather than its redirect.
    for (const char* path :
         {"/app", "/app/", "/app/soggiorno.wasm", "/app/missing.js", "/app/scripts/search.flow"}) {
        const Answer answer{postRaw(path, "a=1", "application/x-www-form-urlencoded")};
        EXPECT_EQ(answer.status, 405) << path;
        EXPECT_EQ(answer.header("Allow"), "GET, HEAD") << path;
        EXPECT_EQ(answer.body, "<error>BadRequest</error>") << path;
        EXPECT_EQ(answer.header("Content-Type"), "application/xml; charset=ISO-8859-1") << path;
    }
    EXPECT_EQ(get("/app/soggiorno.wasm").status, 200);
}

TEST_F(WebServingTest, StartFailsWithoutABuildOrAScriptsFolder) {
    service_->stop();
    // The scripts folder is left out here, so the failure can come only from the web folder; the
    // error has to name what was not found.
    EXPECT_FALSE(start(dir_.path() + "/missing", ""));
    EXPECT_NE(service_->lastError().find("missing"), std::string::npos);
    EXPECT_FALSE(start(dir_.path() + "/scripts", "")); // a folder, but no index.html in it
    EXPECT_NE(service_->lastError().find("index.html"), std::string::npos);
    // The web folder is good this time, but the scripts path is a regular file and not a folder.
    EXPECT_FALSE(start(dir_.path() + "/web", dir_.path() + "/secret.txt"));
    // Flow files can be served without a build: /app/ is then 404 while the scripts path still
    // works.
    EXPECT_TRUE(start("", dir_.path() + "/scripts"));
    EXPECT_EQ(get("/app/").status, 404);
    EXPECT_EQ(get("/app/scripts/search.flow").status, 200);
}

} // namespace
} // namespace svctest
