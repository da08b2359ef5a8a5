{ Brontelix.dll bound at run time: the host starts without the DLL and asks BrontelixLoad. The
  call variables have the names of the exports, so code written for the static unit Brontelix
  works with this one. Types and constants: BrontelixTypes.

  ScaleOutcomeCount and ScaleOutcomeGet stay nil with an older Brontelix.dll that lacks them;
  test them before calling. }
unit BrontelixDynamic;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

interface

uses
  Windows, BrontelixTypes;

var
  ItemsSend: TItemsSendFunc = nil;
  RegistersSend: TRegistersSendFunc = nil;
  DataSend: TDataSendFunc = nil;
  ScaleRegistersSend: TScaleRegistersSendFunc = nil;
  ScaleOutcomeCount: TScaleOutcomeCountFunc = nil;
  ScaleOutcomeGet: TScaleOutcomeGetFunc = nil;

{ Loads the DLL (by full path where you can: a bare name is looked up in the current folder too)
  and binds the exports. True when the four send exports are there; otherwise nothing stays
  loaded. Loading again first unloads. }
function BrontelixLoad(const FileName: WideString = BrontelixLibrary): Boolean;
{ Frees the DLL and sets every call variable to nil. }
procedure BrontelixUnload;

implementation

var
  BrontelixModule: HMODULE = 0;

procedure BrontelixUnload;
begin
  ItemsSend := nil;
  RegistersSend := nil;
  DataSend := nil;
  ScaleRegistersSend := nil;
  ScaleOutcomeCount := nil;
  ScaleOutcomeGet := nil;
  if BrontelixModule <> 0 then
    FreeLibrary(BrontelixModule);
  BrontelixModule := 0;
end;

{ By an AnsiString: a bare literal could be taken for either of GetProcAddress's overloads. }
function Bind(const Name: AnsiString): Pointer;
begin
  Result := GetProcAddress(BrontelixModule, PAnsiChar(Name));
end;

function BrontelixLoad(const FileName: WideString): Boolean;
begin
  BrontelixUnload;
  BrontelixModule := LoadLibraryW(PWideChar(FileName));
  if BrontelixModule = 0 then
  begin
    Result := False;
    Exit;
  end;
  @ItemsSend := Bind('ItemsSend');
  @RegistersSend := Bind('RegistersSend');
  @DataSend := Bind('DataSend');
  @ScaleRegistersSend := Bind(BrontelixScaleRegistersSendName);
  @ScaleOutcomeCount := Bind('ScaleOutcomeCount');
  @ScaleOutcomeGet := Bind('ScaleOutcomeGet');
  Result := Assigned(ItemsSend) and Assigned(RegistersSend) and Assigned(DataSend) and
    Assigned(ScaleRegistersSend);
  if not Result then
    BrontelixUnload;
end;

end.
