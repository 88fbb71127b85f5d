/*
 * Checks file downloads of the HTTP client against a local recording server and a scratch folder.
 * A request runs as the test pumps the client, and its completion receives a result with either a
 * path and the first bytes of the file or an error text. What the tests hold the client to is that
 * a file appears under its final name when it is complete, while a failed or cancelled download
 * leaves the folder as it was. Around this they check which file names are accepted, how the
 * target folder is made, and how an arrived picture is judged.
 */
#include "engine/net/http_client.h"

#include "app/picture_download.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/download_file.h"
#include "tests/support/recording_server.h"
#include "tests/unit/net/net_test_support.h"

namespace {

using nettest::pumpUntil;

// Read in binary mode so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, so a test that compares contents fails instead of crashing.
std::string readFile(const std::string& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out{path, std::ios::binary};
    out << bytes;
}

// Bytes of every value, as an image has them.
std::string imageBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // 7 shares no factor with 256, so 256 bytes in a row hold each value once: 3, 10, 17 and
        // so on, with a line feed at index 1 and a zero at index 219. A download that treated the
        // data as text would damage it.
        bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    }
    return bytes;
}

class DownloadTest : public testing::Test {
protected:
    eng::HttpLimits limits() const {
        eng::HttpLimits l;
        // A cap of 65536 bytes, small enough for a test to exceed it with a body of 65 KiB.
        l.maxDownloadBytes = 64 * 1024;
        return l;
    }

    // Waits for the completion by pumping the client. The outcome of the wait is not looked at
    // here, so callers check has_value() before they use the result.
    std::optional<eng::DownloadResult> download(const std::string& path, const std::string& fileName) {
        std::optional<eng::DownloadResult> result;
        http.download(server.url() + path, fileName, [&result](const eng::DownloadResult& r) { result = r; });
        pumpUntil(http, [&result] { return result.has_value(); });
        return result;
    }

    std::string target(const std::string& fileName) const { return dir.path() + "/" + fileName; }

    test::RecordingServer server;
    nettest::ScratchDir dir;
    // Declared after dir because it is built from the folder's path. Members are destroyed in
    // reverse order, so the client is also gone before the folder and the server are.
    eng::HttpClient http{dir.path(), limits()};
};

// The server dropped the connection before a byte of the picture: fetched once more on a new connection.
TEST_F(DownloadTest, DroppedBeforeAnyAnswerIsFetchedOnceMore) {
    test::Fixture once = test::Fixture::text(imageBytes(3000), 200, "image/jpeg");
    // One request is closed without an answer and the next one is served, which makes two requests
    // for one successful download.
    once.closeUnanswered = 1;
    server.on("GET", "/p.jpg", once);

    const auto result = download("/p.jpg", "apt_img_big_3-1.jpg");

    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->isError) << result->errorText;
    EXPECT_EQ(server.requestsTo("/p.jpg").size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(target("apt_img_big_3-1.jpg")), 3000u);
}

TEST_F(DownloadTest, CompleteDownloadIsRenamedIntoPlace) {
    const std::string bytes = imageBytes(20000);
    server.on("GET", "/cache/177x99/a.jpg", test::Fixture::text(bytes, 200, "image/jpeg"));

    const auto result = download("/cache/177x99/a.jpg", "apt_img_dett_12-1.jpg");

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isError) << result->errorText;
    EXPECT_EQ(result->fileName, "apt_img_dett_12-1.jpg");
    EXPECT_EQ(result->path, target("apt_img_dett_12-1.jpg"));
    EXPECT_EQ(readFile(result->path), bytes);
    // Comparing the whole folder, and not just looking for the file, also catches a temporary file
    // left under another name.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"apt_img_dett_12-1.jpg"})
        << "a partial file stayed behind";
}

TEST_F(DownloadTest, SuccessReplacesAnEarlierFile) {
    writeFile(target("apt_img_big_3-1.jpg"), "earlier visit");
    server.on("GET", "/p.jpg", test::Fixture::text("fresh photo", 200, "image/jpeg"));

    const auto result = download("/p.jpg", "apt_img_big_3-1.jpg");

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isError) << result->errorText;
    EXPECT_EQ(readFile(target("apt_img_big_3-1.jpg")), "fresh photo");
}

