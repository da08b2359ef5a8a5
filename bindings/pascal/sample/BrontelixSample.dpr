{ A host of Brontelix.dll: sends three articles to the scales named on the command line, then the
  same articles as registers it builds itself (AG layout), then the batch of the files in the
  current folder, then one register to each scale alone, and prints every result.

    BrontelixSample IP [IP ...]      scale i (from 1) gets master address i and group 10 + i

  Compiled as is, it imports Brontelix.dll statically; with -dBRONTELIX_DYNAMIC it binds it at run
  time. With -dUNICODE_HOST, Free Pascal compiles it as Delphi 2009 and later do (PChar and
  string wide), which the declarations do not depend on. }
program BrontelixSample;

{$APPTYPE CONSOLE}
{$IFDEF FPC}{$IFDEF UNICODE_HOST}{$MODE DELPHIUNICODE}{$ELSE}{$MODE DELPHI}{$ENDIF}{$ENDIF}

uses
  SysUtils, Windows, BrontelixTypes,
  {$IFDEF BRONTELIX_DYNAMIC} BrontelixDynamic {$ELSE} Brontelix {$ENDIF};

type
  TArticle = record
    Code, Section: Integer;
    Price: Double;
    Name, Date: WideString;
    DigitA, Number4, DigitB: Integer;
  end;

const
  ArticleCount = 3;

var
  { Texts the records point to must live as long as the call. }
  Articles: array[0..ArticleCount - 1] of TArticle;
  Addresses: array of WideString;
  Empty: WideString = '';
  Model: WideString = 'Deli';
  Scales: array of TBrontelixScale;
  Items: array[0..ArticleCount - 1] of TBrontelixItem;
  Registers: array[0..ArticleCount - 1] of TBrontelixRegister;

procedure Put(var R: TBrontelixRegister; Position: Integer; const Text: AnsiString);
var
  I: Integer;
begin
  for I := 1 to Length(Text) do
    R.data[Position + I - 1] := Text[I];
end;

