// XML reading against bare pugixml on a 1 MB estate-list answer (ISO-8859-1), in the same run. Prints both
// medians and the ratio; the budget is a ratio within 1.5.
//
// Both sides start from the answer text and end with everything they built freed again: (a) parses with
// pugixml's Latin-1 conversion and the reader's own parse options, reads every element name, attribute and
// text once, and drops the document; (b) is eng::readXml followed by dropping the node tree it returned.
#include "engine/device/heap.h"
#include "engine/xml/xml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr std::size_t targetBytes = 1024 * 1024;
constexpr int warmUpRuns = 5; // of the first block only
constexpr int runsPerBlock = 20;
constexpr int blocks = 3;
constexpr double budgetRatio = 1.5;

// The options readXml parses with: a fair baseline does the same parsing work.
constexpr unsigned readerParseOptions = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_embed_pcdata;

// Texts with the bytes of accented letters as the service writes them in ISO-8859-1.
const char* const streets[] = {"Via dei Coronari",  "Piazza Navona",          "Via Margutta",
                               "Vicolo del Cinque", "Via della Lungara",      "Piazza di Spagna",
                               "Via Giulia",        "Lungotevere Tor di Nona"};
const char* const zones[] = {"Centro storico", "Trastevere", "Monti", "Prati", "Testaccio", "Aventino"};
const char* const titles[] = {"Appartamento Citt\xE0 Eterna",
                              "Casa dell'Arco & Terrazza",
                              "Attico Caff\xE8 Greco",
                              "Suite Bellavista",
                              "Loft Pi\xF9 Luce",
                              "Monolocale Caf\xE9 de Paris"};

std::string estateElement(int n) {
    const auto pick = [n](const auto& table, int salt) {
        return table[static_cast<std::size_t>(n * 7 + salt) % std::size(table)];
    };
    std::string id = std::to_string(1000 + n);
    std::string e;
    e += "<estate code=\"RM-" + id + "\" zoneId=\"" + std::to_string(n % 12 + 1) + "\" available=\"" +
         (n % 3 == 0 ? "false" : "true") + "\">";
    e += "<id>" + id + "</id>";
    std::string title = pick(titles, 1);
    // The document writes '&' as a reference.
    if (const auto amp = title.find('&'); amp != std::string::npos) {
        title.replace(amp, 1, "&amp;");
    }
    e += "<title>" + title + " " + std::to_string(n % 40 + 1) + "</title>";
    e += "<rating>" + std::to_string(n % 10 + 1) + "</rating>";
    e += "<thumbnail>http://127.0.0.1:8080/cache/185x95/" + id + "-1.jpg</thumbnail>";
    e += "<address>" + std::string{pick(streets, 3)} + " " + std::to_string(n % 90 + 1) + ", " +
         std::to_string(n % 5 + 1) + "\xB0 piano</address>";
    e += "<zone>" + std::string{pick(zones, 5)} + "</zone>";
    e += "<price>" + std::to_string(300 + (n * 37) % 2400) + ",00 &#8364;</price>";
    e += "</estate>\n";
    return e;
}

std::string buildAnswer() {
    std::string body;
    int count = 0;
    while (body.size() < targetBytes) {
        body += estateElement(count++);
    }
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<estates pagesTotalCount=\"" +
           std::to_string(count) + "\">\n" + body + "</estates>\n";
}

// What the walk reads, so the compiler cannot drop it: elements seen and bytes of text read.
struct Tally {
    std::size_t elements{0};
    std::size_t bytes{0};
};

void walkPugi(const pugi::xml_node& element, Tally& tally) {
    ++tally.elements;
    tally.bytes += std::strlen(element.name());
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        tally.bytes += std::strlen(a.name()) + std::strlen(a.value());
    }
    tally.bytes += std::strlen(element.value()); // the embedded first text run
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            walkPugi(child, tally);
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            tally.bytes += std::strlen(child.value());
        }
    }
}

Tally barePugi(const std::string& answer) {
    Tally tally;
    pugi::xml_document document;
    if (!document.load_buffer(answer.data(), answer.size(), readerParseOptions, pugi::encoding_latin1)) {
        return tally;
    }
    walkPugi(document.document_element(), tally);
    return tally;
}

