// A C# host of Brontelix.dll: sends two articles to the scales named on the command line and
// prints the result text and what each scale came to.
//
//   BrontelixSample.exe IP [IP ...]      (build for x86: mcs -platform:x86 or <PlatformTarget>x86)
using System;
using Brontelix;

static class Sample
{
    static int Main(string[] args)
    {
        if (args.Length == 0)
        {
            Console.Error.WriteLine("usage: BrontelixSample IP [IP ...]");
            return 2;
        }
        Scale[] scales = new Scale[args.Length];
        for (int i = 0; i < args.Length; ++i)
        {
            scales[i].MasterAddress = i + 1;
            scales[i].IpAddress = args[i];
            scales[i].TxPort = 3001;
            scales[i].RxPort = 3000;
            scales[i].Model = "Deli";
            scales[i].Display = scales[i].Sections = scales[i].LogsPath = "";
            scales[i].Group = 10 + i + 1;
        }
        Item[] items = {
            new Item { code = 1001, section = 1, price = 18.50, name = "Queso manchego", number4 = 250,
                       date = "01/02/2025", text = "" },
            new Item { code = 1003, section = 2, price = 2.75, name = "\u82F9\u679C", number4 = 1000,
                       date = "20/01/2025", text = "" },
        };
        string result = Native.ResultText(Native.ItemsSend(scales, scales.Length, items, items.Length, 0, 0));
        Console.WriteLine("ItemsSend: " + result);
        try
        {
            ScaleOutcome outcome = ScaleOutcome.Create();
            for (int i = 0; i < Native.ScaleOutcomeCount(); ++i)
                if (Native.ScaleOutcomeGet(i, ref outcome) == 1)
                    Console.WriteLine("{0}: outcome {1}, accepted {2} of {3}", args[i], outcome.outcome,
                                      outcome.accepted, outcome.total);
        }
        catch (EntryPointNotFoundException)
        {
            Console.WriteLine("outcomes: not in this Brontelix.dll");
        }
        return result == "OK" ? 0 : 1;
    }
}
