// Words of txhost check's report lines: faults joined into one detail, and
// progress values spelt out.
#pragma once
#include <string>
#include "common/text.h"

namespace txhost {

// "a; b", or whichever is not empty.
std::string JoinFaults(const std::string& a, const std::string& b);
// "NaN", "+inf", "-inf" or the number.
std::string ProgressText(float p);

}  // namespace txhost
