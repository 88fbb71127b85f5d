#pragma once
#include "app/app_context.h"
#include "engine/device/device.h"
#include "engine/xml/xml_node.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace app {

// The labels request's `lbls` value: "|" before each id, nothing after the last.
std::string lblsValue();

// Whether a device entry of the style-override document applies to the device.
bool deviceEntryApplies(const eng::XmlNode& entry, const eng::DeviceInfo& device);
// One override entry by its type: "all" (font step), "cssDefaultSets" (preset) or a metric name.
void applyStyleOverride(Css& css, const eng::XmlNode& override);
// Every override of every applying device entry, in document order (a later value of a metric wins).
void applyStyleDocument(Css& css, const eng::XmlNode& root, const eng::DeviceInfo& device);

// The label document: label id -> text. Entries with fewer than two children are skipped; a later entry of an
// id replaces an earlier one; an id or text element without text counts as "".
std::map<std::string, std::string> readLabelDocument(const eng::XmlNode& root);

// The position in zoneListLang of the zone list for a language: 1 (Italian) for langId 1, else 2 (English).
int zoneListPositionFor(int langId, size_t listCount);
// A label answer on the context: langCode is not touched; lbl replaced, the zone list chosen and its first
// entry retitled, selectedZone re-selected at selectedZoneIndex.
void applyLabels(AppContext& context, std::map<std::string, std::string> labels);
// The code of the language entry with that id; nullptr when there is none.
const LangEntry* langEntryFor(const AppContext& context, int langId);

// What a pass does when a download fails, after the console line (the splash and reloader screens offer a
// retry).
using PassFailed = std::function<void()>;

// Switches the interface language: langId now, and in 500 ms the reloader screen (cross-fade).
void setLang(int langId);
// The style-and-label pass: the style-override document, then changeLangNew.
void changeLang(PassFailed onFailed = {});
// The label download for langId; 500 ms after it has been applied the screen of currPageType is entered.
void changeLangNew(PassFailed onFailed = {});

} // namespace app
