/*
 * brontelix.h: the public interface of Brontelix.dll, for hosts written in C or C++.
 *
 * Brontelix.dll is a 32-bit Windows library. Link with Brontelix.lib (MSVC) or -lBrontelix
 * (MinGW and clang: libBrontelix.dll.a, or libBrontelix.a with -static), or load it at run time
 * with LoadLibraryW and GetProcAddress by the export names below. It finds wirox.dll beside itself,
 * else beside the host's exe, else in the system folder; never in the current folder.
 *
 * Texts in the records are UTF-16 (wchar_t). The host owns every array and text it passes; the
 * library only reads them during the call (RegistersSend also writes the `status` of the
 * registers; ScaleRegistersSend writes `status`, the stamps of its scale, and "0" for every NUL
 * byte into the data). A null array with a positive count is never read.
 *
 * The batch functions return a pointer to the library's own result text, one for the process (at
 * most 819 characters and a NUL): "OK" when every scale succeeded; the failed scales joined by
 * ";", each by its address, or "#" and its position from 1 when its IpAddress is null, empty or
 * too long; "No wirox.dll" when the scale communication library is missing; empty when nothing
 * was sent and no scale can be named (DataSend without scales or items, a null `scales`). Do not
 * free or write it. Each batch clears it when it starts.
 *
 * Threads: ItemsSend, RegistersSend and DataSend hold one batch lock for their whole call; one
 * called while another runs (on any thread) waits for it. A host with several threads may find a
 * later batch's text (or part of one) even when it copies at once: for a sure copy it keeps its
 * own batch calls and copies in turn.
 * ScaleOutcomeCount and ScaleOutcomeGet never wait: during a batch they show that batch's
 * outcomes as its scales end. ScaleRegistersSend never waits and may run on several threads at
 * once, one register array per call.
 */
#ifndef BRONTELIX_H
#define BRONTELIX_H

