/*
 * Brings the app's styles and texts in line with the device and the chosen language through two
 * chained downloads. changeLang fetches the style overrides and writes them into the context's
 * css; its answer handler starts changeLangNew, which fetches the labels, applies them and
 * schedules re-entry of the current screen. A failed request ends the pass through onFailed. The
 * handlers may run after the function that sent the request has returned, so they fetch ctx() anew
 * and carry onFailed by value.
 */
#include "app/labels.h"

#include "app/css_metrics.h"
#include "app/label_ids.h"
#include "app/navigation.h"
#include "app/request_frame.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "engine/text/number_text.h"
#include "engine/xml/xml_reader.h"

#include <cmath>
#include <optional>

namespace app {
namespace {

constexpr std::string_view stylePage = "mobileCssChange.xml";
constexpr std::string_view labelPage = "contLabelXml.aspx";
constexpr double passEndDelayMs = 500;
constexpr double reloaderDelayMs = 500;

// A number written as text ("-1", "36", " 2.5 "); nothing for anything else, infinities and NaN included.
std::optional<double> parseNumber(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value{0};
    if (!eng::parseFiniteNumber(text, value)) {
        return std::nullopt;
    }
    return value;
}

bool attributeMatches(const eng::XmlNode& entry, std::string_view attribute, const std::string& deviceValue) {
    // A missing attribute matches no device, while one that is present but empty matches every
    // device.
    const std::optional<std::string> value = entry.property(attribute);
    return value && (value->empty() || *value == deviceValue);
}

void consoleLine(const std::string& line) {
    eng::console(line);
}

// The pass goes on only with an answer that arrived; otherwise it has failed (the frame wrote the console
// line).
bool passAnswerArrived(const eng::HttpResponse& answer, const PassFailed& onFailed) {
    if (frameAnswerOk(answer, consoleLine)) {
        return true;
    }
    if (onFailed) {
        onFailed();
    }
    return false;
}

} // namespace

std::string lblsValue() {
    std::string value;
    for (std::string_view id : labelIds) {
        value += '|';
        value += id;
    }
    return value;
}

bool deviceEntryApplies(const eng::XmlNode& entry, const eng::DeviceInfo& device) {
    // Unlike the platform attributes, the model has no wildcard: it is compared as it stands, even
    // when empty.
    const std::optional<std::string> model = entry.property("model");
    return model && *model == device.model && attributeMatches(entry, "platformName", device.platformName) &&
           attributeMatches(entry, "platformVersion", device.platformVersion) && entry.childCount() > 0;
}

void applyStyleOverride(Css& css, const eng::XmlNode& override) {
    const std::string type = override.property("type").value_or("");
    const std::optional<std::string> value = override.property("value");
    if (type.empty() || !value) {
        return;
    }
    // "all" is tested before the number branch, so an "all" whose value is no number changes
    // nothing and is not stored as a metric of that name.
    if (type == "all") {
        if (const auto step = parseNumber(*value)) {
            cssChange(css, *step);
        }
    } else if (type == "cssDefaultSets") {
        cssDefaultSets(css, *value);
    } else if (type == "FKB_setFakeInputText") {
        css.fakeInputText = *value;
    } else if (const auto number = parseNumber(*value)) {
        // The type itself is the key. A value such as "12px" is not a number and leaves the metric
        // as it was.
        css.numbers[type] = *number;
    }
}

void applyStyleDocument(Css& css, const eng::XmlNode& root, const eng::DeviceInfo& device) {
    for (const eng::XmlNode& entry : root.children) {
        // The loop goes on after a match, so a later entry can refine a general one: with an empty
        // platformVersion first and "7" second, a version 7 device gets both.
        if (!deviceEntryApplies(entry, device)) {
            continue;
        }
        for (const eng::XmlNode& override : entry.children) {
            applyStyleOverride(css, override);
        }
    }
}

std::map<std::string, std::string> readLabelDocument(const eng::XmlNode& root) {
    std::map<std::string, std::string> labels;
    for (const eng::XmlNode& entry : root.children) {
        if (entry.childCount() < 2) {
            continue;
        }
        // child() counts from 1: the first child holds the id, the second the text, and the check
        // above makes sure both are there.
        labels[entry.child(1).valueOr("")] = entry.child(2).valueOr("");
    }
    return labels;
}

int zoneListPositionFor(int langId, size_t listCount) {
    // langId itself is the position, counted from 1, while a list stands there: with 2 lists, 1
    // and 2 give themselves, 0 and 3 give 2. The test against 1 comes first so that a negative
    // langId is not cast to a huge size_t.
    if (langId >= 1 && static_cast<size_t>(langId) <= listCount) {
        return langId;
    }
    return 2;
}

void applyLabels(AppContext& context, std::map<std::string, std::string> labels) {
    context.lbl = std::move(labels);
    context.zoneListIndex = zoneListPositionFor(context.clConfig.langId, context.zoneListLang.size());
    std::vector<ZoneEntry>& zones = context.zoneList();
    if (zones.empty()) {
        return;
    }
    // Written into the list itself, and before selectedZone is assigned below, so a selected first
    // entry carries the title in the new language.
    zones.front().title = context.label("mobileSearchAllZones");
    // An index the list does not have falls back to its first entry rather than leaving a stale zone.
    const int index = context.clConfig.selectedZoneIndex;
    if (index < 1 || static_cast<size_t>(index) > zones.size()) {
        context.clConfig.selectedZoneIndex = 1;
    }
    // selectedZoneIndex counts from 1, so 3 picks zones[2]. The early return and the range check
    // above keep this access inside the list.
    context.clConfig.selectedZone = zones[static_cast<size_t>(context.clConfig.selectedZoneIndex - 1)];
}

const LangEntry* langEntryFor(const AppContext& context, int langId) {
    for (const LangEntry& entry : context.langTBL) {
        if (entry.id == langId) {
            return &entry;
        }
    }
    return nullptr;
}

void setLang(int langId) {
    // Nothing is downloaded yet. If a second language is picked within the 500 ms, the later id
    // stands and the first timer to fire cancels the other, so the reloader is entered once.
    ctx().clConfig.langId = langId;
    standardScreenChange("reloader", eng::Effect::CrossFade, reloaderDelayMs);
}

void changeLang(PassFailed onFailed) {
    eng::Engine& engine = eng::Engine::current();
    sendFrameRequest(engine.http(), ctx().requestHost, stylePage, "GET", PageEffect::Reads, {},
                     [onFailed](const eng::HttpResponse& answer) {
                         if (!passAnswerArrived(answer, onFailed)) {
                             return;
                         }
                         // A style document that does not read leaves the styles as they are: the labels
                         // follow.
                         const auto root =
                             eng::readXml(answer.text, eng::charsetForLang(ctx().clConfig.langId));
                         if (root) {
                             applyStyleDocument(ctx().css, *root, eng::Engine::current().device().info());
                         }
                         changeLangNew(onFailed);
                     });
}

void changeLangNew(PassFailed onFailed) {
    AppContext& context = ctx();
    // langCode is set before the request goes out, so it keeps the new value even if the download
    // fails. An id without an entry leaves the old code in place.
    if (const LangEntry* entry = langEntryFor(context, context.clConfig.langId)) {
        context.clConfig.langCode = entry->code;
    }
    const std::vector<FormField> fields{
        {"lang", std::to_string(context.clConfig.langId)},
        {"lbls", lblsValue()},
    };
    sendFrameRequest(eng::Engine::current().http(), context.requestHost, labelPage, "POST", PageEffect::Reads,
                     fields, [onFailed](const eng::HttpResponse& answer) {
                         if (!passAnswerArrived(answer, onFailed)) {
                             return;
                         }
                         const auto root =
                             eng::readXml(answer.text, eng::charsetForLang(ctx().clConfig.langId));
                         if (!root) {
                             // An error page instead of labels would leave every screen without texts: keep
                             // the labels there are and let the screen offer the pass again.
                             eng::console("Labels not read: the answer holds no XML document");
                             if (onFailed) {
                                 onFailed();
                             }
                             return;
                         }
                         applyLabels(ctx(), readLabelDocument(*root));
                         // currPageType is read when the answer arrives, not when the timer fires.
                         // The labels are applied first, so the screen entered finds them in the
                         // context.
                         standardScreenChange(ctx().currPageType, eng::Effect::CrossFade, passEndDelayMs);
                     });
}

} // namespace app
