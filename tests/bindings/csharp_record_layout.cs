// Prints the size of every record of the C# declarations and the offset and type of every field
// as the runtime marshals them, one "RECORD SIZE" or "RECORD.FIELD OFFSET TYPE" a line, for the
// test to hold against the C header compiled for the same pointer size.
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using Brontelix;

static class RecordLayout
{
    static void Print(Type record, string name)
    {
        Console.WriteLine(name + " " + Marshal.SizeOf(record));
        foreach (FieldInfo field in record.GetFields(BindingFlags.Public | BindingFlags.Instance))
            Console.WriteLine(name + "." + field.Name + " " + Marshal.OffsetOf(record, field.Name) + " " +
                              field.FieldType.Name);
    }

    static void Main()
    {
        Print(typeof(Scale), "_Scale");
        Print(typeof(Register), "_Register");
        Print(typeof(Item), "_Item");
        Print(typeof(ScaleOutcome), "_ScaleOutcome");
        Console.WriteLine("BrontelixRegisterDataSize " + Register.DataSize);
        Console.WriteLine("BRONTELIX_OUTCOME {0} {1} {2} {3} {4}", Outcome.NotStarted, Outcome.Sent,
                          Outcome.ConnectFailed, Outcome.SendFailed, Outcome.NoLink);
    }
}
