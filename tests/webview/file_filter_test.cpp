// The file dialogs' filters as GTK gets them: the page's patterns, each once,
// at most a bounded number of them, under a name of bounded length.
#include "platform/screen/file_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::screen::kMaxFilterNameBytes;
using platform::screen::kMaxFilterPatterns;
using platform::screen::makeFileFilter;

struct Filter {
  std::string name;
  std::vector<std::string> patterns;
};

// What GTK keeps of the filter.
Filter built(const std::string& name, const std::string& patterns) {
  GtkFileFilter* filter = makeFileFilter(name, patterns);
  g_object_ref_sink(filter);
  GVariant* description = gtk_file_filter_to_gvariant(filter);
  Filter out;
  const gchar* shownName = nullptr;
  GVariantIter* rules = nullptr;
  g_variant_get(description, "(&sa(us))", &shownName, &rules);
  out.name = shownName;
  guint32 kind = 0;
  const gchar* pattern = nullptr;
  while (g_variant_iter_loop(rules, "(u&s)", &kind, &pattern)) out.patterns.emplace_back(pattern);
  g_variant_iter_free(rules);
  g_variant_unref(description);
  g_object_unref(filter);
  return out;
}

std::string patternList(int count, const std::string& prefix = "*.e") {
  std::string list;
  for (int i = 0; i < count; ++i) list += prefix + std::to_string(i) + ";";
  return list;
}

TEST(FileFilter, TakesThePatternsOfTheList) {
  const Filter f = built("Config Files (*.cfg;*.json)", "*.cfg;*.json");
  EXPECT_EQ(f.name, "Config Files (*.cfg;*.json)");
  EXPECT_EQ(f.patterns, (std::vector<std::string>{"*.cfg", "*.json"}));
}

TEST(FileFilter, SkipsEmptyAndRepeatedPatterns) {
  const Filter f = built("x", ";*.cfg;;*. a;*.cfg;*.");
  EXPECT_EQ(f.patterns, (std::vector<std::string>{"*.cfg", "*. a", "*."}));
}

// A page's list of a million characters used to hold the window thread for
// minutes while GTK took one pattern after the other.
TEST(FileFilter, AHugeListGivesTheFirstPatternsUpToTheBound) {
  const std::string list = patternList(200000);
  ASSERT_GT(list.size(), 1000000u);
  const Filter f = built("Config Files (" + list + ")", list);
  ASSERT_EQ(f.patterns.size(), kMaxFilterPatterns);
  EXPECT_EQ(f.patterns.front(), "*.e0");
  EXPECT_EQ(f.patterns.back(), "*.e" + std::to_string(kMaxFilterPatterns - 1));
  EXPECT_LE(f.name.size(), kMaxFilterNameBytes + 3);
  EXPECT_EQ(f.name.rfind("Config Files (*.e0;*.e1;", 0), 0u);
  EXPECT_TRUE(f.name.ends_with("\u2026"));
}

TEST(FileFilter, RepeatsDoNotCountTowardsTheBound) {
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "*.same;";
  list += patternList(10, "*.other");
  const Filter f = built("x", list);
  ASSERT_EQ(f.patterns.size(), 11u);
  EXPECT_EQ(f.patterns.back(), "*.other9");
}

TEST(FileFilter, ALongNameIsCutBetweenCharacters) {
  // Two-byte characters, so that the cut falls inside one unless it steps back.
  std::string name = "x";
  for (int i = 0; i < 300; ++i) name += "\xC3\xA9";
  const Filter f = built(name, "*.cfg");
  EXPECT_TRUE(g_utf8_validate(f.name.c_str(), -1, nullptr));
  EXPECT_TRUE(f.name.ends_with("\xC3\xA9\u2026"));
  EXPECT_LE(f.name.size(), kMaxFilterNameBytes + 3);
}

}  // namespace
