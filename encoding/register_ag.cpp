// The AG layout ("00AGM"), used on every code page but the Chinese ones: the name as 8-bit text.
#include "encoding/register_layouts.h"

#include "encoding/register_writer.h"

namespace {

constexpr RegisterField kAgFields[] = {
    // The master address; the send stamps it over these two.
    {ItemField::None, 0, 2, FieldRule::Fixed, "00"},
    {ItemField::None, 2, 2, FieldRule::Mark, "AG"},
    // The send stamps the group over this "M" and the first character of the code.
    {ItemField::None, 4, 1, FieldRule::Fixed, "M"},
    {ItemField::Code, 5, 6, FieldRule::Unsigned, nullptr},
    {ItemField::Section, 11, 3, FieldRule::Unsigned, nullptr},
    {ItemField::Price, 14, 7, FieldRule::Price, nullptr},
    {ItemField::Name, 21, 20, FieldRule::NarrowName, nullptr},
    {ItemField::None, 41, 20, FieldRule::Fixed, "                    "},
    {ItemField::DigitA, 61, 1, FieldRule::Signed, nullptr},
    {ItemField::Number4, 62, 4, FieldRule::Signed, nullptr},
    {ItemField::None, 66, 13, FieldRule::Fixed, "0000000000000"},
    {ItemField::Date, 79, 6, FieldRule::Date, nullptr},
    {ItemField::None, 85, 29, FieldRule::Fixed, "00000000000000000000000000000"},
    {ItemField::DigitB, 114, 1, FieldRule::Signed, nullptr},
    {ItemField::None, 115, 15, FieldRule::Fixed, "000000000000000"},
};
static_assert(TilesRegister(kAgFields), "the AG fields fill the 130 characters end to end");

}  // namespace

RegisterFieldTable LayoutFieldsAG() { return {kAgFields, sizeof kAgFields / sizeof kAgFields[0]}; }

_Register MakeRegisterAG(_Item item) { return WriteRegister(LayoutFieldsAG(), item); }
