#include "check_words.h"
#include <math.h>
#include <stdarg.h>
#include <stdio.h>

namespace txhost {

std::string CheckFmt(const char* f, ...) {
    char text[512];
    va_list a;
    va_start(a, f);
    vsnprintf(text, sizeof text, f, a);
    va_end(a);
    return text;
}

std::string JoinFaults(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

std::string ProgressText(float p) {
    if (isnan(p)) return "NaN";
    if (isinf(p)) return p > 0 ? "+inf" : "-inf";
    return CheckFmt("%g", (double)p);
}

}  // namespace txhost
