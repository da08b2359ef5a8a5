// The results file of the file-driven batch, ".\brontelixResults.txt" in the current directory:
// the result text and CR LF, so a script can read how the last DataSend ended.
#pragma once

// Replaces the file with the bytes of `resultText` (a result text buffer, read up to its first
// NUL or its end), unchanged, and CR LF. Others may read and write the file meanwhile. A file
// that cannot be written is not reported.
void ResultsFileWrite(const char* resultText);
