// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_BRONTELIX 101

// The message table holds ids 104 to 129 in English, Chinese (PRC) and Spanish.
#define IDS_FIRST_MESSAGE 104
#define IDS_LIBRARY_MISSING 104
#define IDS_ENTRY_POINT_MISSING 105
#define IDS_COLUMN_MASTER_ADDRESS 113
#define IDS_COLUMN_SCALE_IP 114
#define IDS_COLUMN_TX_PORT 115
#define IDS_COLUMN_RX_PORT 116
#define IDS_COLUMN_MODEL 117
#define IDS_COLUMN_REGISTERS 121
#define IDS_COLUMN_STATUS 122
#define IDS_WINDOW_TITLE 123
// The progress window's summary line, without and with red rows.
#define IDS_SUMMARY 128
#define IDS_SUMMARY_WITH_RED 129
#define IDS_LAST_MESSAGE 129
