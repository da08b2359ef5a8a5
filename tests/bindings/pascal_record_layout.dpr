{ Prints the size of every record of the Pascal binding and the offset of every field, one
  "RECORD SIZE" or "RECORD.FIELD OFFSET" a line, for the test to hold against the C header. }
program pascal_record_layout;

{$APPTYPE CONSOLE}
{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

uses
  BrontelixTypes;

var
  S: TBrontelixScale;
  R: TBrontelixRegister;
  I: TBrontelixItem;
  O: TBrontelixScaleOutcome;

procedure Line(const Name: string; Value: PtrUInt);
begin
  WriteLn(Name, ' ', Value);
end;

function At(Field, Rec: Pointer): PtrUInt;
begin
  Result := PtrUInt(Field) - PtrUInt(Rec);
end;

begin
  Line('_Scale', SizeOf(S));
  Line('_Scale.MasterAddress', At(@S.MasterAddress, @S));
  Line('_Scale.IpAddress', At(@S.IpAddress, @S));
  Line('_Scale.TxPort', At(@S.TxPort, @S));
  Line('_Scale.RxPort', At(@S.RxPort, @S));
  Line('_Scale.Model', At(@S.Model, @S));
  Line('_Scale.Display', At(@S.Display, @S));
  Line('_Scale.Sections', At(@S.Sections, @S));
  Line('_Scale.Group', At(@S.Group, @S));
  Line('_Scale.LogsPath', At(@S.LogsPath, @S));
  Line('_Register', SizeOf(R));
  Line('_Register.data', At(@R.data, @R));
  Line('_Register.status', At(@R.status, @R));
  Line('_Item', SizeOf(I));
  Line('_Item.code', At(@I.code, @I));
  Line('_Item.section', At(@I.section, @I));
  Line('_Item.price', At(@I.price, @I));
  Line('_Item.name', At(@I.name, @I));
  Line('_Item.digitA', At(@I.digitA, @I));
  Line('_Item.number4', At(@I.number4, @I));
  Line('_Item.date', At(@I.date, @I));
  Line('_Item.digitB', At(@I.digitB, @I));
  Line('_Item.number9', At(@I.number9, @I));
  Line('_Item.digitC', At(@I.digitC, @I));
  Line('_Item.text', At(@I.text, @I));
  Line('_ScaleOutcome', SizeOf(O));
  Line('_ScaleOutcome.size', At(@O.size, @O));
  Line('_ScaleOutcome.outcome', At(@O.outcome, @O));
  Line('_ScaleOutcome.accepted', At(@O.accepted, @O));
  Line('_ScaleOutcome.passedOver', At(@O.passedOver, @O));
  Line('_ScaleOutcome.total', At(@O.total, @O));
  Line('_ScaleOutcome.milliseconds', At(@O.milliseconds, @O));
  WriteLn('BrontelixRegisterDataSize ', BrontelixRegisterDataSize);
  WriteLn('BRONTELIX_OUTCOME ', BRONTELIX_OUTCOME_NOT_STARTED, ' ', BRONTELIX_OUTCOME_SENT, ' ',
    BRONTELIX_OUTCOME_CONNECT_FAILED, ' ', BRONTELIX_OUTCOME_SEND_FAILED, ' ', BRONTELIX_OUTCOME_NO_LINK);
end.