// One way for a download to fail. The label becomes part of the test's name, so it may hold
// letters, digits and underscores but no spaces.
struct FailedDownloadCase {
    std::string label;
    test::Fixture fixture;
};

// Makes GoogleTest print the label in place of the raw contents of the fixture.
void PrintTo(const FailedDownloadCase& c, std::ostream* os) {
    *os << c.label;
}

class FailedDownloadTest : public DownloadTest, public testing::WithParamInterface<FailedDownloadCase> {};

// Each failure is tried twice: with a name that is new to the folder, where nothing may appear,
// and with one that already has a file, which must keep its contents.
TEST_P(FailedDownloadTest, LeavesNoFileAndKeepsTheEarlierOne) {
    server.on("GET", "/img.jpg", GetParam().fixture);
    writeFile(target("apt_img_7.jpg"), "earlier");

    const auto fresh = download("/img.jpg", "apt_img_8.jpg");
    const auto over = download("/img.jpg", "apt_img_7.jpg");

    ASSERT_TRUE(fresh.has_value() && over.has_value());
    EXPECT_TRUE(fresh->isError);
    EXPECT_FALSE(fresh->errorText.empty());
    EXPECT_TRUE(fresh->path.empty());
    EXPECT_TRUE(fresh->head.empty()) << "bytes of a failed download were handed on";
    EXPECT_TRUE(over->isError);
    // The folder still holds just the earlier file, so no part of either download remains.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"apt_img_7.jpg"});
    EXPECT_EQ(readFile(target("apt_img_7.jpg")), "earlier");
}

FailedDownloadCase dropped() {
    test::Fixture fixture = test::Fixture::text(imageBytes(30000), 200, "image/jpeg");
    // The connection breaks after 10000 of 30000 bytes. Part of the picture has been sent by then,
    // unlike in the test where the server closes without answering.
    fixture.dropAfterBytes = 10000;
    return {"Dropped", fixture};
}

FailedDownloadCase overCap() {
    // 65 KiB is 1024 bytes above the cap.
    return {"OverCap", test::Fixture::text(imageBytes(65 * 1024), 200, "image/jpeg")};
}

FailedDownloadCase notFound() {
    // The error page has a body of its own, which must not end up in the folder as if it were the
    // picture.
    return {"NotFound", test::Fixture::text("<html>missing</html>", 404, "text/html")};
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedDownloadTest, testing::Values(dropped(), overCap(), notFound()),
                         [](const auto& info) { return info.param.label; });

TEST_F(DownloadTest, CapErrorNamesTheLimit) {
    server.on("GET", "/huge.jpg", test::Fixture::text(imageBytes(65 * 1024), 200, "image/jpeg"));
    const auto result = download("/huge.jpg", "huge.jpg");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isError);
    // The message gives the limit in bytes, 64 * 1024 = 65536, as set in limits().
    EXPECT_NE(result->errorText.find("limit of 65536 bytes"), std::string::npos) << result->errorText;
}

TEST_F(DownloadTest, UnsafeFileNameIsRefusedWithoutTraffic) {
    server.on("GET", "/img.jpg", test::Fixture::text("image", 200, "image/jpeg"));
    // Names that lead out of the folder, are empty, start with a dot, contain two dots in a row,
    // or hold a separator or control character. The one with a zero byte is built with its length,
    // 7, because otherwise it would end after the first letter.
    const std::vector<std::string> names{"../escape.jpg",
                                         "a/b.jpg",
                                         "/etc/passwd",
                                         "..",
                                         ".",
                                         "",
                                         ".hidden.jpg",
                                         "a\\b.jpg",
                                         "x..jpg",
                                         std::string{"a\0b.jpg", 7},
                                         "tab\there.jpg"};
    for (const std::string& name : names) {
        bool ranInline = true;
        std::optional<eng::DownloadResult> result;
        http.download(server.url() + "/img.jpg", name,
                      [&result](const eng::DownloadResult& r) { result = r; });
        // Taken before the client is pumped. Even a refusal known at once has to be reported
        // later, so a caller has its request handle before the completion runs.
        ranInline = result.has_value();
        pumpUntil(http, [&result] { return result.has_value(); });

        EXPECT_FALSE(ranInline) << "completion ran inside download()";
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->isError) << name;
        EXPECT_TRUE(result->path.empty());
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(dir.entries().empty());
    // The first name would have put its file one level above the scratch folder, so that place is
    // checked too.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path{dir.path()}.parent_path() / "escape.jpg"));
}

