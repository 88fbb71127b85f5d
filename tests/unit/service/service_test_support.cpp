/*
 * Gives the service tests a fresh DemoService per test, on a temporary directory with its own
 * database, and the means to talk to it. A request goes from a Fields builder through formEncode
 * and a new HTTP client, and comes back as an Answer, which parse turns into XML. Apart from HTTP,
 * queryText and rows look straight into the database file. Start and stop follow the fixture's
 * SetUp and TearDown, and a restart keeps the directory, so stored data carries over.
 */
#include "tests/unit/service/service_test_support.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace svctest {

TempDir::TempDir() {
    std::string pattern{(std::filesystem::temp_directory_path() / "soggiorno-service-test-XXXXXX").string()};
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards. On
    // failure path_ stays empty, which SetUp checks.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempDir::~TempDir() {
    // With an error code remove_all reports file system errors instead of throwing them out of a
    // destructor.
    std::error_code ignored{};
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ignored);
    }
}

std::string gunzip(const std::string& compressed) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept the gzip format only, so a plain zlib stream
    // is an error here.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return {};
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out{};
    char buffer[4096];
    int state{Z_OK};
    // Ends at the end of the stream or at the first error. Truncated input ends it too: once no
    // progress is possible, inflate returns Z_BUF_ERROR.
    while (state == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        state = inflate(&stream, Z_NO_FLUSH);
        // Takes just the bytes written in this round: 10000 bytes of output arrive as 4096, 4096
        // and 1808.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    // Output gathered before an error is dropped, so a test cannot mistake a damaged body for a
    // short one.
    return state == Z_STREAM_END ? out : std::string{};
}

// An absent header and an empty one both give an empty string. The name is matched without regard
// to case, as httplib::Headers does.
std::string Answer::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string{} : found->second;
}

// Only values are encoded; names are written as given, so they must already be plain form names. A
// value "a b|c" becomes "a+b%7Cc".
std::string formEncode(const Fields& fields) {
    static constexpr char kHex[]{"0123456789ABCDEF"};
    std::string out{};
    for (const auto& [name, value] : fields) {
        if (!out.empty()) {
            out += '&';
        }
        out += name;
        out += '=';
        // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15 and not negative
        // ones. The byte 0xC3 becomes "%C3".
        for (const unsigned char c : value) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '*') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    }
    return out;
}

// Dates are passed on unchecked as YYYYMMDD text, so tests can also send bad ones. Both child
// counts are fixed at 0.
Fields stayFields(const std::string& checkIn, const std::string& checkOut, int adults) {
    return {{"dtS", checkIn},
            {"dtE", checkOut},
            {"numPers_adult", std::to_string(adults)},
            {"numPers_childOver", "0"},
            {"numPers_childMin", "0"}};
}

Fields listFields(int lang, const std::string& checkIn, const std::string& checkOut, int adults, int zone,
                  const std::string& orderBy, const std::string& orderHow) {
    Fields fields{{"formpost", "true"}, {"mobilexml", "true"}, {"lang", std::to_string(lang)}};
    for (auto& field : stayFields(checkIn, checkOut, adults)) {
        fields.push_back(std::move(field));
    }
    // Filters that a test does not vary get fixed values; ranges are written as low and high
    // joined by a bar.
    const Fields rest{{"currZoneList", std::to_string(zone)},
                      {"orderBy", orderBy},
                      {"orderHow", orderHow},
                      {"title", ""},
                      {"currConfigList", ""},
                      {"prRange", "1|999999"},
                      {"voteRange", "0|10"},
                      {"agentID", "0"},
                      {"currPage", "0"},
                      {"numPerPage", "1"}};
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

Fields detailFields(const std::string& action, int lang, int id, const std::string& checkIn,
                    const std::string& checkOut, int adults) {
    Fields fields{{"formpost", "true"}, {"mobilexml", "true"}};
    // An empty action leaves the field out altogether instead of sending it empty.
    if (!action.empty()) {
        fields.emplace_back("action", action);
    }
    fields.emplace_back("lang", std::to_string(lang));
    fields.emplace_back("id", std::to_string(id));
    // The guestbook request carries neither dates nor guest counts, so those arguments are ignored
    // for it.
    if (action != "guestbook") {
        for (auto& field : stayFields(checkIn, checkOut, adults)) {
            fields.push_back(std::move(field));
        }
    }
    return fields;
}

Fields guestReservationFields(int id, const std::string& checkIn, const std::string& checkOut, int adults,
                              const std::string& email) {
    Fields fields{{"formpost", "true"}, {"mobilexml", "true"}, {"lang", "2"}, {"id", std::to_string(id)}};
    for (auto& field : stayFields(checkIn, checkOut, adults)) {
        fields.push_back(std::move(field));
    }
    // The phone number holds a plus sign and spaces on purpose for the encoding: it travels as
    // "%2B39+347+1234567".
    const Fields guest{{"client_loc_country", "Italia"},
                       {"client_contact_email", email},
                       {"client_name_full", "Anna Rossi"},
                       {"client_contact_phone_mobile", "+39 347 1234567"}};
    fields.insert(fields.end(), guest.begin(), guest.end());
    return fields;
}

Fields contactFields(int id, const std::string& preflist, const std::string& name, bool callBack) {
    Fields fields{{"formpost", "true"},
                  {"mobilexml", "true"},
                  {"lang", "2"},
                  {"id", std::to_string(id)},
                  {"preflist", preflist}};
    // A fixed stay of three nights, from 1 to 4 March 2030, which lies after the pinned kToday.
    for (auto& field : stayFields("20300301", "20300304", 2)) {
        fields.push_back(std::move(field));
    }
    const Fields person{{"client_loc_country", "Suomi"},
                        {"client_contact_email", "ospite@posta.example"},
                        {"client_name_full", name},
                        {"client_contact_phone_mobile", "+358 40 1234567"}};
    fields.insert(fields.end(), person.begin(), person.end());
    // Without a call back the field is absent, not empty.
    if (callBack) {
        fields.emplace_back("special_request", "vuole essere richiamato");
    }
    return fields;
}

pugi::xml_node childAt(pugi::xml_node node, int position) {
    int index{0};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // The index grows only on elements, since the type is tested first. With a text, an
        // element, a comment and an element as children, position 2 gives the last one. Position 0
        // matches nothing.
        if (child.type() == pugi::node_element && ++index == position) {
            return child;
        }
    }
    return {};
}

