#include "service/web/web_app_pages.h"

#include "service/server/service_server.h"
#include "service/web/web_files.h"
#include "service/web/web_rules.h"

#include <httplib.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace svc::web {
namespace {

constexpr std::size_t kMaxScriptBytes{1024 * 1024};

RequestConditions conditionsOf(const httplib::Request& request) {
    return {request.get_header_value("Accept-Encoding"), request.get_header_value("If-None-Match"),
            request.get_header_value("If-Modified-Since")};
}

// The body goes out through a content provider: the server compresses what set_content gets by
// itself, which would compress our gzip a second time.
void send(httplib::Response& response, const WebAnswer& answer) {
    response.status = answer.status;
    std::string type{};
    for (const auto& [name, value] : answer.headers) {
        if (name == "Content-Type") {
            type = value;
        } else {
            response.set_header(name, value);
        }
    }
    if (answer.body == nullptr) {
        return;
    }
    const std::shared_ptr<const std::string> body{answer.body};
    if (body->empty()) {
        response.set_content("", type);
        return;
    }
    response.set_content_provider(body->size(), type,
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(body->data() + offset, length);
                                  });
}

// A plain file of the scripts folder itself (no link), read afresh each time so that a flow
// edited while the service runs is the one that runs.
std::optional<WebFile> readScript(const std::string& folder, const std::string& name) {
    if (!isPlainFileName(name)) {
        return std::nullopt;
    }
    const std::string path{folder + "/" + name};
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxScriptBytes) {
        return std::nullopt;
    }
    std::ifstream file{path, std::ios::binary};
    std::string bytes{std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
    if (!file.eof() && file.fail()) {
        return std::nullopt;
    }
    WebFile script{makeWebFile(name, std::move(bytes), info.st_mtime)};
    script.contentType = "text/plain; charset=utf-8"; // whatever the extension: a flow is text
    return script;
}

void addScripts(server::ServiceServer& server, const std::string& folder) {
    server.Get(R"(/app/scripts/([^/]*))",
               [folder](const httplib::Request& request, httplib::Response& response) {
                   const auto script = readScript(folder, request.matches[1].str());
                   if (!script) {
                       response.status = 404;
                       return;
                   }
                   send(response, answerFile(*script, conditionsOf(request), Freshness::NeverStore));
               });
}

void addBuild(server::ServiceServer& server, std::shared_ptr<const WebFolder> build) {
    server.Get("/app", [](const httplib::Request&, httplib::Response& response) {
        // The page's relative addresses (soggiorno.js, sw.js) resolve under /app/ only with the slash.
        response.set_redirect("/app/", 301);
    });
    server.Get(R"(/app/(.*))", [build](const httplib::Request& request, httplib::Response& response) {
        const std::string path{request.matches[1].str()};
        // Only names found in the folder at start exist here: "..", links and other folders cannot
        // be reached whatever the path says.
        const WebFile* file{build->find(path.empty() ? "index.html" : path)};
        if (file == nullptr) {
            response.status = 404;
            return;
        }
        send(response, answerFile(*file, conditionsOf(request), Freshness::Revalidate));
    });
}

} // namespace

bool addWebAppPages(server::ServiceServer& server, const ServiceSettings& settings, std::string& error) {
    // Registered first: the server takes the first route that matches.
    if (!settings.scriptsDir.empty()) {
        if (struct stat info{}; ::stat(settings.scriptsDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            error = settings.scriptsDir + " is not a folder";
            return false;
        }
        addScripts(server, settings.scriptsDir);
    }
    if (settings.webDir.empty()) {
        return true;
    }
    auto build = WebFolder::load(settings.webDir, error);
    if (!build) {
        return false;
    }
    if (build->find("index.html") == nullptr) {
        error = settings.webDir + " has no index.html (run make web)";
        return false;
    }
    addBuild(server, std::make_shared<const WebFolder>(std::move(*build)));
    return true;
}

} // namespace svc::web
