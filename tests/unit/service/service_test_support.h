#pragma once

#include "service/demo_service.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace svctest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The service's calendar is pinned to this day in every test, so the seeded bookings and the
// "not in the past" rule fall on known dates whatever the machine's clock says.
inline constexpr const char* kToday{"20300110"};
inline constexpr const char* kTestPassword{"prova-password-7"};

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_{};
};

struct Answer {
    int status{0};
    std::string body{};
    httplib::Headers headers{};
    std::string header(const std::string& name) const;
};

// application/x-www-form-urlencoded, written here independently of the service's decoder.
std::string formEncode(const Fields& fields);

// The bytes a gzip body stands for; empty when it is not whole, valid gzip.
std::string gunzip(const std::string& compressed);

// The fields of the app's requests, in the app's order.
Fields stayFields(const std::string& checkIn, const std::string& checkOut, int adults);
Fields listFields(int lang, const std::string& checkIn, const std::string& checkOut, int adults, int zone,
                  const std::string& orderBy = "", const std::string& orderHow = "");
Fields detailFields(const std::string& action, int lang, int id, const std::string& checkIn,
                    const std::string& checkOut, int adults);
Fields guestReservationFields(int id, const std::string& checkIn, const std::string& checkOut, int adults,
                              const std::string& email);
Fields contactFields(int id, const std::string& preflist, const std::string& name, bool callBack);

// Element children only, counted from 1 as the app counts them; an empty node when absent.
pugi::xml_node childAt(pugi::xml_node node, int position);
int childCount(pugi::xml_node node);

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    svc::ServiceSettings settings() const;
    void startService();
    void restartService();

    Answer post(const std::string& path, const Fields& fields, const httplib::Headers& headers = {});
    Answer postRaw(const std::string& path, const std::string& body, const std::string& contentType,
                   const httplib::Headers& headers = {});
    Answer get(const std::string& path, const httplib::Headers& headers = {});

    // Parses in the charset the service declares for the language.
    pugi::xml_document parse(const Answer& answer, int lang);

    long long rows(const std::string& table);
    std::string queryText(const std::string& sql);

    TempDir dir_{};
    std::unique_ptr<svc::DemoService> service_{};
};

} // namespace svctest