// The same tally over the reader's tree: equal to the walk's when both read the same names and texts.
void tallyNodes(const eng::XmlNode& node, Tally& tally) {
    ++tally.elements;
    tally.bytes += node.name.size() + (node.value ? node.value->size() : 0);
    for (const auto& [key, text] : node.properties) {
        tally.bytes += key.size() + text.size();
    }
    for (const eng::XmlNode& child : node.children) {
        tallyNodes(child, tally);
    }
}

// Both sides must have read the whole answer alike before their times mean anything.
bool sidesAgree(const std::string& answer) {
    const Tally reference = barePugi(answer);
    Tally read;
    if (const std::optional<eng::XmlNode> root = eng::readXml(answer, eng::XmlCharset::Latin1)) {
        tallyNodes(*root, read);
    }
    if (reference.elements == 0 || read.elements != reference.elements || read.bytes != reference.bytes) {
        std::fprintf(stderr,
                     "bench_xml: the two sides disagree: pugixml %zu elements %zu bytes, readXml %zu, %zu\n",
                     reference.elements, reference.bytes, read.elements, read.bytes);
        return false;
    }
    std::printf("xml: answer %zu bytes, %zu elements, %zu bytes of names and texts, ISO-8859-1\n",
                answer.size(), reference.elements, reference.bytes);
    return true;
}

// readXml and the destruction of its tree.
std::size_t throughReader(const std::string& answer) {
    const std::optional<eng::XmlNode> root = eng::readXml(answer, eng::XmlCharset::Latin1);
    return root ? root->childCount() : 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The timings of one side, and the page faults it took (fresh memory from the system costs real time).
struct Side {
    std::vector<double> ms;
    long faults{0};

    template <class Work> void run(int block, Work work) {
        using Clock = std::chrono::steady_clock;
        for (int n = 0; n < warmUpRuns + runsPerBlock; ++n) {
            const long faultsBefore = minorFaults();
            const auto start = Clock::now();
            work();
            const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (n >= warmUpRuns || block > 0) {
                ms.push_back(elapsed);
                faults += minorFaults() - faultsBefore;
            }
        }
    }
    double median() const { return ::median(ms); }
    double faultsPerRun() const { return static_cast<double>(faults) / static_cast<double>(ms.size()); }
};

// Both sides in alternating blocks: each side meets the heap as it left it itself (a side that follows the
// other would pay for the other's memory being given back to the system), and drift of the machine still
// falls on both sides alike.
void measure(const std::string& answer, const char* heap) {
    Side pugi;
    Side reader;
    std::size_t sink = 0;
    for (int block = 0; block < blocks; ++block) {
        pugi.run(block, [&] { sink += barePugi(answer).bytes; });
        reader.run(block, [&] { sink += throughReader(answer); });
    }
    const double ratio = reader.median() / pugi.median();
    const double megabytes = static_cast<double>(answer.size()) / (1024.0 * 1024.0);
    std::printf("xml: %s, median of %zu runs (check %zu)\n", heap, pugi.ms.size(), sink % 10);
    std::printf("xml:   bare pugixml parse + walk  %8.3f ms  (%6.1f MB/s, %6.1f page faults a run)\n",
                pugi.median(), megabytes / pugi.median() * 1000, pugi.faultsPerRun());
    std::printf("xml:   eng::readXml + free tree   %8.3f ms  (%6.1f MB/s, %6.1f page faults a run)\n",
                reader.median(), megabytes / reader.median() * 1000, reader.faultsPerRun());
    std::printf("xml:   ratio %.2f (budget %.1f): %s\n", ratio, budgetRatio,
                ratio <= budgetRatio ? "within" : "OVER");
}

} // namespace

int main() {
    const std::string answer = buildAnswer();
    if (!sidesAgree(answer)) {
        return 1;
    }

    // As the app runs: glibc gives freed heap back to the system past its trim threshold, and the node tree
    // of a big answer (more memory than pugixml's document) is then faulted in afresh on every read.
    measure(answer, "default heap");
    // With the app's heap setting (freed memory kept, as soggiorno sets it at start-up): the budget's figure.
    eng::keepFreedHeap();
    measure(answer, "the app's heap setting (eng::keepFreedHeap)");
    return 0;
}
