{ Brontelix.dll by static import: the program does not start without the DLL. For a host that
  must start without it, use BrontelixDynamic instead. Types and constants: BrontelixTypes.

  The DLL loads wirox.dll from its own folder, else from the host's .exe folder or the system
  folder, never from the current folder: keep the two DLLs together. }
unit Brontelix;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

interface

uses
  BrontelixTypes;

{ Sends the items to the scales at once, one thread per scale; returns the library's own result
  text ('OK', the failed scales joined by ';', or 'No wirox.dll'): do not free it, copy it at
  once. A batch called from another thread meanwhile waits for this one. }
function ItemsSend(Scales: PBrontelixScale; ScaleCount: Integer; Items: PBrontelixItem;
  ItemCount: Integer; ShowWindow: Integer; CloseTime: Integer): PAnsiChar; stdcall;
{ The same with prebuilt registers; sets status 1 on every register some scale accepted. }
function RegistersSend(Scales: PBrontelixScale; ScaleCount: Integer;
  Registers: PBrontelixRegister; RegisterCount: Integer; ShowWindow: Integer;
  CloseTime: Integer): PAnsiChar; stdcall;
{ The batch from brontelixScales.ini and brontelixItems.txt in the current folder. cdecl. }
function DataSend: PAnsiChar; cdecl;
{ Sends registers to one scale, stamping them; returns a BRONTELIX_SEND_* value. }
function ScaleRegistersSend(Scale: PBrontelixScale; Registers: PBrontelixRegister;
  RegisterCount: Integer; Index: PInteger): Integer; stdcall;
{ Number of scales of the last batch; 0 before the first. }
function ScaleOutcomeCount: Integer; stdcall;
{ Fills Outcome^ (its size set first) for the scale at Position (from 0) of the last batch;
  1, or 0 when Position is out of range. }
function ScaleOutcomeGet(Position: Integer; Outcome: PBrontelixScaleOutcome): Integer; stdcall;

implementation

function ItemsSend; external BrontelixLibrary name 'ItemsSend';
function RegistersSend; external BrontelixLibrary name 'RegistersSend';
function DataSend; external BrontelixLibrary name 'DataSend';
function ScaleRegistersSend; external BrontelixLibrary name BrontelixScaleRegistersSendName;
function ScaleOutcomeCount; external BrontelixLibrary name 'ScaleOutcomeCount';
function ScaleOutcomeGet; external BrontelixLibrary name 'ScaleOutcomeGet';

end.
