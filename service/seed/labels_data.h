#pragma once
#include <array>
#include <vector>
namespace svc {
// One label id with its text in each interface language, indexed by language id - 1:
// 1 it, 2 en, 3 es, 4 fr, 5 de, 6 ru, 7 nl, 8 ja, 9 pt, 10 fi. UTF-8.
struct LabelSeed {
    const char* id;
    std::array<const char*, 10> texts;
};
const std::vector<LabelSeed>& labelSeeds(); // the 57 ids, in the app's order
} // namespace svc
