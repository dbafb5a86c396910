// Words of txhost check's report lines: formatting, and faults joined into
// one detail.
#pragma once
#include <string>

namespace txhost {

std::string CheckFmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// "a; b", or whichever is not empty.
std::string JoinFaults(const std::string& a, const std::string& b);
// "NaN", "+inf", "-inf" or the number.
std::string ProgressText(float p);

}  // namespace txhost
