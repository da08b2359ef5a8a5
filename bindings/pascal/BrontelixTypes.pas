{ The records, constants and call types of Brontelix.dll, for Delphi and Free Pascal hosts
  (32-bit Windows only). Used by Brontelix (static import) and BrontelixDynamic (run-time binding).

  Texts in the records are UTF-16 (PWideChar); the result text of the batch calls is 8-bit
  (PAnsiChar: in Delphi 2009 and later PChar is wide, so never declare it PChar). The host owns
  every array and text it passes. Every export is stdcall except DataSend (cdecl): a declaration
  without the convention does not fail, it hangs or corrupts the stack. }
unit BrontelixTypes;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
{ Natural alignment, as the C compiler lays the records out: a packed record is wrong. }
{$ALIGN 8}

interface

const
  BrontelixLibrary = 'Brontelix.dll';
  { ScaleRegistersSend is exported under its C++ decorated name only. }
  BrontelixScaleRegistersSendName = '?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z';

  BrontelixRegisterDataSize = 130;

  { Results of ScaleRegistersSend. }
  BRONTELIX_SEND_OK = 1;
  BRONTELIX_SEND_NO_LINK = -1;         { wirox.dll could not be loaded }
  BRONTELIX_SEND_CONNECT_FAILED = -2;
  BRONTELIX_SEND_FAILED = -4;

  { TBrontelixScaleOutcome.outcome }
  BRONTELIX_OUTCOME_NOT_STARTED = 0;     { the scale's worker never ran }
  BRONTELIX_OUTCOME_SENT = 1;            { "OK": connected, sent, closed }
  BRONTELIX_OUTCOME_CONNECT_FAILED = 2;  { "CONN_ERROR" }
  BRONTELIX_OUTCOME_SEND_FAILED = 3;     { "SEND_ERROR" }
  BRONTELIX_OUTCOME_NO_LINK = 4;         { "No wirox.dll" }

type
  { One scale of a batch: 36 bytes. }
  PBrontelixScale = ^TBrontelixScale;
  TBrontelixScale = record
    MasterAddress: Integer;  { 0..99: written into positions 0-1 of every register sent to it }
    IpAddress: PWideChar;    { dotted IPv4 address }
    TxPort: Integer;         { shown in the progress window }
    RxPort: Integer;         { the port the library connects to }
    Model: PWideChar;        { shown in the progress window }
    Display: PWideChar;      { carried, not used }
    Sections: PWideChar;     { carried, not used }
    Group: Integer;          { 0..99: written into positions 4-5 of every register sent to it }
    LogsPath: PWideChar;     { folder for wirox.dll's log; empty for none }
  end;

  { One prebuilt register: 130 bytes of text (no terminator) and a status: 136 bytes, the status
    at offset 132. }
  PBrontelixRegister = ^TBrontelixRegister;
  TBrontelixRegister = record
    data: array[0..BrontelixRegisterDataSize - 1] of AnsiChar;
    status: Integer;  { set to 1 by the library once a scale accepted the register }
  end;

  { One article, turned into a register by ItemsSend: 48 bytes, the price at offset 8. }
  PBrontelixItem = ^TBrontelixItem;
  TBrontelixItem = record
    code: Integer;      { 6 digits }
    section: Integer;   { 3 digits }
    price: Double;      { sent in hundredths: exact to the cent, more decimals truncated }
    name: PWideChar;
    digitA: Integer;
    number4: Integer;
    date: PWideChar;    { dd/mm/yyyy, dd.mm.yy or a plain number }
    digitB: Integer;
    number9: Integer;
    digitC: Integer;
    text: PWideChar;    { carried, not sent }
  end;

  { What one scale of the last batch came to: 24 bytes. Set size before ScaleOutcomeGet. }
  PBrontelixScaleOutcome = ^TBrontelixScaleOutcome;
  TBrontelixScaleOutcome = record
    size: Integer;          { SizeOf(TBrontelixScaleOutcome) }
    outcome: Integer;       { BRONTELIX_OUTCOME_* }
    accepted: Integer;      { registers the scale accepted }
    passedOver: Integer;    { registers passed over after the scale refused them }
    total: Integer;         { registers of the batch }
    milliseconds: Integer;  { time the scale took }
  end;

  TItemsSendFunc = function(Scales: PBrontelixScale; ScaleCount: Integer; Items: PBrontelixItem;
    ItemCount: Integer; ShowWindow: Integer; CloseTime: Integer): PAnsiChar; stdcall;
  TRegistersSendFunc = function(Scales: PBrontelixScale; ScaleCount: Integer;
    Registers: PBrontelixRegister; RegisterCount: Integer; ShowWindow: Integer;
    CloseTime: Integer): PAnsiChar; stdcall;
  TDataSendFunc = function: PAnsiChar; cdecl;
  TScaleRegistersSendFunc = function(Scale: PBrontelixScale; Registers: PBrontelixRegister;
    RegisterCount: Integer; Index: PInteger): Integer; stdcall;
  TScaleOutcomeCountFunc = function: Integer; stdcall;
  TScaleOutcomeGetFunc = function(Position: Integer; Outcome: PBrontelixScaleOutcome): Integer; stdcall;

{ A layout other than the library's does not compile. }
{$IF SizeOf(TBrontelixScale) <> 36} {$MESSAGE FATAL 'TBrontelixScale must be 36 bytes'} {$IFEND}
{$IF SizeOf(TBrontelixRegister) <> 136} {$MESSAGE FATAL 'TBrontelixRegister must be 136 bytes'} {$IFEND}
{$IF SizeOf(TBrontelixItem) <> 48} {$MESSAGE FATAL 'TBrontelixItem must be 48 bytes'} {$IFEND}
{$IF SizeOf(TBrontelixScaleOutcome) <> 24} {$MESSAGE FATAL 'TBrontelixScaleOutcome must be 24 bytes'} {$IFEND}

implementation

end.
