// The per-scale send: bind the link library, connect, transfer, pause, close, release, and
// report the outcome to the progress sink.
#pragma once

#include "core/progress_sink.h"
#include "core/records.h"
#include "send/link_library_win32.h"
#include "send/transfer_registers.h"

// Shared by the per-scale export and the batch's workers. `bind` gives this send its own binding
// of the link library (a failure writes message 104 or 105 on standard error). `row` names the
// scale's row in `sink` and is read at every report; a null `row` reports with row -1. `counts`
// (may be null) gets the registers accepted and passed over.
SendResult SendToScale(LinkBinder bind, const _Scale& scale, const RegisterBlock& block,
                       ProgressSink& sink, const int* row, TransferCounts* counts);
