// `brontelix check` of the configuration file as bytes: what the profile calls read quietly in
// a way its writer did not mean. A section or key written twice (only the first is read), and an
// encoding that Windows misreads (UTF-16 without its mark, UTF-8 without its mark).
#pragma once

#include <string>
#include "tools/problems.h"

// `bytes` is the whole of brontelixScales.ini.
void SurveyIniBytes(const std::string& bytes, Problems* problems);
