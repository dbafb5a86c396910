// Notes: what txhost says on stderr that is neither a result nor a failure
// (progress, what was written, which folder was cleared).  -q / --quiet
// keeps them back; warnings and failures are always said.
#pragma once

namespace txhost {

void SetQuiet(bool quiet);
bool Quiet();
// printf to stderr unless quiet.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace txhost
