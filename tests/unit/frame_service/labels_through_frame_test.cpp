// The label request as the app sends it (the request frame and the XML reader) against the real demo service:
// every label comes back, and the characters survive the service's encodings (ISO-8859-1 for Italian, UTF-8
// for Russian and Japanese).
#include "app/label_ids.h"
#include "app/request_frame.h"
#include "engine/net/http_client.h"
#include "engine/xml/xml_reader.h"
#include "service/demo_service.h"
#include "service/seed/labels_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

class LabelsThroughFrame : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() /
               ("soggiorno-frame-service-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        svc::ServiceSettings settings;
        settings.dbPath = (dir_ / "demo.sqlite").string();
        service_ = std::make_unique<svc::DemoService>(settings);
        ASSERT_TRUE(service_->start()) << service_->lastError();
    }
    static void TearDownTestSuite() {
        service_.reset();
        std::filesystem::remove_all(dir_);
    }

    static std::string labelIdList() {
        std::string list;
        for (const auto& id : app::labelIds) {
            list += "|" + std::string{id};
        }
        return list;
    }

    // Sends the request through the frame and pumps the client until the answer is in.
    std::optional<eng::HttpResponse> askLabels(int langId) {
        eng::HttpClient http{dir_.string()};
        std::optional<eng::HttpResponse> answer;
        app::sendFrameRequest(http, service_->baseUrl(), "contLabelXml.aspx", "POST", app::PageEffect::Reads,
                              {{"lang", std::to_string(langId)}, {"lbls", labelIdList()}},
                              [&](const eng::HttpResponse& r) { answer = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            http.wait(50);
            http.pump();
        }
        return answer;
    }

    static inline std::filesystem::path dir_;
    static inline std::unique_ptr<svc::DemoService> service_;
};

TEST_P(LabelsThroughFrame, EveryLabelArrivesWithItsCharacters) {
    const int langId = GetParam();
    const auto answer = askLabels(langId);
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->isError) << answer->text;
    const auto root = eng::readXml(answer->text, eng::charsetForLang(langId));
    ASSERT_TRUE(root.has_value());
    ASSERT_EQ(root->childCount(), app::labelIds.size());

    const auto& seeds = svc::labelSeeds();
    ASSERT_EQ(seeds.size(), app::labelIds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        const eng::XmlNode& entry = root->child(i + 1);
        EXPECT_EQ(entry.child(1).valueOr(""), std::string{app::labelIds[i]});
        EXPECT_EQ(entry.child(2).valueOr(""), seeds[i].texts[static_cast<size_t>(langId - 1)])
            << app::labelIds[i] << " in language " << langId;
    }
}

// Italian (ISO-8859-1 on the wire), Russian and Japanese (UTF-8).
INSTANTIATE_TEST_SUITE_P(Languages, LabelsThroughFrame, testing::Values(1, 6, 8));

} // namespace
