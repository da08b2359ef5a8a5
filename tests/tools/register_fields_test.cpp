// `brontelix encode`: a register's 130 characters and its fields, names decoded back.
#include "tools/register_fields.h"

#include <gtest/gtest.h>
#include <string>
#include "encoding/register_layouts.h"

namespace {

// Encodes one fixed item in each of the two layouts and checks the readable forms taken from the
// register: the field listing and the raw text. Tests start from this item and change just what
// they examine, so expected strings follow its numbers: 2.35 gives price 0000235 in AG and
// 00000235 in L2. The item keeps the name pointer, so the array must live until encoding.
_Item Item(const WideChar* name) {
  _Item item{};
  item.code = 1003;
  item.section = 2;
  item.price = 2.35;
  item.name = const_cast<WideChar*>(name);
  item.digitA = 1;
  item.number4 = 1000;
  item.date = const_cast<WideChar*>(BX_W("20.01.25"));
  item.digitB = 2;
  item.number9 = 9;
  item.digitC = 3;
  return item;
}

TEST(RegisterFields, BothLayoutsFieldByField) {
  EXPECT_EQ(RegisterFields(MakeRegisterAG(Item(BX_W("Jam\x00F3n\x0001")))),
            "AG  code 001003  section 002  price 0000235 (2.35)  name \"Jam\xC3\xB3n\\x01\"  digitA 1"
            "  number4 1000  date 200125  digitB 2");
  EXPECT_EQ(RegisterFields(MakeRegisterL2(Item(BX_W("\x82F9\x679C 1")))),
            "L2  code 001003  section 002  price 00000235 (2.35)  name \"\xE8\x8B\xB9\xE6\x9E\x9C 1\""
            "  number9 000000009  digitA 1  date 200125  number4 1000  digitB 2  digitC 3");
  _Item negative = Item(BX_W(""));
  // The sign takes one of the seven price characters: -0.05 gives -000005.
  negative.price = -0.05;
  EXPECT_NE(RegisterFields(MakeRegisterAG(negative)).find("price -000005 (-0.05)  name \"\""),
            std::string::npos);
}

TEST(RegisterFields, TheTextHas130CharactersWithZeroBytesAsTheSendHandsThem) {
  // U+3000 leaves a zero byte in a full L2 name field.
  WideChar name[20] = {0x3000};
  // 0x4E2D has no zero byte, so U+3000 supplies the name's only one; name[19] stays zero as
  // terminator.
  for (int i = 1; i < 19; ++i) name[i] = 0x4E2D;
  const _Register reg = MakeRegisterL2(Item(name));
  ASSERT_EQ(reg.data[16], 0);
  const std::string text = RegisterText(reg);
  ASSERT_EQ(text.size(), 130u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(text[16], '0');
  EXPECT_EQ(text.substr(0, 16), std::string(reg.data, 16));
}

}  // namespace
