// What one `brontelix send` tells its caller: the exit status that scripts branch on, and the
// line on the standard error output that says why nothing was sent.
//
// The result text alone cannot tell every case apart: a scale configured without an IpAddress
// fails with an empty address, so a batch whose only failures are such scales leaves the same
// empty text as a run that sent nothing. What the tool saw in the folder before the send settles it.
#pragma once

#include <string>

enum {
  kExitOk = 0,            // "OK": every scale took every item
  kExitScalesFailed = 1,  // some scales failed; the result text lists their addresses
  kExitNothingSent = 2,   // "No wirox.dll", nothing to send, the check found errors, or the tool
                          // could not run the send
  kExitResultsUnread = 3, // sent, but brontelixResults.txt does not hold the result text, or the
                          // --report file could not be written
};

// The folder as the tool found it just before DataSend read it.
struct SendSetup {
  bool configPresent = false;        // brontelixScales.ini exists
  int scaleCount = 0;                // [config] scales
  int scalesWithoutAddress = 0;      // of scale sections 1..scaleCount, those with no IpAddress
  bool itemsPresent = false;         // brontelixItems.txt exists
  bool itemsReadable = false;        // it opens for reading and holds more than its mark
  int itemsChecked = 0;              // the items the check counted in it
};

int SendExitCode(const std::string& resultText, const SendSetup& setup);

// The explanation for the standard error output, without line end; empty when there is none to
// give (the result text says it all).
std::wstring SendExplanation(const std::string& resultText, const SendSetup& setup);


// Whether the results file, read back after the send, holds `resultText` and CR LF, nothing else.
bool ResultsFileHolds(const std::string& fileBytes, const std::string& resultText);
