#include "network/PipeMaterial.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tovrane {

namespace {

// Words (lower case, accents as written in UTF-8) that name concrete, in the
// languages of the exporters: reinforced, steel-reinforced and fibre-reinforced
// concrete pipes and their abbreviations.
constexpr std::string_view ConcreteWords[] = {
    "concrete", "rc",    "rcp",      "src",      "frc",          "rcbc",  "rcc",  "prc",  "precast",
    "betoni",   "béton", "beton",    "betong",   "hormigón",     "hormigon", "calcestruzzo", "betão", "betao"};

// Words that name another material: plastics, metals, clay, fibre cement.
constexpr std::string_view OtherWords[] = {
    "pvc",   "upvc",   "pvcu",    "mpvc",     "opvc",         "cpvc",          "pe",        "hdpe",     "mdpe",
    "ldpe",  "pp",     "grp",     "frp",      "gre",          "cmp",           "steel",     "iron",     "di",
    "dicl",  "ci",     "msc",     "mscl",     "clay",         "vc",            "vcp",       "stoneware", "polyethylene",
    "polypropylene",   "polyvinyl", "plastic", "plastics",    "metal",         "aluminium", "aluminum", "copper",
    "brick", "fibreglass", "fiberglass", "asbestos", "ac"};

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words(1);
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u) != 0) {
      words.back() += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Whether a word is that one, or that one with a grade after it ("PE100").
bool Has(const std::vector<std::string>& words, std::string_view word) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) {
    while (w.size() > word.size() && std::isdigit(static_cast<unsigned char>(w.back())) != 0) w.remove_suffix(1);
    return w == word;
  });
}

}  // namespace

EPipeMaterial ClassifyPipeMaterial(std::string_view material) {
  std::vector<std::string> words = Words(material);
  if (words.empty()) return EPipeMaterial::NoneGiven;
  // Capitals of accented letters ("BÉTON") as their small letters.
  for (std::string& word : words) {
    for (std::size_t at = 0; (at = word.find("\xC3\x89", at)) != std::string::npos;) word.replace(at, 2, "\xC3\xA9");
    for (std::size_t at = 0; (at = word.find("\xC3\x93", at)) != std::string::npos;) word.replace(at, 2, "\xC3\xB3");
    for (std::size_t at = 0; (at = word.find("\xC3\x83", at)) != std::string::npos;) word.replace(at, 2, "\xC3\xA3");
  }
  const auto named = [&](const auto& list) {
    return std::any_of(std::begin(list), std::end(list), [&](std::string_view w) { return Has(words, w); });
  };
  const bool concrete = named(ConcreteWords);
  const bool other = named(OtherWords);
  // Another material lined with concrete or cement is that material ("concrete lined steel").
  if (other && (!concrete || Has(words, "lined") || Has(words, "lining"))) return EPipeMaterial::Other;
  if (concrete) return EPipeMaterial::Concrete;
  return EPipeMaterial::Unknown;
}

}  // namespace tovrane
