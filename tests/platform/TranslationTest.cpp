#include <gtest/gtest.h>

#include "platform/Translation.h"

namespace {

TEST(Translation, FillsPatternsAsATranslationMayOrderThem) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"option '--%s' takes %s or %s, not '%s'", "option '--moon' takes real or soft, not 'x'"},
      {"%4$s, o ne %2$s ar %3$s: --%1$s", "x, o ne real ar soft: --moon"},
      {"85 %% of %s", "85 % of moon"},
      {"%s %s %s %s %s", "moon real soft x "},   // a value too few leaves the place empty
      {"only --%s", "only --moon"},             // values too many are left out
      {"100 % sure, 50%", "100 % sure, 50%"},   // a lone % is text
      {"%d %5$s %0$s", "%d  %0$s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillPattern(c.pattern, {"moon", "real", "soft", "x"}), c.expected) << c.pattern;
  }
  // A value is put in as it is, even where it holds a pattern's own signs.
  EXPECT_EQ(FillPattern("'%s' and '%s'", {"%s", "%%"}), "'%s' and '%%'");
}

TEST(Translation, FindsTheCataloguesBesideTheProgramsFolder) {
  EXPECT_EQ(CatalogueFolderFor("/usr/games/ugnikalnis"), "/usr/share/locale");
  EXPECT_EQ(CatalogueFolderFor("/home/someone/.local/games/ugnikalnis"), "/home/someone/.local/share/locale");
  EXPECT_EQ(CatalogueFolderFor("/src/build/release/tools/ugnikalnis-headless"), "/src/build/release/share/locale");
}

}  // namespace