TEST_F(DownloadTest, CancelledDownloadLeavesNothing) {
    test::Fixture slow = test::Fixture::text(imageBytes(5000), 200, "image/jpeg");
    // The delay keeps the answer away, so the request is still open when it is cancelled after one
    // pump.
    slow.delayMs = 200;
    server.on("GET", "/slow.jpg", slow);
    bool ran = false;

    const eng::HttpRequestRef handle = http.download(server.url() + "/slow.jpg", "apt_img_1.jpg",
                                                     [&ran](const eng::DownloadResult&) { ran = true; });
    http.pump();
    handle->cancel();

    // cancel() takes effect at once: the request no longer counts as in flight even before the
    // next pump.
    EXPECT_EQ(http.inFlight(), 0u);
    http.pump();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(DownloadTest, ExpiredOwnerGetsNoCompletionButTheFileStays) {
    server.on("GET", "/t.jpg", test::Fixture::text("thumb", 200, "image/jpeg"));
    auto owner = std::make_shared<int>(0);
    bool ran = false;

    const eng::HttpRequestRef handle = http.download(
        server.url() + "/t.jpg", "apt_img_5.jpg", [&ran](const eng::DownloadResult&) { ran = true; }, owner);
    // Passing the owner does not keep it alive. With the last reference gone the completion is
    // skipped, but the download itself runs to its end and its file is kept.
    owner.reset();
    // There is no completion to wait for, so the test pumps until the client has nothing left to
    // do.
    ASSERT_TRUE(nettest::pumpUntilIdle(http));

    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle->done());
    EXPECT_EQ(readFile(target("apt_img_5.jpg")), "thumb");
}

// The folder is made by the first download that finds none, and again when it has gone since (a cleared
// cache); a file standing in its place is an error, not something to remove.
TEST_F(DownloadTest, MissingTemporaryFolderIsCreated) {
    // Two levels are missing, so making just the last folder would not be enough.
    const std::string nested = dir.path() + "/deeper/temp";
    eng::HttpClient client{nested};
    server.on("GET", "/t.jpg", test::Fixture::text("thumb", 200, "image/jpeg"));
    const auto fetch = [&](const std::string& name) {
        std::optional<eng::DownloadResult> result;
        client.download(server.url() + "/t.jpg", name,
                        [&result](const eng::DownloadResult& r) { result = r; });
        pumpUntil(client, [&result] { return result.has_value(); });
        return result;
    };

    const auto first = fetch("apt_img_9.jpg");
    std::filesystem::remove_all(dir.path() + "/deeper");
    const auto again = fetch("apt_img_10.jpg");
    // Read now, because the next step removes the folder again.
    const std::string fetchedAgain = readFile(nested + "/apt_img_10.jpg");
    std::filesystem::remove_all(dir.path() + "/deeper");
    // The parent is made anew so that a plain file can be put where the client expects its folder.
    std::filesystem::create_directories(dir.path() + "/deeper");
    writeFile(nested, "not a folder");
    const auto blocked = fetch("apt_img_11.jpg");

    ASSERT_TRUE(first.has_value() && again.has_value() && blocked.has_value());
    EXPECT_FALSE(first->isError) << first->errorText;
    EXPECT_FALSE(again->isError) << again->errorText;
    EXPECT_EQ(fetchedAgain, "thumb");
    EXPECT_TRUE(blocked->isError);
    EXPECT_FALSE(blocked->errorText.empty());
    EXPECT_EQ(readFile(nested), "not a folder");
    // The first two downloads were sent. The third failed before any request, since its target
    // folder could not be made.
    EXPECT_EQ(server.requestCount(), 2u) << "a download with nowhere to go was sent";
}

