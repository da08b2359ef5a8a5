// The L2 layout ("00L200M"), used on the Chinese code pages: the name in the scale's own
// double-byte character numbers.
#include "encoding/register_layouts.h"

#include "encoding/register_writer.h"

namespace {

constexpr RegisterField kL2Fields[] = {
    // The master address and the group; the send stamps them over these zeros.
    {ItemField::None, 0, 2, FieldRule::Fixed, "00"},
    {ItemField::None, 2, 2, FieldRule::Mark, "L2"},
    {ItemField::None, 4, 2, FieldRule::Fixed, "00"},
    {ItemField::None, 6, 1, FieldRule::Fixed, "M"},
    {ItemField::Code, 7, 6, FieldRule::Unsigned, nullptr},
    {ItemField::Section, 13, 3, FieldRule::Unsigned, nullptr},
    {ItemField::Name, 16, 36, FieldRule::CjkName, nullptr},
    {ItemField::None, 52, 12, FieldRule::Fixed, "000000000000"},
    {ItemField::Number9, 64, 9, FieldRule::Signed, nullptr},
    {ItemField::DigitA, 73, 1, FieldRule::Signed, nullptr},
    {ItemField::Date, 74, 6, FieldRule::Date, nullptr},
    {ItemField::Number4, 80, 4, FieldRule::Signed, nullptr},
    {ItemField::None, 84, 2, FieldRule::Fixed, "00"},
    {ItemField::DigitB, 86, 1, FieldRule::Signed, nullptr},
    {ItemField::None, 87, 1, FieldRule::Fixed, "0"},
    {ItemField::Price, 88, 8, FieldRule::Price, nullptr},
    {ItemField::None, 96, 25, FieldRule::Fixed, "0000000000000000000000000"},
    {ItemField::DigitC, 121, 1, FieldRule::Signed, nullptr},
    {ItemField::None, 122, 8, FieldRule::Fixed, "00000000"},
};
static_assert(TilesRegister(kL2Fields), "the L2 fields fill the 130 characters end to end");

}  // namespace

RegisterFieldTable LayoutFieldsL2() { return {kL2Fields, sizeof kL2Fields / sizeof kL2Fields[0]}; }

_Register MakeRegisterL2(_Item item) { return WriteRegister(LayoutFieldsL2(), item); }