{ The AG layout, field by field (see the README's table). Positions 0-1 and 4-5 are left for the
  library, which stamps the scale's master address and group into them. }
function AgRegister(const A: TArticle): TBrontelixRegister;
var
  I: Integer;
begin
  FillChar(Result, SizeOf(Result), Ord('0'));
  Put(Result, 0, '00AGM');
  { The sample's prices have two decimals: Round gives their hundredths exactly. }
  Put(Result, 5, AnsiString(Format('%.6d%.3d%.7d', [A.Code, A.Section, Round(A.Price * 100)])));
  { The name as the library narrows it: the low byte of each UTF-16 unit, at most 20, then blanks
    up to position 60. }
  FillChar(Result.data[21], 40, Ord(' '));
  for I := 1 to Length(A.Name) do
    if I <= 20 then
      Result.data[20 + I] := AnsiChar(Ord(A.Name[I]) and $FF);
  Put(Result, 61, AnsiString(Format('%.1d%.4d', [A.DigitA, A.Number4])));
  Put(Result, 79, AnsiString(Copy(A.Date, 1, 2) + Copy(A.Date, 4, 2) + Copy(A.Date, 9, 2)));
  Put(Result, 114, AnsiString(Format('%.1d', [A.DigitB])));
  Result.status := 0;
end;

procedure SetArticle(Index, Code, Section: Integer; Price: Double; const Name, Date: WideString;
  DigitA, Number4, DigitB: Integer);
begin
  Articles[Index].Code := Code;
  Articles[Index].Section := Section;
  Articles[Index].Price := Price;
  Articles[Index].Name := Name;
  Articles[Index].Date := Date;
  Articles[Index].DigitA := DigitA;
  Articles[Index].Number4 := Number4;
  Articles[Index].DigitB := DigitB;
end;

procedure Report(const What: string; Text: PAnsiChar);
begin
  { The result text belongs to the library and changes with the next batch call: copy it. }
  WriteLn(What, ': ', string(AnsiString(Text)));
end;

procedure ReportOutcomes;
var
  I: Integer;
  Outcome: TBrontelixScaleOutcome;
begin
  {$IFDEF BRONTELIX_DYNAMIC}
  if not Assigned(ScaleOutcomeGet) then
  begin
    WriteLn('outcomes: not in this Brontelix.dll');
    Exit;
  end;
  {$ENDIF}
  for I := 0 to ScaleOutcomeCount - 1 do
  begin
    Outcome.size := SizeOf(Outcome);
    if ScaleOutcomeGet(I, @Outcome) = 1 then
      WriteLn('outcome ', I + 1, ': ', Outcome.outcome, ', accepted ', Outcome.accepted,
        ' of ', Outcome.total, ', passed over ', Outcome.passedOver);
  end;
end;

var
  I, Row, Sent: Integer;
  Locale: LCID;
  Copies: array[0..ArticleCount - 1] of TBrontelixRegister;
begin
  if ParamCount < 1 then
  begin
    WriteLn('usage: BrontelixSample IP [IP ...]');
    Halt(2);
  end;
  {$IFDEF BRONTELIX_DYNAMIC}
  { By full path: a bare name would also be looked up in the current folder. }
  if not BrontelixLoad(WideString(ExtractFilePath(ParamStr(0))) + BrontelixLibrary) then
  begin
    WriteLn('cannot load ', BrontelixLibrary);
    Halt(2);
  end;
  {$ENDIF}
  Locale := GetThreadLocale;
  WriteLn('thread locale before: ', Locale);

  SetLength(Addresses, ParamCount);
  SetLength(Scales, ParamCount);
  for I := 0 to ParamCount - 1 do
  begin
    Addresses[I] := WideString(ParamStr(I + 1));
    FillChar(Scales[I], SizeOf(Scales[I]), 0);
    Scales[I].MasterAddress := I + 1;
    Scales[I].IpAddress := PWideChar(Addresses[I]);
    Scales[I].TxPort := 3001;
    Scales[I].RxPort := 3000;
    Scales[I].Model := PWideChar(Model);
    Scales[I].Display := PWideChar(Empty);
    Scales[I].Sections := PWideChar(Empty);
    Scales[I].Group := 10 + I + 1;
    Scales[I].LogsPath := PWideChar(Empty);
  end;

  SetArticle(0, 1001, 1, 18.50, 'Queso manchego', '01/02/2025', 0, 250, 0);
  SetArticle(1, 1002, 1, 42.25, 'Jam'#$00F3'n ib'#$00E9'rico', '15/03/2025', 1, 100, 1);
  SetArticle(2, 1003, 2, 2.75, #$82F9#$679C, '20/01/2025', 0, 1000, 0);
  for I := 0 to ArticleCount - 1 do
  begin
    FillChar(Items[I], SizeOf(Items[I]), 0);
    Items[I].code := Articles[I].Code;
    Items[I].section := Articles[I].Section;
    Items[I].price := Articles[I].Price;
    Items[I].name := PWideChar(Articles[I].Name);
    Items[I].digitA := Articles[I].DigitA;
    Items[I].number4 := Articles[I].Number4;
    Items[I].date := PWideChar(Articles[I].Date);
    Items[I].digitB := Articles[I].DigitB;
    Items[I].text := PWideChar(Empty);
    Registers[I] := AgRegister(Articles[I]);
  end;

  Report('ItemsSend', ItemsSend(@Scales[0], Length(Scales), @Items[0], ArticleCount, 0, 0));
  ReportOutcomes;

  Report('RegistersSend', RegistersSend(@Scales[0], Length(Scales), @Registers[0], ArticleCount, 0, 0));
  Write('statuses:');
  for I := 0 to ArticleCount - 1 do
    Write(' ', Registers[I].status);
  WriteLn;

  Report('DataSend', DataSend);
  { The batch calls look their messages up on threads of their own, the per-scale call on the
    caller's: it leaves the thread locale at 2052. }
  WriteLn('thread locale after the batch calls: ', GetThreadLocale);

  { The per-scale call writes the stamps into the registers it is given: send copies. }
  for I := 0 to Length(Scales) - 1 do
  begin
    Move(Registers, Copies, SizeOf(Registers));
    Row := I;
    Sent := ScaleRegistersSend(@Scales[I], @Copies[0], ArticleCount, @Row);
    WriteLn('ScaleRegistersSend ', string(Addresses[I]), ': ', Sent);
  end;

  WriteLn('thread locale after ScaleRegistersSend: ', GetThreadLocale);
  SetThreadLocale(Locale);
  {$IFDEF BRONTELIX_DYNAMIC}
  BrontelixUnload;
  {$ENDIF}
end.
