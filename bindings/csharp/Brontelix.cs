// Brontelix.dll for C# hosts: the records and the exports by P/Invoke. The DLL is 32-bit: build
// the host for x86 (not AnyCPU), or it cannot load it.
//
// Texts in the records are UTF-16; the result text of the batch calls is 8-bit and owned by the
// library, so it is returned as an IntPtr: read it with Marshal.PtrToStringAnsi (ResultText)
// before the next batch call, and never free it. Every export is stdcall except DataSend (cdecl).
// Brontelix.dll loads wirox.dll from its own folder, else from the host's .exe folder or the
// system folder, never from the current folder: keep the two DLLs together.
using System;
using System.Runtime.InteropServices;

namespace Brontelix
{
    // One scale of a batch: 36 bytes.
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct Scale
    {
        public int MasterAddress;  // 0..99: written into positions 0-1 of every register sent to it
        public string IpAddress;   // dotted IPv4 address
        public int TxPort;         // shown in the progress window
        public int RxPort;         // the port the library connects to
        public string Model;       // shown in the progress window
        public string Display;     // carried, not used
        public string Sections;    // carried, not used
        public int Group;          // 0..99: written into positions 4-5 of every register sent to it
        public string LogsPath;    // folder for wirox.dll's log; empty for none
    }

    // One prebuilt register: 130 bytes of text (no terminator) and a status; 136 bytes.
    [StructLayout(LayoutKind.Sequential)]
    public struct Register
    {
        public const int DataSize = 130;
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = DataSize)]
        public byte[] data;
        public int status;  // set to 1 by the library once a scale accepted the register

        // A register of 130 NUL bytes (sent as "0"): the marshaller needs data of exactly that length.
        public static Register Create()
        {
            Register r = new Register();
            r.data = new byte[DataSize];
            return r;
        }
    }

    // One article, turned into a register by ItemsSend: 48 bytes, the price at offset 8.
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct Item
    {
        public int code;       // 6 digits
        public int section;    // 3 digits
        public double price;   // sent in hundredths: exact to the cent, more decimals truncated
        public string name;
        public int digitA;
        public int number4;
        public string date;    // dd/mm/yyyy, dd.mm.yy or a plain number
        public int digitB;
        public int number9;
        public int digitC;
        public string text;    // carried, not sent
    }

    // What one scale of the last batch came to: 24 bytes. Set size (Create does) before the call.
    [StructLayout(LayoutKind.Sequential)]
    public struct ScaleOutcome
    {
        public int size;
        public int outcome;       // one of the Outcome values
        public int accepted;      // registers the scale accepted
        public int passedOver;    // registers passed over after the scale refused them
        public int total;         // registers of the batch
        public int milliseconds;  // time the scale took

        public static ScaleOutcome Create()
        {
            ScaleOutcome o = new ScaleOutcome();
            o.size = Marshal.SizeOf(typeof(ScaleOutcome));
            return o;
        }
    }

    public static class Outcome
    {
        public const int NotStarted = 0;     // the scale's worker never ran
        public const int Sent = 1;           // "OK": connected, sent, closed
        public const int ConnectFailed = 2;  // "CONN_ERROR"
        public const int SendFailed = 3;     // "SEND_ERROR"
        public const int NoLink = 4;         // "No wirox.dll"
    }

    // Results of ScaleRegistersSend.
    public static class SendResult
    {
        public const int Ok = 1;
        public const int NoLink = -1;         // wirox.dll could not be loaded
        public const int ConnectFailed = -2;
        public const int Failed = -4;
    }

    public static class Native
    {
        public const string Library = "Brontelix.dll";
        // ScaleRegistersSend is exported under its C++ decorated name only.
        public const string ScaleRegistersSendName = "?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z";

        // Sends the items to the scales at once, one thread per scale; the result text.
        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        public static extern IntPtr ItemsSend([In] Scale[] scales, int scaleCount, [In] Item[] items,
                                              int itemCount, int showWindow, int closeTime);

        // The same with prebuilt registers; sets status 1 on every register some scale accepted.
        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        public static extern IntPtr RegistersSend([In] Scale[] scales, int scaleCount, [In, Out] Register[] registers,
                                                  int registerCount, int showWindow, int closeTime);

        // The batch from brontelixScales.ini and brontelixItems.txt in the current folder.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern IntPtr DataSend();

        // Sends registers to one scale, stamping them (the stamps are written back); a SendResult.
        [DllImport(Library, EntryPoint = ScaleRegistersSendName, CallingConvention = CallingConvention.StdCall,
                   ExactSpelling = true)]
        public static extern int ScaleRegistersSend(ref Scale scale, [In, Out] Register[] registers,
                                                    int registerCount, ref int index);

        // Number of scales of the last batch. An older Brontelix.dll without it throws
        // EntryPointNotFoundException.
        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        public static extern int ScaleOutcomeCount();

        // Fills outcome for the scale at position (0-based); 1, or 0 when out of range.
        [DllImport(Library, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
        public static extern int ScaleOutcomeGet(int position, ref ScaleOutcome outcome);

        // The library's result text as a string.
        public static string ResultText(IntPtr text)
        {
            return Marshal.PtrToStringAnsi(text);
        }
    }
}
