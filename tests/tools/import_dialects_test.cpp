// brontelix import of hand-made sheets: each dialect a spreadsheet or a person writes, what it
// becomes in brontelixItems.txt, and what is refused, with the line and the column named.
#include "tools/import_sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/items_check.h"
#include "tools/utf8_text.h"
#include "tests/files/memory_items_source.h"

namespace {

// The length comes from the string, not from a terminator, so a NUL inside it survives. The row
// with a NUL byte relies on this and builds its string with an explicit length of 24, since a
// plain literal would end at the NUL.
std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// The UTF-8 text as UTF-16 code units, in either byte order.
std::vector<unsigned char> Utf16(const std::string& utf8, bool bigEndian, bool mark) {
  std::vector<unsigned char> out;
  // The mark is U+FEFF in the chosen byte order: FE FF for big-endian, FF FE for little-endian.
  // Without it the importer has only the bytes themselves to tell the encoding by.
  if (mark) out = bigEndian ? std::vector<unsigned char>{0xFE, 0xFF} : std::vector<unsigned char>{0xFF, 0xFE};
  std::u16string units;
  // The loop header has no step because a character takes one to four bytes; the body moves i past
  // the whole character.
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned u = c;
    // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE7 gives 2, and an
    // ASCII byte gives 0 and is taken as it is.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The shift drops the length bits of the lead byte: the mask is 0x1F for one continuation
    // byte, 0x0F for two and 0x07 for three.
    if (more) u = c & (0x3F >> more);
    // Each continuation byte adds six bits. For C3 B3, u starts as 3, becomes 0xC0 after the shift
    // and 0xF3 with the low bits of B3. The input must be well-formed UTF-8, because nothing here
    // checks that the continuation bytes are present.
    for (int k = 1; k <= more; ++k) u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + more;
    // One unit is written per character and no surrogate pairs are made, so the text given here
    // must stay within U+FFFF, as the accented letters and the Chinese character in the rows do.
    units.push_back(static_cast<char16_t>(u));
  }
  for (char16_t u : units) {
    const unsigned char lo = u & 0xFF, hi = u >> 8;
    // The comma joins both pushes into one statement, which lets the else follow without braces.
    // For U+7EFF, big-endian order gives 7E FF and little-endian order FF 7E.
    if (bigEndian) out.push_back(hi), out.push_back(lo);
    else out.push_back(lo), out.push_back(hi);
  }
  return out;
}

// The items file as UTF-8 lines, its mark checked and taken off.
std::string ItemsText(const std::vector<unsigned char>& items) {
  // The text in brackets can't match a row's expected items, so a file without its FF FE mark
  // fails the comparison and shows why. An empty file ends here too, which is what a failure
  // message prints when import wrote nothing.
  if (items.size() < 2 || items[0] != 0xFF || items[1] != 0xFE) return "(no mark)";
  std::vector<WideChar> units;
  // Starts behind the two bytes of the mark and takes two bytes a unit, low byte first. The bound
  // i + 1 keeps the read inside the data if the length is odd.
  for (std::size_t i = 2; i + 1 < items.size(); i += 2)
    units.push_back(static_cast<WideChar>(items[i] | (items[i + 1] << 8)));
  return Utf8(units.data(), units.size());
}

// Each problem starts with its own line break, so the list stands below the failed check, and a
// result without problems adds nothing.
std::string Problems_(const Problems& problems) {
  std::string all;
  for (const Problem& p : problems.All()) all += "\n  " + ProblemLine(p);
  return all;
}

// A row sets either items or error and leaves the other null. The test branches on items alone, so
// a row with both set would never have its error looked at.
struct DialectCase {
  const char* what;
  std::vector<unsigned char> sheet;
  ImportOptions options;
  // The items file (lines joined, "|" for CR LF), or a part of the first error.
  const char* items;
  const char* error;
};

// Changes the date order alone; the separator, the columns and the rest are still worked out from
// the sheet.
ImportOptions Dates(DateOrder order) {
  ImportOptions o;
  o.dates = order;
  return o;
}

// Takes the list as --columns takes it: one entry a column, with '-' for a column to leave out. In
// code,name,-,price the third column, Stock, is skipped.
ImportOptions Columns(const wchar_t* list) {
  ImportOptions o;
  o.columns = list;
  return o;
}

