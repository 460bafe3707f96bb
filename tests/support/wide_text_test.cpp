#include "support/wide_text.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

TEST(WideText, NamesSurviveTheRoundTrip) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Q100_Meta.out", u"Q100_Meta.out"},
      {"Überlauf", u"\u00DCberlauf"},
      {"Rivi\xC3\xA8re \xE2\x82\xAC\xE2\x80\x93-1", u"Rivi\u00E8re \u20AC\u2013-1"},
      {"\xF0\x9F\x8C\x8A.out", u"\U0001F30A.out"},  // beyond the 16-bit range: a surrogate pair
      {"a\xED\xA0\x80z", std::u16string(u"a") + char16_t(0xD800) + u"z"},  // a lone surrogate
      {"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(WideText, BytesThatAreNoCharacterBecomeReplacements) {
  const std::u16string r(1, char16_t(0xFFFD));
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\x96-csv", r + u"-csv"},            // a Windows-1252 en dash
      {"\xC0\xAF", r + r},                  // an overlong '/'
      {"x\xE2\x80", u"x" + r + r},          // cut short at the end
      {"\xE2\x28\xA1", r + u"(" + r},       // a sequence broken in the middle
      {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
  }
}

}  // namespace
}  // namespace flowpack