#ifdef __cplusplus
extern "C" {
#endif

/* The UTF-16 code unit of the texts in the records: wchar_t on Windows. Off Windows (only the
 * library's own portable code reads this header there) a 16-bit type stands in for it, and the
 * calling conventions, which exist only on 32-bit Windows, are left out. */
#ifdef _WIN32
#ifndef __cplusplus
#include <stddef.h> /* wchar_t, which C has only from a header */
#endif
typedef wchar_t BrontelixChar;
#define BRONTELIX_STDCALL __stdcall
#define BRONTELIX_CDECL __cdecl
#else
#ifdef __cplusplus
typedef char16_t BrontelixChar;
#else
typedef unsigned short BrontelixChar;
#endif
#define BRONTELIX_STDCALL
#define BRONTELIX_CDECL
#endif

/* One scale of a batch: 36 bytes. */
typedef struct _Scale {
  int MasterAddress;        /* 0..99: written into positions 0-1 of every register sent to it */
  BrontelixChar* IpAddress; /* dotted IPv4 address */
  int TxPort;               /* shown in the progress window */
  int RxPort;               /* the port the library connects to */
  BrontelixChar* Model;     /* shown in the progress window */
  BrontelixChar* Display;   /* carried, not used */
  BrontelixChar* Sections;  /* carried, not used */
  int Group;                /* 0..99: written into positions 4-5 of every register sent to it */
  BrontelixChar* LogsPath;  /* folder for the communication library's log; empty for none */
} _Scale;

/* One prebuilt scale record: 130 bytes of text (no terminator needed) and a status. */
typedef struct _Register {
  char data[130];
  int status;               /* set to 1 by the library once a scale accepted the record */
} _Register;

/* One article, turned into a register by ItemsSend: 48 bytes. */
typedef struct _Item {
  int code;                 /* article code, 6 digits */
  int section;              /* 3 digits */
  double price;             /* sent in hundredths: exact to the cent, more decimals truncated */
  BrontelixChar* name;      /* article name */
  int digitA;
  int number4;
  BrontelixChar* date;      /* dd/mm/yyyy, dd.mm.yy or a plain number */
  int digitB;
  int number9;
  int digitC;
  BrontelixChar* text;      /* carried, not sent */
} _Item;

/* Sends `itemCount` items to `scaleCount` scales at once, one thread per scale. The register
 * layout follows the system's ANSI code page (936 and 950: L2; others: AG). `showWindow` nonzero
 * shows the progress window; `closeTime` is how many seconds it stays after the sending, -1 to
 * wait until the user closes it. Returns the result text. */
char* BRONTELIX_STDCALL ItemsSend(_Scale* scales, int scaleCount, _Item* items, int itemCount,
                          int showWindow, int closeTime);

/* The same with prebuilt registers; afterwards every register that some scale accepted has
 * status 1. Their data is not changed. */
char* BRONTELIX_STDCALL RegistersSend(_Scale* scales, int scaleCount, _Register* registers,
                              int registerCount, int showWindow, int closeTime);

/* Runs a whole batch from files in the current directory: brontelixScales.ini (the scales and
 * options), brontelixItems.txt (items, one per line, in UTF-16 with or without a byte-order mark,
 * UTF-8 with or without one, or the ANSI code page), and writes the result text and CR LF to
 * brontelixResults.txt, within its batch. Returns the result text. */
char* BRONTELIX_CDECL DataSend(void);

/* What happened at one scale of the last batch (ItemsSend, RegistersSend or DataSend), read with
 * ScaleOutcomeGet after the batch has returned. */
#define BRONTELIX_OUTCOME_NOT_STARTED     0  /* the scale's worker never ran */
#define BRONTELIX_OUTCOME_SENT            1  /* "OK": connected, sent, closed */
#define BRONTELIX_OUTCOME_CONNECT_FAILED  2  /* "CONN_ERROR" */
#define BRONTELIX_OUTCOME_SEND_FAILED     3  /* "SEND_ERROR" */
#define BRONTELIX_OUTCOME_NO_LINK         4  /* "No wirox.dll" */

typedef struct _ScaleOutcome {
  int size;                 /* sizeof(_ScaleOutcome) (24), set by the host before the call */
  int outcome;              /* BRONTELIX_OUTCOME_* */
  int accepted;             /* registers the scale accepted */
  int passedOver;           /* registers passed over after the scale refused them */
  int total;                /* registers of the batch */
  int milliseconds;         /* time the scale took, from its worker's start to its end */
} _ScaleOutcome;

/* Number of scales of the last batch (ItemsSend, RegistersSend, DataSend), or of the one running;
 * 0 before the first. A DataSend that sent nothing, or a batch with null `scales`, leaves 0. */
int BRONTELIX_STDCALL ScaleOutcomeCount(void);

/* Fills *outcome for the scale at `position` (0-based, the order of the batch's scale array;
 * for DataSend the order of the sections in brontelixScales.ini). Returns 1; 0 when position is
 * out of range, outcome is NULL or outcome->size < 24. A later version may grow the record; it
 * then fills only `size` bytes of what the host passed. During a batch a scale that has not
 * ended reads BRONTELIX_OUTCOME_NOT_STARTED. */
int BRONTELIX_STDCALL ScaleOutcomeGet(int position, _ScaleOutcome* outcome);

/* ScaleRegistersSend (below, for C++) is exported under its C++ decorated name only. A C host
 * binds it at run time: (ScaleRegistersSendProc)GetProcAddress(dll, BRONTELIX_SCALE_REGISTERS_SEND_EXPORT). */
typedef int(BRONTELIX_STDCALL* ScaleRegistersSendProc)(_Scale* scale, _Register* registers, int registerCount, int* index);
#define BRONTELIX_SCALE_REGISTERS_SEND_EXPORT "?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z"

#ifdef __cplusplus
}

/* Sends `registerCount` registers to one scale, stamping each with the scale's master address
 * and group and turning its NUL bytes into "0", in the host's array. `index` points to the
 * scale's row in a progress window (null, or any int when none is shown). Returns 1 sent, -1
 * communication library unavailable, -2 connection failed (also for a null `scale`), -4 sending
 * failed (also for null `registers` with a positive count). It leaves the calling thread's locale
 * at 2052. Exported under its C++ decorated name only, so it is declared for C++ hosts. */
int BRONTELIX_STDCALL ScaleRegistersSend(_Scale* scale, _Register* const registers, int registerCount, int* index);
#endif

#endif /* BRONTELIX_H */
