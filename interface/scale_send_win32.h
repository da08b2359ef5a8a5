// The per-scale send: bind the link library, connect, transfer, pause, close, release, and show
// the outcome in the scale's grid row.
#pragma once

#include <windows.h>
#include "interface/records.h"
#include "interface/transfer_registers.h"

// Return codes of a per-scale send.
enum SendResult { kSendOk = 1, kSendNoLink = -1, kSendConnectFailed = -2, kSendFailed = -4 };

// Row colours of the outcomes (0x00BBGGRR).
const COLORREF kColorSent = 0x0000FF00;
const COLORREF kColorNoLink = 0x00FF9B00;
const COLORREF kColorFailed = 0x000000FF;

// The send itself, shared by the export and the batch's workers. `index` names the grid row and
// is read at every grid write; a null `index` writes no row.
int SendToScale(const _Scale* scale, const RegisterBlock& block, const int* index);

// The export: stamps, fills and marks the registers it is given.
int __stdcall ScaleRegistersSend(_Scale* scale, _Register* const registers, int registerCount, int* index);