// Only a full CR LF becomes a bar. A CR or LF standing alone is copied as it is, so a wrong line
// end in the written file makes the comparison fail instead of being hidden.
std::string Joined(const std::string& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // At the last character compare sees just one character, which can't equal the pair, so no
    // bound check is needed for i + 1.
    if (items.compare(i, 2, "\r\n") == 0) {
      out += "|";
      // Steps over the LF; the loop's own step has only passed the CR.
      ++i;
    } else {
      out += items[i];
    }
  }
  return out;
}

const std::string kHead = "code,name,price,date\n";

// Every row imports one sheet held in memory. A row with items must give exactly that file without
// errors, and the file must then pass CheckItems; a row with an error must fail with it first and
// write nothing.
TEST(ImportDialects, Table) {
  // With default options the separator, number style and date order have to come from the sheet.
  // So 01/02/2025 is refused where no other date settles the order, while 02/01/2025 is accepted
  // with Dates(DateOrder::Mdy).
  const ImportOptions none;
  // An expected line has eleven values: code, section, price, name, digitA, number4, date, digitB,
  // number9, digitC and text. Those the sheet doesn't give become 0, and a missing text becomes
  // one blank, hence the "0, |" at many ends. Prices keep at least two decimals: 1.5 is written
  // 1.50 and 1.1590 is written 1.159. The overlong row counts 23 characters before the text, 1200
  // of text and 2 for CR LF, which makes the 1225 in its message.
  const DialectCase cases[] = {
      // Separators, quoting and line ends.
      {"a plain header row", Bytes("code,name,price\n1,Pan,1.5\n"), none,
       "1,0,1.50,Pan,0,0,0,0,0,0, |", nullptr},
      {"every field, no header row, in the file's order",
       Bytes("1001,1,18.95,Queso,0,250,15/02/2025,0,7,0,Oveja\r\n"), none,
       "1001,1,18.95,Queso,0,250,15/02/2025,0,7,0,Oveja|", nullptr},
      {"';' with a decimal comma, a currency sign and thousands",
       Bytes("C\xC3\xB3""digo;Precio;Nombre\n1;1.234,50 \xE2\x82\xAC;Aceite\n2;0,99 \xE2\x82\xAC;Sal\n"), none,
       "1,0,1234.50,Aceite,0,0,0,0,0,0, |2,0,0.99,Sal,0,0,0,0,0,0, |", nullptr},
      {"TAB, a quoted value holding a TAB and doubled quotes",
       Bytes("code\tname\tprice\n7\t\"A\t\"\"B\"\"\"\t2\n"), none,
       "7,0,2.00,A\t\"B\",0,0,0,0,0,0, |", nullptr},
      {"';' inside a quoted value of a ';' sheet",
       Bytes("code;name;price\n1;\"Pan; integral\";2\n"), none, "1,0,2.00,Pan; integral,0,0,0,0,0,0, |", nullptr},
      {"blanks after the separators, as many writers put them",
       Bytes("code, name, price\n1, Pan, 2\n"), none, "1,0,2.00,Pan,0,0,0,0,0,0, |", nullptr},
      {"CR alone ends the lines", Bytes("code,name,price\r1,Pan,2\r2,Sal,3\r"), none,
       "1,0,2.00,Pan,0,0,0,0,0,0, |2,0,3.00,Sal,0,0,0,0,0,0, |", nullptr},
      {"blank rows and a DOS end-of-file mark", Bytes("code,name,price\n,,\n1,Pan,2\n\n\x1A"), none,
       "1,0,2.00,Pan,0,0,0,0,0,0, |", nullptr},
      {"a short row has empty cells at its end", Bytes("code,name,price,notes\n1,Pan,2\n2,Sal,3,fina\n"), none,
       "1,0,2.00,Pan,0,0,0,0,0,0, |2,0,3.00,Sal,0,0,0,0,0,0,fina|", nullptr},
      {"';' with decimal commas and no header: ',' splits every line too, into too few columns",
       Bytes("1;1;2,50;Pan\n2;1;3,10;Sal\n"), none,
       "1,1,2.50,Pan,0,0,0,0,0,0, |2,1,3.10,Sal,0,0,0,0,0,0, |", nullptr},
      {"a first line that names the separator", Bytes("sep=|\r\ncode|name|price\r\n1|Pan|2,5\r\n"), none,
       "1,0,2.50,Pan,0,0,0,0,0,0, |", nullptr},
      {"the lines after a separator line count from 2", Bytes("sep=;\ncode;name;price\n1;Pan;x\n"), none,
       nullptr, "s:3: error: column 3 (price): 'x' is not a price"},
      // Encodings.
      {"UTF-8 with its mark", Bytes("\xEF\xBB\xBF" "code,name,price\n1,\xE8\x8B\xB9\xE6\x9E\x9C,2\n"), none,
       "1,0,2.00,\xE8\x8B\xB9\xE6\x9E\x9C,0,0,0,0,0,0, |", nullptr},
      {"UTF-16 big-endian", Utf16("code,name,price\n1,Jam\xC3\xB3n,2\n", true, true), none,
       "1,0,2.00,Jam\xC3\xB3n,0,0,0,0,0,0, |", nullptr},
      {"UTF-16 little-endian without its mark", Utf16("code,name,price\n1,\xE7\xBB\xBF,2\n", false, false), none,
       "1,0,2.00,\xE7\xBB\xBF,0,0,0,0,0,0, |", nullptr},
      {"8-bit text", Bytes("code,name,price\n1,Jam\xF3n,2\n"), none, "1,0,2.00,Jam\xC3\xB3n,0,0,0,0,0,0, |", nullptr},
      {"8-bit text in which a pair of bytes is well-formed UTF-8 (GBK often has one)",
       Bytes("code,name,price\n1,\xC6\xBB\xB9\xFB,2\n"), none,
       "1,0,2.00,\xC3\x86\xC2\xBB\xC2\xB9\xC3\xBB,0,0,0,0,0,0, |", nullptr},
      {"a question mark of the text itself", Bytes("code,name,price\n1,\xC2\xBFQu\xC3\xA9?,2\n"), none,
       "1,0,2.00,\xC2\xBFQu\xC3\xA9?,0,0,0,0,0,0, |", nullptr},
      // Dates.
      {"ISO dates and a time of day", Bytes(kHead + "1,a,1,2025-02-01\n2,b,1,2025-03-04 00:00:00\n"), none,
       "1,0,1.00,a,0,0,01/02/2025,0,0,0, |2,0,1.00,b,0,0,04/03/2025,0,0,0, |", nullptr},
      {"year-first with slashes", Bytes(kHead + "1,a,1,2025/02/01\n"), none, "1,0,1.00,a,0,0,01/02/2025,0,0,0, |", nullptr},
      {"one month-first date makes all of them month-first",
       Bytes(kHead + "1,a,1,02/15/2025\n2,b,1,03/01/2025\n"), none,
       "1,0,1.00,a,0,0,15/02/2025,0,0,0, |2,0,1.00,b,0,0,01/03/2025,0,0,0, |", nullptr},
      {"day-first with two-digit years and dots", Bytes(kHead + "1,a,1,15.03.25\n2,b,1,1.4.45\n"), none,
       "1,0,1.00,a,0,0,15/03/2025,0,0,0, |2,0,1.00,b,0,0,01/04/1945,0,0,0, |", nullptr},
      {"--dates settles dates that fit both orders", Bytes(kHead + "1,a,1,02/01/2025\n"), Dates(DateOrder::Mdy),
       "1,0,1.00,a,0,0,01/02/2025,0,0,0, |", nullptr},
      {"--dates ymd with two-digit years", Bytes(kHead + "1,a,1,25/02/01\n"), Dates(DateOrder::Ymd),
       "1,0,1.00,a,0,0,01/02/2025,0,0,0, |", nullptr},
      {"month names in English and Spanish",
       Bytes(kHead + "1,a,1,1-Feb-2025\n2,b,1,1 de febrero de 2025\n3,c,1,\"Dec 31, 2025\"\n4,d,1,5 ene. 26\n"), none,
       "1,0,1.00,a,0,0,01/02/2025,0,0,0, |2,0,1.00,b,0,0,01/02/2025,0,0,0, |"
       "3,0,1.00,c,0,0,31/12/2025,0,0,0, |4,0,1.00,d,0,0,05/01/2026,0,0,0, |", nullptr},
      {"a spreadsheet's day numbers, one with a time", Bytes(kHead + "1,a,1,45689\n2,b,1,61.75\n"), none,
       "1,0,1.00,a,0,0,01/02/2025,0,0,0, |2,0,1.00,b,0,0,01/03/1900,0,0,0, |", nullptr},
      {"an empty date and a 0", Bytes(kHead + "1,a,1,\n2,b,1,0\n"), none,
       "1,0,1.00,a,0,0,0,0,0,0, |2,0,1.00,b,0,0,0,0,0,0, |", nullptr},
      // Numbers.
      {"prices with a sign, a code for the currency, more decimals",
       Bytes("code,name,price\n1,a,US$ 3.5\n2,b,3.5 EUR\n3,c,-\xE2\x82\xAC 2.5\n4,d,1.1590\n5,e,\"12,345.8\"\n"), none,
       "1,0,3.50,a,0,0,0,0,0,0, |2,0,3.50,b,0,0,0,0,0,0, |3,0,-2.50,c,0,0,0,0,0,0, |"
       "4,0,1.159,d,0,0,0,0,0,0, |5,0,12345.80,e,0,0,0,0,0,0, |", nullptr},
      {"blanks and apostrophes as thousands separators, a sign before",
       Bytes("code;name;price\n1;a;1 234,50\n2;b;$ 3,5\n3;c;\"1'234,5\"\n"), none,
       "1,0,1234.50,a,0,0,0,0,0,0, |2,0,3.50,b,0,0,0,0,0,0, |3,0,1234.50,c,0,0,0,0,0,0, |", nullptr},
      {"1.234 is 1.234 where another price has a decimal point",
       Bytes("code,name,price\n1,a,1.234\n2,b,2.50\n"), none,
       "1,0,1.234,a,0,0,0,0,0,0, |2,0,2.50,b,0,0,0,0,0,0, |", nullptr},
      {"1.234 is 1234 where another price has a decimal comma",
       Bytes("code;name;price\n1;a;1.234\n2;b;2,50\n"), none,
       "1,0,1234.00,a,0,0,0,0,0,0, |2,0,2.50,b,0,0,0,0,0,0, |", nullptr},
      {"whole numbers: leading zeros, grouping, zero decimals",
       Bytes("code;section;name;price;number9\n001001;2,00;a;1;1.000.000\n"), none,
       "1001,2,1.00,a,0,0,0,0,1000000,0, |", nullptr},
      // Columns.
      {"the columns in another order, Spanish names with accents",
       Bytes("Nombre,Secci\xC3\xB3n,PVP,C\xC3\xB3""digo,Notas,Fecha\nPan,3,2,7,tierno,15/03/2025\n"), none,
       "7,3,2.00,Pan,0,0,15/03/2025,0,0,0,tierno|", nullptr},
      {"--columns over a header row of other names, leaving one out",
       Bytes("Art,Bez,Stock,Preis\n1,Brot,40,2\n"), Columns(L"code,name,-,price"),
       "1,0,2.00,Brot,0,0,0,0,0,0, |", nullptr},
      {"--columns over a sheet without a header row", Bytes("Brot,1,2\n"), Columns(L"name,code,price"),
       "1,0,2.00,Brot,0,0,0,0,0,0, |", nullptr},

      // What is refused.
      {"dates that fit both orders", Bytes(kHead + "1,a,1,01/02/2025\n2,b,1,03/04/2025\n"), none, nullptr,
       "s:2: error: column 4 (date): '01/02/2025' reads day-first and month-first, and no date in the"
       " sheet tells which: give --dates dmy or --dates mdy"},
      {"day-first and month-first dates in one sheet",
       Bytes(kHead + "1,a,1,15/02/2025\n2,b,1,02/15/2025\n"), none, nullptr,
       "s:3: error: column 4 (date): '02/15/2025' is month-first, but '15/02/2025' on line 2 is day-first"},
      {"--dates against a date that cannot be so", Bytes(kHead + "1,a,1,15/02/2025\n"), Dates(DateOrder::Mdy),
       nullptr, "s:2: error: column 4 (date): '15/02/2025' is no date when read month-first"},
      {"a day the calendar has not", Bytes(kHead + "1,a,1,31/02/2025\n2,b,1,15/02/2025\n"), none, nullptr,
       "s:2: error: column 4 (date): '31/02/2025' is no day of the calendar"},
      {"a day number before March 1900", Bytes(kHead + "1,a,1,59\n"), none, nullptr,
       "s:2: error: column 4 (date): '59' is a day number before March 1900"},
      {"a date of no known form", Bytes(kHead + "1,a,1,pronto\n"), none, nullptr, "s:2: error: column 4 (date): 'pronto' is no date"},
      {"decimal commas and points in one sheet", Bytes("code;name;price\n1;a;2.50\n2;b;2,50\n"), none, nullptr,
       "s:3: error: column 3 (price): '2,50' has a decimal comma, but '2.50' on line 2 a decimal point"},
      {"a thousand or one with three decimals", Bytes("code,name,price\n1,a,1.234\n"), none, nullptr,
       "s:2: error: column 3 (price): '1.234' may be a thousand or one with three decimals"},
      {"a price that is no number", Bytes("code,name,price\n1,a,2.5 kg\n"), none, nullptr,
       "s:2: error: column 3 (price): '2.5 kg' is not a price"},
      {"an empty price", Bytes("code,name,price\n1,a,\n"), none, nullptr,
       "s:2: error: column 3 (price): is empty: every article needs its price"},
      {"an empty name", Bytes("code,name,price\n1, ,1\n"), none, nullptr,
       "s:2: error: column 2 (name): is empty: every article needs its name"},
      {"a code that is no whole number", Bytes("code,name,price\nA1,a,1\n2,b,1\n"), none, nullptr,
       "s:2: error: column 1 (code): 'A1' is not a whole number"},
      {"a section with decimals", Bytes("code;section;name;price\n1;1,5;a;1\n"), none, nullptr,
       "s:2: error: column 2 (section): '1,5' is not a whole number"},
      {"a comma in a name", Bytes("code;name;price\n1;Pan, integral;1\n"), none, nullptr,
       "s:2: error: column 2 (name): 'Pan, integral' holds a comma, which brontelixItems.txt cannot hold"},
      {"a line break in a quoted name", Bytes("code,name,price\n1,\"Pan\nintegral\",1\n"), none, nullptr,
       "s:2: error: column 2 (name): 'Pan\\nintegral' holds a line break"},
      {"question marks where an 8-bit export lost characters", Bytes("code,name,price\n1,??,1\n"), none, nullptr,
       "s:2: error: column 2 (name): '?\?' holds '?' where the export could not write a character"},
      {"a value holding the separator without quotes", Bytes("code,name,price\n1,a,2,50\n"), none, nullptr,
       "s:2: error: 4 values where the sheet has 3 columns (column 4 holds '50'): a value holds the separator ','"},
      {"a header name import does not know", Bytes("code,name,price,Stock\n1,a,1,4\n"), none, nullptr,
       "s:1: error: this looks like a header row, but column 4 'Stock' is no column import knows: name the"
       " columns with --columns"},
      {"a header row that names one column alone", Bytes("code,,\n1,a,1\n"), none, nullptr,
       "s:1: error: this looks like a header row, but it names only column 1 ('code'): name the"
       " columns with --columns"},
      {"a header row in no known language", Bytes("Art,Bez,Preis\n1,a,1\n"), none, nullptr,
       "s:1: error: this looks like a header row, but none of its names is one import knows"},
      {"data in a column the header row leaves unnamed", Bytes("code,name,price,\n1,a,1,x\n"), none, nullptr,
       "s:2: error: column 4 holds 'x', but the header row gives it no name"},
      {"two columns of one field", Bytes("code,name,price,precio\n1,a,1,2\n"), none, nullptr,
       "s:1: error: columns 3 and 4 are both price"},
      {"no price column", Bytes("code,name,date\n1,a,15/02/2025\n"), none, nullptr,
       "s:1: error: the sheet has no price column in its header row"},
      {"more than eleven columns without a header row", Bytes("1,2,3,4,5,6,7,8,9,10,11,12\n"), none, nullptr,
       "s:1: error: 12 columns and no header row"},
      {"two separators that both fit", Bytes("1,2;3,4\n5,6;7,8\n"), none, nullptr,
       "s:1: error: cannot tell how the values are separated: every line splits by ',' (3 values) and by ';' (2 values)"},
      {"no separator at all", Bytes("Pan\nSal\n"), none, nullptr,
       "s:1: error: cannot tell how the values are separated"},
      {"a quote never closed", Bytes("code,name,price\n1,\"Pan,1\n2,b,1\n"), none, nullptr,
       "s:2: error: a quote opened on this line is never closed"},
      {"text after a closing quote", Bytes("code,name,price\n1,\"Pan\" integral,1\n"), none, nullptr,
       "s:2: error: value 2 goes on after its closing quote"},
      {"a header row alone", Bytes("code,name,price\n"), none, nullptr, "s: error: holds no articles"},
      {"an empty file", Bytes(""), none, nullptr, "s: error: holds no rows"},
      {"broken UTF-8 in a UTF-8 sheet",
       Bytes("code,name,price\n1,Jam\xC3\xB3n,1\n2,Caf\xE9,1\n3,Pi\xC3\xB1""a,1\n"), none, nullptr,
       "s:3: error: holds bytes that are not UTF-8, in a file that is UTF-8 elsewhere"},
      {"as much UTF-8 as broken bytes", Bytes("code,name,price\n1,Jam\xC3\xB3n,1\n2,Caf\xE9,1\n"), none, nullptr,
       "s:3: error: holds bytes that are not UTF-8, in a file that may be UTF-8 or 8-bit text"},
      {"a NUL byte", Bytes(std::string("code,name,price\n1,a\0b,1\n", 24)), none, nullptr,
       "s:2: error: holds a NUL byte"},
      {"UTF-16 cut in half a character", [] {
         // The lambda builds this sheet in place because the bytes need a change after the
         // conversion. The text has two complete lines.
         std::vector<unsigned char> b = Utf16("code,name,price\n1,a,1\n", false, true);
         b.push_back('x');
         return b;
       }(), none, nullptr, "s:3: error: ends in half a UTF-16 character"},
      {"more columns than --columns names", Bytes("1,a,1,x\n"), Columns(L"code,name,price"), nullptr,
       "s:1: error: column 4 holds 'x', but --columns names 3 columns: give one entry a column"},
      {"a --columns entry that is no field", Bytes("1,a,1\n"), Columns(L"code,nom,price"), nullptr,
       "s: error: --columns: 'nom' is no column"},
      {"a line longer than the items file reads",
       Bytes("code,name,price,text\n1,a,1," + std::string(1200, 'x') + "\n"), none, nullptr,
       "s:2: error: makes a line of 1225 characters, more than the 1199 brontelixItems.txt reads"},
  };
  for (const DialectCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The name s opens each expected problem line. No decoder for 8-bit text is passed, and the
    // rows then expect each such byte as the character of the same number: F3 becomes U+00F3, and
    // C6 BB B9 FB becomes four Latin-1 characters.
    const ImportResult r = ImportSheet("s", c.sheet, nullptr, c.options);
    if (c.items) {
      EXPECT_EQ(r.problems.Errors(), 0) << Problems_(r.problems);
      // The whole file is compared, not a part, so an extra line or a changed default value fails
      // as well.
      EXPECT_EQ(Joined(ItemsText(r.items)), c.items);
      // What import writes is what the check reads as meant: no error in it.
      MemoryItemsSource memory(r.items);
      // A second list keeps what the check finds apart from what import reported, so the message
      // below shows the check's findings alone.
      Problems checked;
      int items = 0;
      // L2 is the layout in which number9 and digitC are checked; AG doesn't send them. The row
      // that turns 1.000.000 into number9 1000000 has that value tested only because of this
      // choice.
      CheckItems(memory.source(), RegisterLayout::L2, &checked, &items);
      // Warnings are let through here, since a name may be valid in the items file and still be
      // too much for a layout.
      EXPECT_EQ(checked.Errors(), 0) << Problems_(checked);
      continue;
    }
    // Must be an ASSERT, since the next check reads the first problem. It ends the whole test, so
    // rows after a sheet that was wrongly accepted don't run; the message shows what import wrote
    // for it.
    ASSERT_GT(r.problems.Errors(), 0) << Joined(ItemsText(r.items));
    EXPECT_NE(ProblemLine(r.problems.All()[0]).find(c.error), std::string::npos) << Problems_(r.problems);
    // One bad row refuses the whole sheet. With A1,a,1 followed by the good 2,b,1, the good
    // article must not be written either.
    EXPECT_TRUE(r.items.empty());
  }
}

// One mistake on every row is listed a few times, then counted.
TEST(ImportDialects, ManyErrorsAreCountedPastTwenty) {
  std::string sheet = "code,name,price\n";
  for (int i = 0; i < 30; ++i) sheet += "x,a,1\n";
  const ImportResult r = ImportSheet("s", Bytes(sheet), nullptr, ImportOptions());
  // 20 errors are listed and one more entry stands for the rest, so Errors() counts 21, not 30.
  // The ASSERT also protects the reads at 20 and 19 below.
  ASSERT_EQ(r.problems.Errors(), 21) << Problems_(r.problems);
  // The closing entry belongs to no single line and has no line number. Its count is what was left
  // out: 30 less the 20 listed.
  EXPECT_EQ(ProblemLine(r.problems.All()[20]), "s: error: 10 more errors like these");
  EXPECT_NE(ProblemLine(r.problems.All()[19]).find("s:21: error: column 1 (code)"), std::string::npos);
}

}  // namespace