int childCount(pugi::xml_node node) {
    int count{0};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        count += child.type() == pugi::node_element ? 1 : 0;
    }
    return count;
}

void ServiceTest::SetUp() {
    // A fatal failure here or in startService makes GoogleTest skip the test body, but TearDown
    // still runs.
    ASSERT_FALSE(dir_.path().empty());
    std::filesystem::create_directories(dir_.path() + "/photos");
    startService();
}

void ServiceTest::TearDown() {
    // Still null when SetUp gave up before startService. The directory outlives the service
    // object, because dir_ is declared before service_.
    if (service_) {
        service_->stop();
    }
}

// Gives the same paths on each call within a test, which is why a restarted service finds the
// earlier database.
svc::ServiceSettings ServiceTest::settings() const {
    svc::ServiceSettings settings{};
    settings.dbPath = dir_.path() + "/demo.sqlite";
    settings.photoDir = dir_.path() + "/photos";
    settings.videoDir = dir_.path() + "/videos";
    settings.today = kToday;
    settings.demoPassword = kTestPassword;
    // Few rounds keep the suite quick; the rounds are a setting and the code path is the same.
    settings.passwordIterations = 1000;
    return settings;
}

void ServiceTest::startService() {
    service_ = std::make_unique<svc::DemoService>(settings());
    ASSERT_TRUE(service_->start()) << service_->lastError();
    ASSERT_GT(service_->port(), 0);
    // Tests send requests as soon as SetUp returns, so the wait belongs here and not in each test.
    service_->waitUntilReady();
}

void ServiceTest::restartService() {
    service_->stop();
    // Destroys the old service first; the assignment in startService alone would build the new one
    // while the old one still existed.
    service_.reset();
    startService();
}

namespace {

// When no response came at all the status stays 0, which no HTTP answer uses, so a status check in
// the test fails.
Answer fromResult(const httplib::Result& result) {
    Answer answer{};
    if (result) {
        answer.status = result->status;
        answer.body = result->body;
        answer.headers = result->headers;
    }
    return answer;
}

httplib::Client client(const svc::DemoService& service) {
    httplib::Client http{"127.0.0.1", service.port()};
    // Leaves a compressed body as it was sent, so a test can check the bytes and unpack them with
    // gunzip.
    http.set_decompress(false);
    http.set_connection_timeout(10);
    http.set_read_timeout(30);
    return http;
}

} // namespace

Answer ServiceTest::post(const std::string& path, const Fields& fields, const httplib::Headers& headers) {
    return postRaw(path, formEncode(fields), "application/x-www-form-urlencoded", headers);
}

// Sends the body exactly as given, so tests can post malformed forms or another content type. A
// new client per call means no connection is shared between requests.
Answer ServiceTest::postRaw(const std::string& path, const std::string& body, const std::string& contentType,
                            const httplib::Headers& headers) {
    httplib::Client http{client(*service_)};
    return fromResult(http.Post(path.c_str(), headers, body, contentType.c_str()));
}

Answer ServiceTest::get(const std::string& path, const httplib::Headers& headers) {
    httplib::Client http{client(*service_)};
    return fromResult(http.Get(path.c_str(), headers));
}

pugi::xml_document ServiceTest::parse(const Answer& answer, int lang) {
    pugi::xml_document document{};
    // The encoding is forced, not detected, so a body in the wrong charset shows up as wrong text.
    // pugixml converts to UTF-8 on loading: the Latin-1 byte 0xE0 is read back as 0xC3 0xA0.
    const pugi::xml_encoding encoding{(lang == 6 || lang == 8) ? pugi::encoding_utf8 : pugi::encoding_latin1};
    const pugi::xml_parse_result result{
        document.load_buffer(answer.body.data(), answer.body.size(), pugi::parse_default, encoding)};
    EXPECT_TRUE(result) << result.description() << " in: " << answer.body.substr(0, 200);
    return document;
}

// Returns the first column of the first row. No row, a NULL and a failed query all give an empty
// string. The connection is read-only and separate from the service's own, so a check cannot
// change the data.
std::string ServiceTest::queryText(const std::string& sql) {
    sqlite3* db{nullptr};
    std::string out{};
    if (sqlite3_open_v2((dir_.path() + "/demo.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement{nullptr};
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            // The text belongs to the statement and must be copied before sqlite3_finalize
            // releases it.
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return out;
}

long long ServiceTest::rows(const std::string& table) {
    const std::string count{queryText("SELECT count(*) FROM " + table)};
    // count(*) gives a row even for an empty table, so empty text means that the query failed. The
    // -1 keeps that apart from 0 rows.
    return count.empty() ? -1 : std::stoll(count);
}

} // namespace svctest
