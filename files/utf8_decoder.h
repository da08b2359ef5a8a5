// UTF-8 taken one byte at a time, as the items file arrives in chunks. Invalid input is told
// apart the way browsers tell it: each maximal part of a broken sequence is one error.
#pragma once

class Utf8Decoder {
 public:
  enum Step {
    kMore,         // the byte was taken; the character is not complete yet
    kChar,         // the byte completed *codePoint
    kInvalid,      // the byte was taken and is no part of any character
    kInvalidStop,  // the sequence before the byte was broken; the byte is not taken: feed it again
  };

  Step Feed(unsigned char byte, unsigned* codePoint);

  // True while a sequence waits for more bytes: at the end of the input that is an error.
  bool Pending() const { return needed_ != 0; }
  void Reset();

 private:
  unsigned codePoint_ = 0;
  int needed_ = 0;
  int seen_ = 0;
  unsigned char lower_ = 0x80;
  unsigned char upper_ = 0xBF;
};
