// txhost's reports: plain text that fits an 80-column terminal, and the
// same content as JSON (UTF-8) for scripts.
#pragma once
#include <string>
#include "views.h"

namespace txhost {

// "new", "listed", "changed", "confirmed", or "state N".
std::string StateName(DWORD state);

// One line on the catalog cache file: whether one was read and how well the
// folder still matched it.
std::string CacheSummary(const CatalogView& view);

std::string CatalogText(const CatalogView& view);
std::string CatalogJson(const CatalogView& view);
std::string EffectText(const EffectView& view);
std::string EffectJson(const EffectView& view);
std::string ErrorText(const ErrorView& view);
std::string ErrorJson(const ErrorView& view);
// A command's failure: as JSON on stdout with --json, else as text on
// stderr; 1, the exit code.
int ReportError(const ErrorView& view, bool json);

// A JSON string literal of an ANSI (user code page) text.
std::string JsonString(const std::string& ansi);

}  // namespace txhost