// The result carries the file's first bytes as they were written, up to the head's limit: a thumbnail whole,
// and only the beginning of a file longer than the limit, so the completion need not read the file again.
TEST_F(DownloadTest, TheResultCarriesTheFilesFirstBytesAsWritten) {
    eng::HttpLimits big;
    // The cap must lie above the head's limit, or the longest of the three bodies would be
    // refused.
    big.maxDownloadBytes = eng::downloadHeadBytes + 64 * 1024;
    eng::HttpClient client{dir.path(), big};
    // One size below the head's limit, one exactly at it and one beyond it. The file name stays
    // the same, so each pass replaces the file of the one before.
    for (const std::size_t size :
         {std::size_t{5000}, eng::downloadHeadBytes, eng::downloadHeadBytes + 3000}) {
        const std::string bytes = imageBytes(size);
        server.on("GET", "/p.jpg", test::Fixture::text(bytes, 200, "image/jpeg"));
        std::optional<eng::DownloadResult> result;
        client.download(server.url() + "/p.jpg", "apt_img_4.jpg",
                        [&result](const eng::DownloadResult& r) { result = r; });
        pumpUntil(client, [&result] { return result.has_value(); });

        ASSERT_TRUE(result.has_value()) << size;
        ASSERT_FALSE(result->isError) << result->errorText;
        EXPECT_EQ(readFile(result->path), bytes) << size;
        // For a body shorter than the limit substr() returns all of it. Comparing inside
        // EXPECT_TRUE keeps a failure from printing the raw bytes.
        EXPECT_TRUE(result->head == bytes.substr(0, eng::downloadHeadBytes))
            << size << " bytes downloaded, a head of " << result->head.size();
    }
}

// An arrived picture is judged by the bytes that were written, as the check would read them from the file;
// a result with no head (the browser's back end keeps none) is judged from the file.
TEST_F(DownloadTest, AnArrivedPictureIsJudgedByItsBytesAsWritten) {
    const std::string png = readFile(std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png");
    ASSERT_FALSE(png.empty());
    server.on("GET", "/t.png", test::Fixture::text(png, 200, "image/png"));
    const auto result = download("/t.png", "apt_img_6.jpg");
    ASSERT_TRUE(result.has_value() && !result->isError);

    // File and head now disagree, so the verdict shows which of them was used.
    writeFile(result->path, "changed since");
    eng::DownloadResult withoutHead = *result;
    withoutHead.head.clear();

    // This check has to come first: the one after it refuses the file and removes it from the
    // folder.
    EXPECT_TRUE(app::pictureArrived(*result)) << "the file was read again";
    EXPECT_FALSE(app::pictureArrived(withoutHead));
    EXPECT_TRUE(dir.entries().empty()) << "the refused file stayed";
}

struct NameCase {
    std::string name;
    bool plain;
};

// Printed with escapes, so that a line feed inside a name stays visible in the test output.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.name);
}

class PlainFileNameTest : public testing::TestWithParam<NameCase> {};

// Tests the name check on its own, without a client or a server.
TEST_P(PlainFileNameTest, AcceptsOnlyNamesInsideTheFolder) {
    EXPECT_EQ(eng::detail::isPlainFileName(GetParam().name), GetParam().plain) << GetParam().name;
}

// Covers both sides of the length limit: 255 characters are accepted and 256 are not. Dashes,
// underscores and digits are fine, and a dot is too, unless it comes first or next to another one.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainFileNameTest,
    testing::Values(NameCase{"apt_img_12.jpg", true}, NameCase{"apt_img_dett_12-3.jpg", true},
                    NameCase{"icon-wifi_2.png", true}, NameCase{"", false}, NameCase{".", false},
                    NameCase{"..", false}, NameCase{"../a.jpg", false}, NameCase{"a/b", false},
                    NameCase{"a\\b", false}, NameCase{".part", false}, NameCase{"a..b", false},
                    NameCase{"a\nb", false}, NameCase{std::string(255, 'a'), true},
                    NameCase{std::string(256, 'a'), false}));

} // namespace
