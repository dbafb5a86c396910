// The txhost commands that work on files rather than on a started catalog.
#pragma once

namespace txhost {

// txhost inspect FILE [--cache | --stream]
int InspectCommand(int argc, char** argv);
// txhost check MODULE.TXE
int CheckCommand(int argc, char** argv);

}  // namespace txhost
