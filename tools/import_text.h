// A spreadsheet's text export as UTF-16 text, from any encoding the items reader reads. Unlike
// the reader it never replaces what it cannot decode: a sheet that would lose a character is
// refused, with the line that holds it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include "core/wide_text.h"
#include "files/items_encoding.h"
#include "files/items_source.h"

typedef std::basic_string<WideChar> SheetString;

struct SheetText {
  SheetString text;  // without the mark and without a DOS end-of-file mark at the end
  ItemsEncoding encoding = ItemsEncoding::Ansi;
};

// False with the 1-based line and what is wrong when the bytes cannot be read without loss.
// `ansi` converts 8-bit text in the system's code page; null takes each byte as its character.
bool DecodeSheet(const std::vector<unsigned char>& bytes, AnsiLineDecoder ansi, SheetText* sheet,
                 int* line, std::string* what);

// The 1-based line of `text` at `at`: LF, CR LF and a CR alone each end a line.
int SheetLineAt(const SheetString& text, std::size_t at);
