// The progress window's rows as texts and colours, and its size and places for a batch.
#include <gtest/gtest.h>
#include <string>
#include "progress/progress_rows.h"
#include "progress/progress_window_shape.h"
#include "resources/resource_ids.h"

namespace {

// Compares what the row, status and window shape functions return with literal tables, so a
// changed width, text or pixel count fails here. A scale gets its strings through Text, which
// lends it a buffer, and the cells made from it come back through Narrow to be compared with char
// literals. Narrow turns a null pointer into an empty string and a character past ASCII into '?',
// so neither can stop a comparison.
std::string Narrow(const WideChar* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// The pointer leads into the string itself, so the string must outlive the scale that holds it and
// must not be resized meanwhile.
WideChar* Text(std::u16string& storage) { return reinterpret_cast<WideChar*>(&storage[0]); }

TEST(ProgressRows, TheSevenColumnsAndTheirWidths) {
  const int titles[] = {IDS_COLUMN_MASTER_ADDRESS, IDS_COLUMN_SCALE_IP, IDS_COLUMN_TX_PORT,
                        IDS_COLUMN_RX_PORT,        IDS_COLUMN_MODEL,    IDS_COLUMN_REGISTERS,
                        IDS_COLUMN_STATUS};
  const int widths[] = {110, 90, 75, 110, 100, 100, 100};
  for (int c = 0; c < kProgressColumnCount; ++c) {
    EXPECT_EQ(kProgressColumns[c].titleMessageId, titles[c]) << "column " << c;
    EXPECT_EQ(kProgressColumns[c].width, widths[c]) << "column " << c;
  }
  // 110 + 90 + 75 + 110 + 100 + 100 + 100, the same 685 that the window size test below passes in.
  EXPECT_EQ(ProgressColumnsWidth(), 685);
}

TEST(ProgressRows, AScaleRowStartsWithItsFieldsCutAndPadded) {
  std::u16string ip16 = u"192.168.100.200";
  std::u16string ipLong = u"127.0.3.119.extra";
  std::u16string model = u"Counter scale";
  std::u16string modelLong = u"A model name of thirty letters";
  struct Case {
    int master;
    WideChar* ip;
    int tx, rx;
    WideChar* model;
    int registers;
    const char* cells[kProgressColumnCount];
  };
  // Addresses are cut to 15 characters and models to 20. Ports are right-aligned in 5 places and
  // the master address is zero-filled to 2, but a longer number stays whole, as 123456 does.
  const Case cases[] = {
      {7, Text(ip16), 3001, 3000, Text(model), 40,
       {"07", "192.168.100.200", " 3001", " 3000", "Counter scale", "0 / 40", ""}},
      {42, Text(ipLong), 1, 65535, Text(modelLong), 0,
       {"42", "127.0.3.119.ext", "    1", "65535", "A model name of thir", "0 / 0", ""}},
      {123, nullptr, 123456, -1, nullptr, 7,
       {"123", "", "123456", "   -1", "", "0 / 7", ""}},  // null texts give empty cells
  };
  for (const Case& c : cases) {
    _Scale scale{};
    scale.MasterAddress = c.master;
    scale.IpAddress = c.ip;
    scale.TxPort = c.tx;
    scale.RxPort = c.rx;
    scale.Model = c.model;
    ScaleRowTexts row = ScaleRowTextsOf(scale, c.registers);
    for (int column = 0; column < kProgressColumnCount; ++column)
      EXPECT_EQ(Narrow(row.cells[column]), c.cells[column]) << "scale " << c.master << ", column " << column;
  }
}

TEST(ProgressRows, TheSentTextCountsOfTheTotal) {
  EXPECT_EQ(Narrow(SentTextOf(0, 0).text), "0 / 0");
  EXPECT_EQ(Narrow(SentTextOf(3, 40).text), "3 / 40");
  // The largest int on both sides makes 23 characters, the longest text that two non-negative
  // counts can need.
  EXPECT_EQ(Narrow(SentTextOf(2147483647, 2147483647).text), "2147483647 / 2147483647");
}

TEST(ProgressRows, EachOutcomeHasItsStatusAndColour) {
  struct Case {
    SendResult result;
    const char* status;
    GridColor color;
  };
  const Case cases[] = {
      {kSendOk, "OK", 0x0000FF00},
      {kSendNoLink, "No wirox.dll", 0x00FF9B00},
      {kSendConnectFailed, "CONN_ERROR", 0x000000FF},
      {kSendFailed, "SEND_ERROR", 0x000000FF},
      {static_cast<SendResult>(-3), "SEND_ERROR", 0x000000FF},  // anything else failed to send
  };
  for (const Case& c : cases) {
    OutcomeLook look = OutcomeLookOf(c.result);
    EXPECT_EQ(Narrow(look.status), c.status) << c.result;
    EXPECT_EQ(look.color, c.color) << c.result;
  }
}

TEST(ProgressWindowShape, TheWindowIsAsHighAsItsRowsUpToThirty) {
  const WindowMetrics metrics = {17, 2};
  struct Case {
    int scales;
    int clientWidth, height;
  };
  // 685 pixels of columns, two margins of 5 and two edges of 2; the summary line adds 25.
  const Case cases[] = {
      {0, 699, 95},        {1, 699, 18 + 70 + 25}, {30, 699, 540 + 70 + 25},
      {31, 699 + 17, 635}, {500, 699 + 17, 635},
  };
  // Each row adds 18 pixels to the 95 of an empty window, so 30 rows give 635. From 31 on the
  // height stays and the width grows by the 17 in the metrics, room for a vertical scroll bar.
  for (const Case& c : cases) {
    ProgressWindowSize size = ProgressWindowSizeFor(c.scales, 685, metrics);
    EXPECT_EQ(size.clientWidth, c.clientWidth) << c.scales << " scales";
    EXPECT_EQ(size.height, c.height) << c.scales << " scales";
  }
}

TEST(ProgressWindowShape, TheGridFillsTheClientAreaAboveTheSummaryLine) {
  GridRect line = SummaryLinePlace(699, 600);
  EXPECT_EQ(line.left, 5);
  EXPECT_EQ(line.right, 694);
  EXPECT_EQ(line.bottom, 595);
  EXPECT_EQ(line.top, 575);
  // The grid is 689 wide: the 685 of the columns and an edge of 2 on either side.
  GridRect grid = ProgressGridPlace(699, 600);
  EXPECT_EQ(grid.left, 5);
  EXPECT_EQ(grid.top, 5);
  EXPECT_EQ(grid.right, 694);
  EXPECT_EQ(grid.bottom, 570) << "a margin above the line";
}

}  // namespace
