// Outputs that are never half-true: each file is written under a temporary
// name beside its target and renamed onto it only when whole, so that a
// failure, an interrupt or a crash leaves the earlier file (or none), never
// a broken one.  Temporary names in flight are kept so an interrupt can
// remove them.
#pragma once
#include <string>

namespace txhost {

// "<path>.<pid>.part": the temporary name `path` is written under.
std::string PartName(const std::string& path);
// The part file of `path` is whole: moves it onto `path` (replacing it) and
// checks that `path` is there with the bytes written.  False with the
// reason, the part file removed.
bool CommitPart(const std::string& path, std::string& error);
// Removes the part file of `path` (a failed or stopped output).
void DiscardPart(const std::string& path);
// Removes every part file still in flight; safe from a console control
// handler's thread.
void DiscardAllParts();

// `path` is a file of at least one byte.
bool IsWholeFile(const std::string& path);

}  // namespace txhost
