#include "DemoData.h"

namespace demo {

// The demo levels follow once the level writer is in place.
bool WriteLevels(const std::string&, std::string&) { return true; }

}  // namespace demo
